orvo_add_benchmark(bench_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp LIBS engine orvo_testing)
