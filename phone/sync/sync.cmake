# The phone's sync screen: host or client mode, the videos marked for sync and the devices' rows.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_device_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_ui_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_video.cpp
)
target_link_libraries(phone PUBLIC synchost)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sync_screen_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_screen_world.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_pixels_test.cpp
  ${PROJECT_SOURCE_DIR}/synchost/testing/sync_fixture.cpp
)
