// Loopback download of a large generated body into a file: the engine's web request against the
// curl command-line tool fetching the same body in the same run. Counters: both rates, their
// ratio (aim: at least 0.9) and how much the peak resident memory grew during the engine's download.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/web_request.h"
#include "testing/test_http_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t BodyBytes() {
  const char* megabytes = std::getenv("ORVO_BENCH_DOWNLOAD_MB");
  return (megabytes ? std::strtoull(megabytes, nullptr, 10) : 1024ull) * 1024 * 1024;
}

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return 0;
}

bool RunTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_DownloadToFile(benchmark::State& state) {
  const std::uint64_t size = BodyBytes();
  testing_support::TestHttpServer server;
  server.Script("/big", testing_support::ScriptedReply::Generated(size));
  auto folder = std::filesystem::temp_directory_path() / ("orvo-bench-download-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto file = folder / "body.bin";
  engine::WebRequestService service;

  double engineSeconds = 0, curlSeconds = 0;
  long peakGrowthKb = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!RunTool({"curl", "-s", "-o", file.string(), server.Url("/big")})) {
      state.SkipWithError("the curl tool failed");
      break;
    }
    curlSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    std::filesystem::remove(file);

    std::ofstream("/proc/self/clear_refs") << "5";
    long before = StatusKilobytes("VmRSS:");
    start = Clock::now();
    engine::WebRequest request(server.Url("/big"));
    request.SetDownloadHandler(std::make_shared<engine::DownloadHandlerFile>(file));
    request.SendWebRequest(service);
    // The main thread runs frames; the transfer does not depend on their rate.
    while (!request.IsDone()) {
      service.PreFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engineSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    peakGrowthKb = std::max(peakGrowthKb, StatusKilobytes("VmHWM:") - before);
    if (request.result() != engine::WebRequest::Result::Success || request.downloadedBytes() != size) {
      state.SkipWithError("the engine's download failed");
      break;
    }
    std::filesystem::remove(file);
  }
  std::filesystem::remove_all(folder);

  double iterations = static_cast<double>(state.iterations());
  double megabytes = static_cast<double>(size) / (1024 * 1024);
  state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
  state.counters["engine_MBps"] = megabytes * iterations / engineSeconds;
  state.counters["curl_MBps"] = megabytes * iterations / curlSeconds;
  state.counters["engine_vs_curl"] = curlSeconds / engineSeconds;
  state.counters["peak_growth_MB"] = static_cast<double>(peakGrowthKb) / 1024;
}

BENCHMARK(BM_DownloadToFile)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
