# Small behaviours that scenes put on their objects: text helpers, scroll buttons, rotations.
target_sources(foundation PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/behaviour_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rotations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_rect_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_texts.cpp
)
list(APPEND FOUNDATION_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/behaviours_test.cpp)
