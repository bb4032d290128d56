orvo_add_benchmark(bench_jpeg_decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/jpeg_decode.cpp LIBS engine orvo_testing)
