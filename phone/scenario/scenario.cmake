# The scenario detail page: its logic, its adapter and its sideways picture gallery.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/horizontal_scroll_snap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_detail_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_detail_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_types.cpp
)
list(APPEND PHONE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_test.cpp)
