orvo_add_benchmark(bench_web_download SOURCES ${CMAKE_CURRENT_LIST_DIR}/web_download.cpp LIBS engine orvo_testing)
