# Who hosts and who joins: the room record, the discovery and the room manager with its callbacks.
target_sources(synchost PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/overridden_network_discovery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rival_host_listener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_network_room.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_room_manager.cpp
)
target_sources(synchost_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/overlay_controls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_election_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_network_room_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_namespaces_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_rooms_test.cpp
)
