// The file store fetching 20 files of 50 MB at once from the loopback test server, against one curl
// process fetching the same files in parallel (`curl --parallel`), in the same run. Counters: both total times,
// their ratio (aim: store within 1.1x of curl), the time of the same 20 bare engine requests (what the
// store adds on top of its transport), the store's peak resident memory growth and the curl
// process's peak. ORVO_BENCH_FILE_MB changes the file size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "foundation/content_downloader.h"
#include "foundation/file_controller.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Clock;
using bench_support::SecondsSince;
using bench_support::StatusKilobytes;
using KestrionCommons::Utils::ContentDownloader;
using KestrionCommons::Utils::FileController;

constexpr int kFiles = 20;

// The same transfers as bare engine requests into files, no store around them.
bool EngineInParallel(testing_support::EngineHarness& harness, const std::vector<std::string>& urls,
                      const fs::path& folder, std::uint64_t size) {
  std::vector<std::shared_ptr<engine::WebRequest>> requests;
  for (std::size_t i = 0; i < urls.size(); ++i) {
    auto request = std::make_shared<engine::WebRequest>(urls[i]);
    request->SetDownloadHandler(std::make_shared<engine::DownloadHandlerFile>(folder / std::to_string(i)));
    request->SendWebRequest();
    requests.push_back(std::move(request));
  }
  const auto allDone = [&] {
    for (const auto& r : requests) {
      if (!r->IsDone()) return false;
    }
    return true;
  };
  if (!harness.RunUntil(allDone, 600)) return false;
  for (const auto& r : requests) {
    if (r->result() != engine::WebRequest::Result::Success || r->downloadedBytes() != size) return false;
  }
  return true;
}

// One process, every transfer at once, as the store runs them.
bool CurlInParallel(const std::vector<std::string>& urls, const fs::path& folder) {
  std::vector<std::string> args = {"curl", "-s", "-f", "--parallel", "--parallel-max", std::to_string(urls.size())};
  for (std::size_t i = 0; i < urls.size(); ++i) {
    args.insert(args.end(), {"-o", (folder / std::to_string(i)).string(), urls[i]});
  }
  return bench_support::RunTool(std::move(args));
}

void BM_FileStoreVsCurl(benchmark::State& state) {
  const std::uint64_t size = bench_support::EnvMegabytes("ORVO_BENCH_FILE_MB", 50);
  testing_support::TestHttpServer server;
  std::vector<std::string> urls;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = "/media/file" + std::to_string(i) + ".mp4";
    server.Script(path, testing_support::ScriptedReply::Generated(size));
    urls.push_back(server.Url(path));
  }
  testing_support::EngineHarness harness;
  auto& object = harness.scene().CreateObject("store");
  object.AddComponent<ContentDownloader>();
  auto& store = object.AddComponent<FileController>();
  const fs::path curlFolder = harness.cacheFolder() / "curl";
  fs::create_directories(curlFolder);

  double storeSeconds = 0, curlSeconds = 0, engineSeconds = 0;
  long peakGrowthKb = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!CurlInParallel(urls, curlFolder)) {
      state.SkipWithError("the curl tool failed");
      break;
    }
    curlSeconds += SecondsSince(start);
    fs::remove_all(curlFolder);
    fs::create_directories(curlFolder);

    start = Clock::now();
    if (!EngineInParallel(harness, urls, curlFolder, size)) {
      state.SkipWithError("the bare engine requests failed");
      break;
    }
    engineSeconds += SecondsSince(start);
    fs::remove_all(curlFolder);
    fs::create_directories(curlFolder);

    bench_support::ResetPeakResident();
    const long before = StatusKilobytes("VmRSS:");
    int finished = 0, failed = 0;
    start = Clock::now();
    for (const auto& url : urls) {
      store.GetFileFromUrl(url, [&] { ++finished; }, [&](std::string) { ++finished, ++failed; }, ".mp4", true);
    }
    if (!harness.RunUntil([&] { return finished == kFiles; }, 600)) failed = kFiles;
    storeSeconds += SecondsSince(start);
    peakGrowthKb = std::max(peakGrowthKb, StatusKilobytes("VmHWM:") - before);
    for (const auto& url : urls) {
      std::error_code error;
      if (fs::file_size(store.GetPathToFileFromUrl(url, ".mp4"), error) != size) failed = std::max(failed, 1);
    }
    if (failed) {
      state.SkipWithError("the file store's downloads failed");
      break;
    }
  }

  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
  const double iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(size * kFiles) * state.iterations());
  state.counters["store_s"] = storeSeconds / iterations;
  state.counters["curl_s"] = curlSeconds / iterations;
  state.counters["engine_s"] = engineSeconds / iterations;
  state.counters["store_vs_curl"] = storeSeconds / curlSeconds;
  state.counters["store_vs_engine"] = storeSeconds / engineSeconds;
  state.counters["store_peak_growth_MB"] = static_cast<double>(peakGrowthKb) / 1024;
  state.counters["curl_process_peak_MB"] = static_cast<double>(children.ru_maxrss) / 1024;
}

BENCHMARK(BM_FileStoreVsCurl)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
