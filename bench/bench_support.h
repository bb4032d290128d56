// What the benchmarks share: timing, the process's memory, command-line baselines, sizes from the
// environment, scratch folders and the ratio lines printed after a run.
#pragma once

#include <sys/types.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench_support {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start);

// The whole number in environment variable `name`, or `fallback` when it is unset.
long long EnvNumber(const char* name, long long fallback);
// A size given in megabytes by environment variable `name`, in bytes.
std::uint64_t EnvMegabytes(const char* name, std::uint64_t fallbackMegabytes);

// A field of /proc/self/status in kilobytes ("VmRSS:" now, "VmHWM:" the peak), 0 when missing.
long StatusKilobytes(const char* field);
// Starts the peak ("VmHWM:") again from the present resident size.
void ResetPeakResident();

enum class ToolOutput { Shown, Discarded };
// Starts a command-line tool found on PATH: its process id, or -1 when it could not start.
pid_t Spawn(std::vector<std::string> args, ToolOutput output = ToolOutput::Shown);
// Waits for a spawned tool; true when it exited with status 0.
bool Wait(pid_t child);
bool RunTool(std::vector<std::string> args, ToolOutput output = ToolOutput::Shown);

// Prints every run as usual and keeps each one's time, so that cases can be set against their baselines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // The adjusted real time of a case that ran.
  std::optional<double> Time(const std::string& name) const;
  // "measured / baseline = N.NNx note", when both ran.
  void PrintRatio(const std::string& measured, const std::string& baseline, const char* note) const;
  // A counter of a case that ran, by the case's function name (without its run settings).
  std::optional<double> Counter(const std::string& name, const std::string& counter) const;
  // The same line for two counters: "measured:counter / baseline:counter = N.NNx note".
  void PrintCounterRatio(const std::string& measured, const std::string& measuredCounter, const std::string& baseline,
                         const std::string& baselineCounter, const char* note) const;

 private:
  std::map<std::string, double> times_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

// A benchmark main that prints the ratio lines after all runs.
int RunWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios);

}  // namespace bench_support
