# Video: decoding on the FFmpeg libraries, presentation, subtitles and the sound sink.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio_sink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_player_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/subtitles.cpp)
target_link_libraries(engine PUBLIC PkgConfig::FFMPEG)

set(video_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/media_fuzz_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/subtitles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_player_core_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_player_test.cpp)
# The tests read the media that testing/media.cmake makes in the build tree.
set_property(SOURCE ${video_test_sources} APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_TEST_MEDIA_DIR="${PROJECT_BINARY_DIR}/testing/media")
list(APPEND ENGINE_TEST_SOURCES ${video_test_sources})
