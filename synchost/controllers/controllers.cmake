# The two sides of a sync room: the host's device list and senders, the client's command handling.
target_sources(synchost PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_client_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_controller_senders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_controller_simulated.cpp
)
target_sources(synchost_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_client_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_devices_test.cpp
)
