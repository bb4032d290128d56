orvo_add_benchmark(bench_raycasts SOURCES ${CMAKE_CURRENT_LIST_DIR}/raycasts_bench.cpp LIBS engine)
