# The catalogue load chain and the offline start of a generated catalogue, each against a plain baseline.
orvo_add_benchmark(bench_catalogue_load
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue_load.cpp ${PROJECT_SOURCE_DIR}/backend/testing/catalogue_fixture.cpp
  LIBS backend orvo_testing localbackend)
