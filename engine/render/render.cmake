# Drawing on OpenGL 3.3: the cameras' views of the world, video planes, canvases and text (FreeType, HarfBuzz).
pkg_check_modules(ORVO_RENDER REQUIRED IMPORTED_TARGET GLOBAL freetype2 harfbuzz gl)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/canvas_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eye_buffers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gl_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glyph_atlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/markup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_buffers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_planes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_surfaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_renderer.cpp
)
target_link_libraries(engine PUBLIC PkgConfig::ORVO_RENDER)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/markup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout_test.cpp
)
