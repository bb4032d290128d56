// orvovr: the shared core as an app on the configured backend, with a console view of its work.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/app_options.h"
#include "apps/app_runner.h"

namespace {

// Counts stop signals: the first ends the frame loop, a second also cuts the analytics grace.
volatile std::sig_atomic_t stopSignals = 0;

void OnStopSignal(int) { stopSignals = stopSignals + 1; }

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = orvovr::app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fprintf(stderr, "orvovr: %s\n%s", parsed.error.c_str(), orvovr::app::Usage());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(orvovr::app::Usage(), stdout);
    return 0;
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return orvovr::app::RunApp(*parsed.options, stopSignals);
}
