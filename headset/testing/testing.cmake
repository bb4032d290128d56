# The headset tests' shared world.
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headset_world.cpp)
