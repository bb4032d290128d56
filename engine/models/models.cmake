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
