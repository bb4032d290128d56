# The local backend's database under reads, writes and a mix of both, against a static reply of the same
# bytes and a durable SQLite insert.
orvo_add_benchmark(bench_localbackend
  SOURCES localbackend_bench.cpp
  LIBS localbackend PkgConfig::HTTPLIB SQLite::SQLite3)
