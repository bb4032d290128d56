# The home sphere, the video sphere's switch and the render settings around playback.
list(APPEND HEADSET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/background_360_image_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_carousel_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xr_settings_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/home_placeholder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_player_environment_controller.cpp
)
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/home_test.cpp ${CMAKE_CURRENT_LIST_DIR}/image_carousel_test.cpp)
