# The small scenario scene (floor, walls, snap points, a crate and its place, the headset rig), and the
# same scene with its activities (quest, tutorial, question board, carry-and-drop, status menu), played
# over the local backend.
list(APPEND VR_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/scenario_scene_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_activities_test.cpp
  ${PROJECT_SOURCE_DIR}/backend/testing/user_test_fixture.cpp
  ${PROJECT_SOURCE_DIR}/backend/testing/services_test_support.cpp
)
list(APPEND VR_TEST_LIBS localbackend)
