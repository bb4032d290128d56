/*
 * Prints tagged lines under one mutex, flushing each so a pipe's reader gets it at once.
 */
#include "log.h"

#include <cstdio>
#include <mutex>

namespace localbackend {

void LogLine(std::string_view text) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fprintf(stdout, "[localbackend] %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

}  // namespace localbackend
