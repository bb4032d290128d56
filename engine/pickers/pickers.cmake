# Device pickers: the camera and gallery services with a desktop form and a scripted one for tests.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/picker_permission.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gallery_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_pickers.cpp
)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gallery_picker_test.cpp
)
