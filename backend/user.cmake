# Identity, the signed-in user, the activity log and analytics.
list(APPEND BACKEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/activity/activity_logger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics/analytics_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics/analytics_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics/analytics_events_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics/analytics_vr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activity/firebase_database_activity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identity/firebase_database_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activity/platforms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_activity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_flows.cpp
)
list(APPEND BACKEND_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/analytics/analytics_client_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identity/firebase_database_identity_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activity/platforms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_activity_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_core_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user/user_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing/user_test_fixture.cpp
)
list(APPEND BACKEND_TEST_LIBS orvo_testing localbackend)
