# Network cases of streamed video, against the media player and the video controller.
target_sources(playback_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/network_cases_test.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/network_cases_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_TEST_MEDIA_DIR="${PROJECT_BINARY_DIR}/testing/media")
