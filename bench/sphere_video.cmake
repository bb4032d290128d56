# The 4K 360 video on the sphere in a window, against a minimal SDL2 + OpenGL program; the video is
# made when the benchmark is built.
find_program(FFMPEG_PROGRAM ffmpeg REQUIRED)
set(orvo_sphere_video ${PROJECT_BINARY_DIR}/bench/media/sphere_3840x1920_10s.mp4)
set(orvo_sphere_video_script ${CMAKE_CURRENT_LIST_DIR}/media/make_sphere_video.sh)
add_custom_command(
  OUTPUT ${orvo_sphere_video}
  COMMAND ${CMAKE_COMMAND} -E env FFMPEG=${FFMPEG_PROGRAM} sh ${orvo_sphere_video_script} ${orvo_sphere_video}
  DEPENDS ${orvo_sphere_video_script}
  COMMENT "Making the 4K video of the sphere benchmark"
  VERBATIM)
add_custom_target(bench_sphere_video_media DEPENDS ${orvo_sphere_video})
orvo_add_benchmark(bench_sphere_video SOURCES ${CMAKE_CURRENT_LIST_DIR}/sphere_video.cpp LIBS engine orvo_testing)
add_dependencies(bench_sphere_video bench_sphere_video_media)
target_compile_definitions(bench_sphere_video PRIVATE ORVO_SPHERE_VIDEO="${orvo_sphere_video}")
