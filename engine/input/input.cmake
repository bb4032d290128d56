# Keys, pointer, touch and axes as the frame sees them.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_state.cpp
)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/input_state_test.cpp
)
