# The video and 360-image detail pages, their options sheets, share texts and shared widgets.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detail_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/environment_detail_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_options_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_options_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_viewer_ui.cpp
)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/detail_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_text_test.cpp
)
