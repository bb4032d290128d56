# Platform services: web requests and address escaping, pictures, secret store, binary serializer.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/binary_serializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curl_transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_url.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_jpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_png.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url_escape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_request_handlers.cpp
)
target_link_libraries(engine PUBLIC CURL::libcurl PNG::PNG JPEG::JPEG PkgConfig::SODIUM nlohmann_json::nlohmann_json)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/binary_serializer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_url_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url_escape_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_request_routine_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_request_test.cpp
)
