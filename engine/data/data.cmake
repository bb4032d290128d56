# Scene data: component fields, scene files, templates, assets and the type registry.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/copy_links.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_copy_direct.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_copy_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_copy_tape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_copy_ways.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/type_registry.cpp
)
target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fields_copy_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_file_test.cpp
)
