# One host phone and 30 headsets reporting every 1.5 s, against the LAN layer relaying the same (not run in CI).
orvo_add_benchmark(bench_sync_host
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sync_host.cpp
  LIBS synchost orvo_testing)
