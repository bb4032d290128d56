# A private X server per test, and an engine with a window on it, for the window's tests.
list(APPEND ORVO_TESTING_SOURCES ${CMAKE_CURRENT_LIST_DIR}/xvfb_server.cpp ${CMAKE_CURRENT_LIST_DIR}/window_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitizer_quiet.cpp)
