# Interchangeable video back ends over the media player and the engine's video player.
target_sources(playback PRIVATE ${CMAKE_CURRENT_LIST_DIR}/video_player_backends.cpp)
target_sources(playback_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/video_player_backends_test.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/video_player_backends_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_TEST_MEDIA_DIR="${PROJECT_BINARY_DIR}/testing/media")
