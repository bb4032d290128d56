# In-process HTTP server with scripted replies, for every network test.
list(APPEND ORVO_TESTING_SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_http_server.cpp)
list(APPEND ORVO_TESTING_LIBS PkgConfig::HTTPLIB)
