# The desktop window (SDL2, OpenGL 3.3 core), its input and sound.
pkg_check_modules(ORVO_SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sdl_audio_sink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_input.cpp
)
target_link_libraries(engine PUBLIC PkgConfig::ORVO_SDL2)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/panorama_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_TEST_MEDIA_DIR="${PROJECT_BINARY_DIR}/testing/media")
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/canvas_draw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas_effects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panorama_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_audio_sink_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_draw_test.cpp
)
