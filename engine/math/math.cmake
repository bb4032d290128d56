# Vectors, quaternions, matrices and colours in the world's conventions.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/matrix4x4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quaternion.cpp
)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/math_test.cpp
)
