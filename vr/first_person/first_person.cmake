# First-person controls: the walker's joystick and keys, the walking player's snap points and selection by
# looking.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/first_person_commons_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_person_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_person_pointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snap_point_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/virtual_joystick.cpp
)
list(APPEND VR_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/snap_point_manager_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_person_pointer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/on_screen_controls_test.cpp
)
