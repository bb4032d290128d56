/*
 * Reads settings from the environment and memory figures from /proc, runs command-line tools as
 * child processes, and turns benchmark results into ratio lines. RunWithRatios drives the
 * reporting: the library passes finished runs to ReportRuns, which fills two maps, and the
 * callback then looks them up through the print methods. Ratios can therefore be asked for only
 * after the runs have ended.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace bench_support {

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The fallback covers only an unset variable: "12abc" gives 12 and "abc" gives 0.
long long EnvNumber(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value ? std::strtoll(value, nullptr, 10) : fallback;
}

std::uint64_t EnvMegabytes(const char* name, std::uint64_t fallbackMegabytes) {
  const auto megabytes = static_cast<std::uint64_t>(EnvNumber(name, static_cast<long long>(fallbackMegabytes)));
  return megabytes * 1024 * 1024;
}

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The field must start the line and include its colon, since std::stol skips blanks but throws
    // on a colon. "VmRSS:   2048 kB" gives 2048.
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return 0;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

pid_t Spawn(std::vector<std::string> args, ToolOutput output) {
  std::vector<char*> argv;
  // The pointers lead into this function's own copy of the strings, which outlives the spawn call.
  // There must be at least one argument, as argv[0] names the tool.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output == ToolOutput::Discarded) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

bool Wait(pid_t child) {
  int status = 0;
  // The check on the id comes first because waitpid takes -1 as "any child", so a failed Spawn
  // could otherwise reap another process. A tool ended by a signal counts as failed.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunTool(std::vector<std::string> args, ToolOutput output) { return Wait(Spawn(std::move(args), output)); }

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Times are kept by full name, settings included, but counters by function name alone, so a
    // later run of the same function with other arguments replaces its counters.
    times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    for (const auto& [name, counter] : run.counters) counters_[run.run_name.function_name][name] = counter.value;
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::Time(const std::string& name) const {
  const auto it = times_.find(name);
  if (it == times_.end()) return std::nullopt;
  return it->second;
}

// Both cases need the same time unit, because adjusted times are in each run's own unit. Times of
// 30 and 20 print 1.50x.
void RatioReporter::PrintRatio(const std::string& measured, const std::string& baseline, const char* note) const {
  const auto m = Time(measured), b = Time(baseline);
  if (!m || !b || *b <= 0) return;
  std::printf("%s / %s = %.2fx %s\n", measured.c_str(), baseline.c_str(), *m / *b, note);
}

std::optional<double> RatioReporter::Counter(const std::string& name, const std::string& counter) const {
  const auto run = counters_.find(name);
  if (run == counters_.end()) return std::nullopt;
  const auto it = run->second.find(counter);
  if (it == run->second.end()) return std::nullopt;
  return it->second;
}

void RatioReporter::PrintCounterRatio(const std::string& measured, const std::string& measuredCounter,
                                      const std::string& baseline, const std::string& baselineCounter,
                                      const char* note) const {
  const auto m = Counter(measured, measuredCounter), b = Counter(baseline, baselineCounter);
  // A case left out by a filter, or a baseline of zero, prints no line.
  if (!m || !b || *b <= 0) return;
  std::printf("%s:%s / %s:%s = %.2fx %s\n", measured.c_str(), measuredCounter.c_str(), baseline.c_str(),
              baselineCounter.c_str(), *m / *b, note);
}

int RunWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios) {
  // Takes the library's own flags out of argv, so it must come before the run for filters to
  // apply.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
