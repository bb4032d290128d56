# What drives the controls: the controller driver, tracked hands, the teleport driver, the rig mover, the
# trigger binding of grabbing and the pointer-selection class.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controller_teleport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grab_trigger_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headset_controller_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ray_pointer_select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rig_mover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tracked_hand.cpp
)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/drivers_test.cpp)
