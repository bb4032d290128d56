orvo_add_benchmark(bench_engine_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_frame_bench.cpp LIBS engine)
