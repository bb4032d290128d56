# The file store downloading 20 large files at once, against 20 curl command-line tools in parallel.
orvo_add_benchmark(bench_file_download SOURCES ${CMAKE_CURRENT_LIST_DIR}/file_download.cpp LIBS foundation orvo_testing)
