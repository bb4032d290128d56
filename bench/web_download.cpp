// Loopback download of a large generated body into a file: the engine's web request against the
// curl command-line tool fetching the same body in the same run. Counters: both rates, their
// ratio (aim: at least 0.9) and how much the peak resident memory grew during the engine's download.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "bench_support.h"
#include "engine/web/web_request.h"
#include "testing/scratch_folder.h"
#include "testing/test_http_server.h"

namespace {

using bench_support::Clock;
using bench_support::SecondsSince;
using bench_support::StatusKilobytes;

void BM_DownloadToFile(benchmark::State& state) {
  const std::uint64_t size = bench_support::EnvMegabytes("ORVO_BENCH_DOWNLOAD_MB", 1024);
  testing_support::TestHttpServer server;
  server.Script("/big", testing_support::ScriptedReply::Generated(size));
  const testing_support::ScratchFolder folder("orvo-bench-download");
  auto file = folder.path() / "body.bin";
  engine::WebRequestService service;

  double engineSeconds = 0, curlSeconds = 0;
  long peakGrowthKb = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!bench_support::RunTool({"curl", "-s", "-o", file.string(), server.Url("/big")})) {
      state.SkipWithError("the curl tool failed");
      break;
    }
    curlSeconds += SecondsSince(start);
    std::filesystem::remove(file);

    bench_support::ResetPeakResident();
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
    engineSeconds += SecondsSince(start);
    peakGrowthKb = std::max(peakGrowthKb, StatusKilobytes("VmHWM:") - before);
    if (request.result() != engine::WebRequest::Result::Success || request.downloadedBytes() != size) {
      state.SkipWithError("the engine's download failed");
      break;
    }
    std::filesystem::remove(file);
  }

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
