# The map page: the map view with its projection and backdrop, the pins, the info card and the page.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/map_backdrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_gallery_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_marker_info_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_projection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mobile_map_gallery_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pin_controllers_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pin_picture.cpp
)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/map_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_gallery_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_pixels_test.cpp
)
