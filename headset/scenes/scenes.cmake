# The headset's scenes as a person sees them, drawn in two eyes in a real window.
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headset_pixels_test.cpp)
