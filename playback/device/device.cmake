# Device pictures and 3D viewing: camera and gallery access, the orbit viewer and its control, tap selection
# in 3D scenes, the billboard and the gyroscope camera.
target_sources(playback PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/model_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_view_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bundle_selected_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/access_camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/access_gallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_utilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gyro_camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_facing_billboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_types.cpp
)
target_sources(playback_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/model_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/access_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gyro_camera_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_facing_billboard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_view_draw_test.cpp
)
# The tests' model from engine/models (see engine/models/model_test_support.h).
add_dependencies(playback_tests orvo_test_models)
target_compile_definitions(playback_tests PRIVATE ORVO_TEST_MODEL_DIR="${PROJECT_BINARY_DIR}/engine/models/testing")
