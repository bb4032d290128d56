# The small scenario scene (floor, walls, snap points, a crate and its place, the headset rig).
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_scene_test.cpp)
