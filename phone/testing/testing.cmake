# Test support of the phone: its scene on the local backend with the demo catalogue.
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/phone_scene_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/phone_world.cpp
)
