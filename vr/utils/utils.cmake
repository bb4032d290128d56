# Small helpers of the VR UI: ray colliders for UI elements, facing the user, curved lines.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/line_renderer_utils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/look_at_vr_camera_y.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vr_ui_item.cpp
)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/utils_test.cpp)
