# The user's collections, the scenario progress store and the quest manager it hears.
list(APPEND BACKEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_collections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_store/quests_manager_standin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_store/firebase_scenario_manager.cpp
)
list(APPEND BACKEND_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_collections_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_store/firebase_scenario_manager_test.cpp
)
