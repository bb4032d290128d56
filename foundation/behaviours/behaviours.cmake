# Small behaviours that scenes put on their objects: text helpers, scroll buttons, rotations, the joystick,
# billboards, the self-hiding scroll bar, the never-sleep switch.
target_sources(foundation PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/behaviour_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gaze_pointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/joystick_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rotations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_rect_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util_texts.cpp
)
list(APPEND FOUNDATION_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/behaviours_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gaze_pointer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_helpers_test.cpp
)
