# The device object with its remote calls, the status and command records and their guarded reader.
target_sources(synchost PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_device_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_device_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_network_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_record_reader.cpp
)
target_sources(synchost_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sync_records_test.cpp
)
