# The player overlay and the video questionnaires.
target_sources(playback PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/video_controller_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_overlay_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_overlay_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/questionaire_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/questionaire_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/questionaire_ui_mobile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/questionaire_ui_vr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/questionaire_popup.cpp
)
target_sources(playback_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/video_controller_ui_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_overlay_widgets_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/questionaire_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/questionaire_vr_test.cpp
  ${PROJECT_SOURCE_DIR}/backend/testing/services_test_support.cpp
)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/video_controller_ui_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_TEST_MEDIA_DIR="${PROJECT_BINARY_DIR}/testing/media")
