# The quest model, its stored form, the quests manager and the quest creator.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/game_action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/milestone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stored_quests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quests_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quest_definitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quest_creator.cpp
)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/quests_test.cpp)
