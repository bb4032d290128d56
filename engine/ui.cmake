# Scene data (fields, scene files, templates, assets), headless UI widgets, event system and input.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rect_transform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/type_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_dropdown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_graphic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_input_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_pointer_processor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_scroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_selectable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_slider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_toggle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_types.cpp
)
target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/scene_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_copy_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_state_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_rect_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_system_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_widgets_test.cpp
)
