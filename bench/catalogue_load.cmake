# The catalogue load as the app runs it, online and offline, each against the same work done plainly in one process.
orvo_add_benchmark(bench_catalogue_load
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue_load.cpp ${CMAKE_CURRENT_LIST_DIR}/http_batch.cpp
    ${PROJECT_SOURCE_DIR}/backend/testing/catalogue_fixture.cpp
  LIBS backend orvo_testing localbackend CURL::libcurl SQLite::SQLite3)
