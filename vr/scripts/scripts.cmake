# Scripts of individual scenario scenes: the scripted procedure, assembly completions, the reveal, the
# drone and the small motion scripts.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/completed_assembling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drone_scripts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motion_scripts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_spawner.cpp
)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/scripts_test.cpp)
