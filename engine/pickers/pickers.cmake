# Device pickers: the camera and gallery services with a desktop form and a scripted one for tests.
# The camera's stills come through FFmpeg's device inputs (libavdevice).
pkg_check_modules(AVDEVICE REQUIRED IMPORTED_TARGET libavdevice)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/picker_permission.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_still.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_chooser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gallery_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_pickers.cpp
)
target_link_libraries(engine PUBLIC PkgConfig::AVDEVICE)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/camera_picker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gallery_picker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_chooser_test.cpp
)
