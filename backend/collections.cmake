# The user's collections and the scenario progress store.
list(APPEND BACKEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_collections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_store/firebase_scenario_manager.cpp
)
list(APPEND BACKEND_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_collections_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_store/firebase_scenario_manager_test.cpp
)
