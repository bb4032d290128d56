# On-screen keyboards, suggestions, the lobby text field and the activity row; theming; responsive layout.
list(APPEND UI_KIT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/suggestion_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_generic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_simple.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_input_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activity_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/responsive_device_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/responsive_canvas_scaler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/responsive_device_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/responsive_scripts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/responsive_layout_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/responsive_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_meta.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_asset_referencer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_types.cpp
)
list(APPEND UI_KIT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_input_field_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activity_entry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/responsive_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_test.cpp
)
# The keyboard's word list is a text resource of the app's assets.
set(UI_KIT_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/resources)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_UI_KIT_RESOURCES="${UI_KIT_RESOURCES_DIR}")
