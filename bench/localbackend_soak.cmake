# The local backend soaked by fast clients, alone and with 64 slow ones (not run in CI).
orvo_add_benchmark(bench_localbackend_soak
  SOURCES localbackend_soak.cpp
  LIBS localbackend PkgConfig::HTTPLIB)
