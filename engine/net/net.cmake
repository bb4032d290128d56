# The LAN layer on standalone asio: UDP discovery, TCP connections, message framing, networked objects.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
target_include_directories(engine PRIVATE ${ASIO_INCLUDE_DIR})
target_compile_definitions(engine PRIVATE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_splitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_behaviour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_discovery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_manager_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_manager_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/remote_call.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tcp_transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wire.cpp
)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/network_discovery_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_hostile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_manager_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tcp_transport_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wire_test.cpp
)
