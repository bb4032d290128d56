# Web requests over libcurl, with their download handlers and address escaping.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/curl_transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url_escape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_request_handlers.cpp
)
target_link_libraries(engine PUBLIC CURL::libcurl)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/url_escape_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_request_routine_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_request_test.cpp
)
