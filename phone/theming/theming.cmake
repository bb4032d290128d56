# The theme library's hold on the phone's lists (the seam between the two, tested on both real sides).
list(APPEND PHONE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_theming_test.cpp)
# The shipped theme on the phone's real scene, and another theme put in its place.
list(APPEND PHONE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/phone_theme_test.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/phone_theme_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS PHONE_THEMING_DIR="${CMAKE_CURRENT_LIST_DIR}")
