# Models: glTF files from content bundles, checked and loaded through assimp into scene objects.
pkg_check_modules(ASSIMP REQUIRED IMPORTED_TARGET assimp)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bundle_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_loader.cpp
)
target_link_libraries(engine PUBLIC PkgConfig::ASSIMP)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/model_loader_test.cpp
)

# The tests' model, made by the project's own script into the build tree (see model_test_support.h).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(orvo_model_script ${CMAKE_CURRENT_LIST_DIR}/testing/make_animated_model.py)
set(orvo_model_dir ${PROJECT_BINARY_DIR}/engine/models/testing)
add_custom_command(
  OUTPUT ${orvo_model_dir}/robot.gltf ${orvo_model_dir}/robot.bin ${orvo_model_dir}/robot.glb ${orvo_model_dir}/robot.bundle
  COMMAND Python3::Interpreter ${orvo_model_script} ${orvo_model_dir} --bundle ${orvo_model_dir}/robot.bundle
  DEPENDS ${orvo_model_script}
  COMMENT "Making the test model"
  VERBATIM)
add_custom_target(orvo_test_models DEPENDS ${orvo_model_dir}/robot.gltf ${orvo_model_dir}/robot.bin ${orvo_model_dir}/robot.glb
  ${orvo_model_dir}/robot.bundle)
# The test target is made once every fragment is read.
cmake_language(DEFER CALL add_dependencies engine_tests orvo_test_models)
cmake_language(DEFER CALL target_compile_definitions engine_tests PRIVATE ORVO_TEST_MODEL_DIR="${orvo_model_dir}")
