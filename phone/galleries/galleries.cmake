# The category galleries, the item lists and their tiles.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/categories_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/category_gallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/featured_videos_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_galleries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_tiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_button.cpp
)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/video_tile_test.cpp
)
