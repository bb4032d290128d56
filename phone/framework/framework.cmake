# The page framework: page types, the page base, the generic list view and its items, small parts.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/content_creator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/content_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_glyph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mobile_paginator_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_type.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets.cpp
)
list(APPEND PHONE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/icon_glyph_test.cpp)
