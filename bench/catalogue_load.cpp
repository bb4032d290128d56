// The catalogue client with a generated catalogue (5,000 videos, 5,000 360 images, 200 categories)
// on the loopback local backend, each iteration against its baseline in the same run:
// - Online: from the connectivity event to "catalogue ready" (both end events raised), against the
//   same 12 reads made with the curl command-line tool (group by group, each group in parallel)
//   followed by a plain nlohmann-json parse of the replies. Aim: ratio within 1.5.
// - Offline: a start over the stored copies to the same lists, against a plain parse of the stored
//   texts. Aim: ratio within 1.5 and under 50 MB of added resident memory.
// ORVO_BENCH_VIDEOS, ORVO_BENCH_IMAGES and ORVO_BENCH_CATEGORIES change the catalogue's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backend/testing/catalogue_fixture.h"
#include "bench_support.h"
#include "engine/services/preferences.h"
#include "engine/core/scene_object.h"
#include "foundation/constants.h"
#include "testing/engine_harness.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Clock;
using bench_support::SecondsSince;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::Constants;

int Setting(const char* name, int fallback) { return static_cast<int>(bench_support::EnvNumber(name, fallback)); }

// Bytes the allocator has handed out and not got back: what a load adds, whatever pages it reuses.
long long AllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The 12 collection paths in the chain's groups.
const std::vector<std::vector<std::string>>& Groups() {
  const std::string content = backend_testing::kContentRoot;
  static const std::vector<std::vector<std::string>> groups = {
      {content + "Countries/.json", content + "authors/en-US/.json", content + "mapcategories/en-US/.json",
       content + "tags/.json", content + "questionaires/.json", "flamelink/media/files.json"},
      {content + "experiences/.json", content + "images360/.json", content + "mesh3D/.json",
       content + "trackerImage/.json", content + "videos360/.json"},
      {content + "categories/.json"},
  };
  return groups;
}

struct Shared {
  backend_testing::Catalogue catalogue =
      backend_testing::GeneratedCatalogue(Setting("ORVO_BENCH_VIDEOS", 5000), Setting("ORVO_BENCH_IMAGES", 5000),
                                          Setting("ORVO_BENCH_CATEGORIES", 200));
  backend_testing::LocalBackend backend{catalogue};
  bench_support::ScratchFolder folder{"orvo-bench-catalogue-"};

  backend_testing::Endpoints Online() {
    auto& server = backend.server();
    return {server.DatabaseRoot(), server.StorageRoot("bucket"), server.BaseUrl() + "probe"};
  }
};

Shared& Fixture() {
  static Shared shared;
  return shared;
}

// Loads the catalogue once through the client; the seconds from the online event to ready.
double LoadChain(testing_support::EngineHarness& harness) {
  auto scene = backend_testing::CreateBackendScene(harness.scene(), Fixture().Online());
  Clock::time_point online{};
  // Added before the client's own listener (at its scene start), so it runs first.
  scene.probe->InternetStateChange.AddListener(*scene.object->GetComponent<FirebaseDatabaseOrvovr>(), [&](bool on) {
    if (on && online == Clock::time_point{}) online = Clock::now();
  });
  bool ready = false;
  scene.client->VideosReceived.AddListener([&](const auto&) { ready = true; });
  if (!harness.RunUntil([&] { return ready; }, 120)) return -1;
  return SecondsSince(online);
}

// The same reads with the curl tool, group after group, then a plain parse of every reply.
double CurlBaseline() {
  const auto start = Clock::now();
  int index = 0;
  std::vector<fs::path> files;
  for (const auto& group : Groups()) {
    std::vector<std::string> args = {"curl", "-s", "--parallel", "--parallel-max", "6"};
    for (const auto& path : group) {
      files.push_back(Fixture().folder.path() / ("reply-" + std::to_string(index++)));
      args.insert(args.end(), {"-o", files.back().string(), Fixture().backend.server().DatabaseRoot() + path});
    }
    // Only a curl that cannot start fails the baseline; its exit status is not looked at.
    const pid_t child = bench_support::Spawn(std::move(args), bench_support::ToolOutput::Discarded);
    if (child < 0) return -1;
    bench_support::Wait(child);
  }
  std::size_t members = 0;
  for (const auto& file : files) members += nlohmann::json::parse(ReadFile(file)).size();
  benchmark::DoNotOptimize(members);
  return SecondsSince(start);
}

void BM_CatalogueLoadOnline(benchmark::State& state) {
  Fixture();
  double chainTotal = 0, curlTotal = 0;
  for (auto _ : state) {
    double chain = 0;
    {
      testing_support::EngineHarness harness;
      chain = LoadChain(harness);
    }
    const double curl = CurlBaseline();
    if (chain < 0 || curl < 0) {
      state.SkipWithError("the load did not complete");
      return;
    }
    state.SetIterationTime(chain);
    chainTotal += chain;
    curlTotal += curl;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["chain_ms"] = chainTotal / n * 1000;
  state.counters["curl_parse_ms"] = curlTotal / n * 1000;
  state.counters["ratio"] = chainTotal / curlTotal;
}

void BM_CatalogueStartOffline(benchmark::State& state) {
  testing_support::EngineHarness harness;
  if (LoadChain(harness) < 0) {
    state.SkipWithError("the first load did not complete");
    return;
  }
  std::vector<std::string> stored;
  for (const char* key :
       {Constants::LOCAL_KEY_COUNTRIES, Constants::LOCAL_KEY_AUTHORS, Constants::LOCAL_KEY_MAPCATEGORY,
        Constants::LOCAL_KEY_TAGS, Constants::LOCAL_KEY_QUESTIONAIRES, Constants::LOCAL_KEY_MEDIA,
        Constants::LOCAL_KEY_EXPERIENCES, Constants::LOCAL_KEY_IMAGES, Constants::LOCAL_KEY_MESH3D,
        Constants::LOCAL_KEY_TRACKERIMAGE, Constants::LOCAL_KEY_VIDEOS, Constants::LOCAL_KEY_CATEGORIES}) {
    stored.push_back(engine::Preferences::GetString(key));
  }
  double startTotal = 0, parseTotal = 0;
  long long addedBytes = 0;
  for (auto _ : state) {
    harness.Restart();
    const long long before = AllocatedBytes();
    const auto start = Clock::now();
    auto& client = harness.scene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
    std::size_t shown = client.Videos().size() + client.Images360().size() + client.CategoriesWithVideos().size() +
                        client.Experiences().size() + client.Mesh3D().size() + client.TagsNoFilter().size() +
                        client.Questionaires().size() + client.MediaFiles().size() + client.Countries().size() +
                        client.AuthorsCollection().size() + client.TrakerImageCollection().size();
    const double startSeconds = SecondsSince(start);
    benchmark::DoNotOptimize(shown);
    addedBytes = std::max(addedBytes, AllocatedBytes() - before);

    const auto parseStart = Clock::now();
    std::size_t members = 0;
    for (const auto& text : stored) members += nlohmann::json::parse(text).size();
    benchmark::DoNotOptimize(members);
    const double parseSeconds = SecondsSince(parseStart);

    state.SetIterationTime(startSeconds);
    startTotal += startSeconds;
    parseTotal += parseSeconds;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["start_ms"] = startTotal / n * 1000;
  state.counters["plain_parse_ms"] = parseTotal / n * 1000;
  state.counters["ratio"] = startTotal / parseTotal;
  state.counters["added_MB"] = static_cast<double>(addedBytes) / (1024.0 * 1024.0);
}

BENCHMARK(BM_CatalogueLoadOnline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CatalogueStartOffline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
