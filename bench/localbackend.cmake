# The local backend under 50 concurrent clients, against a plain cpp-httplib reply of the same bytes.
orvo_add_benchmark(bench_localbackend
  SOURCES localbackend_bench.cpp
  LIBS localbackend PkgConfig::HTTPLIB)
