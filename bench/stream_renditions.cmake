orvo_add_benchmark(bench_stream_renditions SOURCES ${CMAKE_CURRENT_LIST_DIR}/stream_renditions.cpp LIBS engine orvo_testing)
