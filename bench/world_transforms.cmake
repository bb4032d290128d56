orvo_add_benchmark(bench_world_transforms SOURCES ${CMAKE_CURRENT_LIST_DIR}/world_transforms_bench.cpp LIBS engine)
