# XR devices: the registry and the loaded device, render settings, the phone viewer and the simulated headset.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/phone_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_headset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xr_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xr_system.cpp
)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/simulated_headset_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xr_settings_test.cpp
)
