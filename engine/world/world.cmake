# Cameras: what the window draws from, and rays and points between the screen and the world.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/camera.cpp
)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/camera_test.cpp
)
