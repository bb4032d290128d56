# Identity, the signed-in user, the activity log and analytics.
list(APPEND BACKEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/activity_logger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics_events_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics_vr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/firebase_database_activity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/firebase_database_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platforms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_controller_activity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_controller_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_controller_flows.cpp
)
list(APPEND BACKEND_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/analytics_client_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/firebase_database_identity_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platforms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_controller_activity_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_controller_core_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_test_fixture.cpp
)
list(APPEND BACKEND_TEST_LIBS orvo_testing localbackend)
