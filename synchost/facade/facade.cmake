# The video sync facade: looks like a player to the phone's sync screen, drives the devices instead.
target_sources(synchost PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/video_sync_host_controller.cpp
)
target_sources(synchost_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/video_sync_host_controller_test.cpp
)
