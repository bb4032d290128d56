# The video detail and its widgets.
list(APPEND HEADSET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/detail_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_star_counter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_video_detail.cpp
)
list(APPEND HEADSET_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/detail_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_pictures_test.cpp
)
