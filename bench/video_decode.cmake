orvo_add_benchmark(bench_video_decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_decode.cpp LIBS engine)
