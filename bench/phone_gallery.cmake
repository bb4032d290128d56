# The phone's category gallery of a 5,000-video catalogue, opened and scrolled, against a plain loop.
orvo_add_benchmark(bench_phone_gallery
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/phone_gallery.cpp ${PROJECT_SOURCE_DIR}/backend/testing/catalogue_fixture.cpp
    ${PROJECT_SOURCE_DIR}/phone/testing/phone_scene_setup.cpp
  LIBS phone orvo_testing localbackend)
target_compile_definitions(bench_phone_gallery PRIVATE PHONE_SCENES_DIR="${PROJECT_SOURCE_DIR}/phone/scenes"
  ORVO_APP_ASSETS_DIR="${PROJECT_BINARY_DIR}/apps/assets")
add_dependencies(bench_phone_gallery orvovr_ui_sounds)
