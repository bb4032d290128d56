# The sync screens' logic that stands on the sync client alone: the headset's waiting sign.
target_sources(synchost PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_vr_overlay_ui.cpp
)
target_sources(synchost_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sync_host_vr_overlay_ui_test.cpp
)
