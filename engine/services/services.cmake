# Platform services: app paths, preferences, file tasks, secrets, the serializer, pictures, the browser.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binary_serializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_keyring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_tasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_url.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_jpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_png.cpp
)
# The desktop's Secret Service keeps the secret store's key.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(engine PRIVATE PkgConfig::LIBSECRET)
target_link_libraries(engine PUBLIC SQLite::SQLite3 PNG::PNG JPEG::JPEG PkgConfig::SODIUM nlohmann_json::nlohmann_json)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/app_paths_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binary_serializer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_tasks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_url_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_store_keyring_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp
)
