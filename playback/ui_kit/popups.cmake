# Page stack, popups, small widgets, audio feedback and branding.
list(APPEND UI_KIT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/paginator_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_abstract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_input_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_on_top_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_labels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_scale_tween.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_spinners.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_animated_buttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_commons_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/branding.cpp
)
list(APPEND UI_KIT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/paginator_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_manager_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_on_top_ui_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_spinners_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_animated_buttons_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/branding_test.cpp
  ${PROJECT_SOURCE_DIR}/backend/testing/user_test_fixture.cpp
)
list(REMOVE_DUPLICATES UI_KIT_TEST_SOURCES)
