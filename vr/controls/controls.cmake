# The VR controls: the driver's events, the control base, teleport, step walking, grabbing, pointer
# selection and the input module that lets all UI modules work at once.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/distributing_input_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grab_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer_grab_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer_select_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/teleport_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/walk_controller.cpp
)
list(APPEND VR_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/teleport_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/walk_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_distribution_test.cpp
)
