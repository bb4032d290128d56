# The headset tests' shared world.
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headset_world.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/headset_world.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_APP_ASSETS_DIR="${PROJECT_BINARY_DIR}/apps/assets")
