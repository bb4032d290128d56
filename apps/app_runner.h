#pragma once

#include <csignal>

#include "apps/app_options.h"

namespace orvovr::app {

// Runs the app until `stop` is set (by a signal handler), the script ends it or start-up fails.
// The exit code: 0 after a clean run, 1 when the script failed, 2 when the app could not start.
int RunApp(const AppOptions& options, const volatile std::sig_atomic_t& stop);

}  // namespace orvovr::app
