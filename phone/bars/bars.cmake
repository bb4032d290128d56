# The top bar and the bottom tab bar.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bottom_bar_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/top_bar_ui.cpp
)
