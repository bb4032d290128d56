# Media: decoding on the FFmpeg libraries, the player, subtitles and audio.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio_clip_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_sink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hls_master.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendition_choice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/subtitles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_player.cpp
)
target_link_libraries(engine PUBLIC PkgConfig::FFMPEG)
set(media_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/audio_source_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hls_master_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_core_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/subtitles_test.cpp
)
# The tests read the media that testing/media.cmake makes in the build tree.
set_property(SOURCE ${media_test_sources} APPEND PROPERTY
  COMPILE_DEFINITIONS ORVO_TEST_MEDIA_DIR="${PROJECT_BINARY_DIR}/testing/media")
list(APPEND ENGINE_TEST_SOURCES ${media_test_sources})
