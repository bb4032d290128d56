# The headset's scenes as a person sees them and hears them: the panels and the spheres drawn in two eyes in a
# real window, and the buttons' sounds.
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headset_pixels_test.cpp)
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headset_sphere_pixels_test.cpp)
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headset_sounds_test.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/headset_sphere_pixels_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_TEST_MEDIA_DIR="${PROJECT_BINARY_DIR}/testing/media")
# The scene files with the shipped theme and with another one put in its place.
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headset_theme_test.cpp)
