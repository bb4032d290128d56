# Test media for the video tests, made by the ffmpeg command-line tool into the build tree.
find_program(FFMPEG_PROGRAM ffmpeg REQUIRED)
set(ORVO_TEST_MEDIA_DIR ${PROJECT_BINARY_DIR}/testing/media)
set(orvo_test_media_script ${CMAKE_CURRENT_SOURCE_DIR}/media/make_test_media.sh)
add_custom_command(
  OUTPUT ${ORVO_TEST_MEDIA_DIR}/made.stamp
  COMMAND ${CMAKE_COMMAND} -E env FFMPEG=${FFMPEG_PROGRAM} sh ${orvo_test_media_script} ${ORVO_TEST_MEDIA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ORVO_TEST_MEDIA_DIR}/made.stamp
  DEPENDS ${orvo_test_media_script}
  COMMENT "Making the test media"
  VERBATIM)
add_custom_target(orvo_test_media ALL DEPENDS ${ORVO_TEST_MEDIA_DIR}/made.stamp)
if(TARGET engine_tests)
  add_dependencies(engine_tests orvo_test_media)
endif()
