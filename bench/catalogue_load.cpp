// The catalogue client with a generated catalogue on the loopback local backend, driven as the app
// runs it (wall clock, 60 frames a second), each iteration against a baseline in the same process:
// - Online: from the connectivity event until the catalogue is ready and every video metadata read
//   has ended, against the same reads (the same order of groups, the same metadata addresses) made
//   over libcurl's multi interface, each reply parsed with a plain nlohmann-json parse.
// - Offline: an app start over the stored copies, from the engine's start to the lists, against
//   reading the same stored texts from the preferences file with SQLite and parsing them.
// Aims: both within 1.3x, and under 2 KB of added memory per video.
// The local backend runs in a process of its own, forked before any engine or thread starts and
// seeded there with the generated catalogue, so the memory figures hold the app's process only.
// ORVO_BENCH_VIDEOS (5,000 unless set) sets the catalogue's size; the images and categories keep
// their proportion to the videos (one image per video, one category per 25 videos) so that the
// figures per video do not carry a fixed catalogue at small sizes. ORVO_BENCH_IMAGES and
// ORVO_BENCH_CATEGORIES set them apart.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/testing/catalogue_fixture.h"
#include "bench_support.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "foundation/constants.h"
#include "foundation/remote_task_status.h"
#include "http_batch.h"
#include "testing/scratch_folder.h"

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

const std::vector<const char*>& StoredKeys() {
  static const std::vector<const char*> keys = {
      Constants::LOCAL_KEY_COUNTRIES,    Constants::LOCAL_KEY_AUTHORS, Constants::LOCAL_KEY_MAPCATEGORY,
      Constants::LOCAL_KEY_TAGS,         Constants::LOCAL_KEY_QUESTIONAIRES, Constants::LOCAL_KEY_MEDIA,
      Constants::LOCAL_KEY_EXPERIENCES,  Constants::LOCAL_KEY_IMAGES, Constants::LOCAL_KEY_MESH3D,
      Constants::LOCAL_KEY_TRACKERIMAGE, Constants::LOCAL_KEY_VIDEOS, Constants::LOCAL_KEY_CATEGORIES};
  return keys;
}

// The collection reads in the order the client chains them: the first group at once, the second
// after the media reply, the categories and the metadata after the videos reply.
struct Chain {
  std::vector<std::string> first, second;
  std::string media, videos, categories;
};

Chain CollectionChain(const std::string& root) {
  const std::string content = root + backend_testing::kContentRoot;
  Chain chain;
  chain.media = root + backend_testing::kMediaFiles + ".json";
  chain.first = {content + "Countries/.json", content + "authors/en-US/.json", content + "mapcategories/en-US/.json",
                 content + "tags/.json", content + "questionaires/.json"};
  chain.videos = content + "videos360/.json";
  chain.second = {content + "experiences/.json", content + "images360/.json", content + "mesh3D/.json",
                  content + "trackerImage/.json"};
  chain.categories = content + "categories/.json";
  return chain;
}

// The local backend with the generated catalogue, served by a child process until this goes.
class BackendProcess {
 public:
  explicit BackendProcess(int videos) {
    // A fork copies only the calling thread: with others running, the child could inherit a held lock.
    if (std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()) != 1) return;
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipe[0]);
      Serve(videos, parent, pipe[1]);
    }
    ::close(pipe[1]);
    if (pid_ < 0) {
      ::close(pipe[0]);
      return;
    }
    std::string lines;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    const auto first = lines.find('\n'), second = lines.find('\n', first + 1), third = lines.find('\n', second + 1);
    if (third == std::string::npos) return;
    endpoints_ = {lines.substr(0, first), lines.substr(first + 1, second - first - 1),
                  lines.substr(second + 1, third - second - 1)};
  }
  ~BackendProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  bool started() const { return !endpoints_.database.empty(); }
  // The database root, the storage object root and the probe page.
  const backend_testing::Endpoints& endpoints() const { return endpoints_; }

 private:
  // The child: seeds and serves until told to stop (or until the benchmark's process is gone).
  [[noreturn]] static void Serve(int videos, pid_t parent, int out) {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    {
      // No request log: it would grow inside the load.
      backend_testing::LocalBackend backend{backend_testing::GeneratedCatalogue(
                                                videos, Setting("ORVO_BENCH_IMAGES", videos),
                                                Setting("ORVO_BENCH_CATEGORIES", std::max(1, videos / 25))),
                                            {}, 0};
      if (backend.started()) {
        const std::string lines = backend.server().DatabaseRoot() + "\n" + backend.server().StorageRoot("bucket") +
                                  "\n" + backend.server().BaseUrl() + "probe\n";
        if (::write(out, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) ::_exit(1);
      }
      ::close(out);
      int received = 0;
      if (backend.started()) sigwait(&stop, &received);
    }
    ::_exit(0);
  }

  pid_t pid_ = -1;
  backend_testing::Endpoints endpoints_;
};

struct Shared {
  int videos = Setting("ORVO_BENCH_VIDEOS", 5000);
  BackendProcess backend{videos};
  // The storage addresses the client read metadata from (known after its first load).
  std::vector<std::string> metadataUrls;
};

Shared& Fixture() {
  static Shared shared;
  return shared;
}

// An engine as the app runs it: wall clock, a frame every 1/60 s, its own folders and a quiet log.
class App {
 public:
  App() { engine::Log::SetSink({}); }
  ~App() {
    engine_.reset();
    engine::Log::ResetSink();
  }

  void Start() {
    engine::EngineOptions options;
    options.dataFolder = folder_.path() / "data";
    options.cacheFolder = folder_.path() / "cache";
    options.configFolder = folder_.path() / "config";
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Bench"));
  }
  void Stop() { engine_.reset(); }

  engine::Engine& engine() { return *engine_; }
  fs::path preferencesFile() const { return folder_.path() / "config" / "preferences.sqlite"; }

  bool RunUntil(const std::function<bool()>& done, double limitSeconds) {
    const auto start = Clock::now();
    auto next = start;
    while (SecondsSince(start) < limitSeconds) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
      engine_->RunFrame();
      if (done()) return true;
    }
    return false;
  }

 private:
  testing_support::ScratchFolder folder_{"orvo-bench-catalogue-app"};
  std::unique_ptr<engine::Engine> engine_;
};

struct OnlineRun {
  double seconds = -1;
  long long addedBytes = 0;
  long peakKb = 0;  // the whole process's resident peak above its size at the start
};

// One load through the client in a fresh engine; the engine stays up with the client's data.
OnlineRun LoadOnline(App& app) {
  const backend_testing::Endpoints& endpoints = Fixture().backend.endpoints();
  app.Start();
  OnlineRun run;
  ::malloc_trim(0);
  bench_support::ResetPeakResident();
  const long residentBefore = bench_support::StatusKilobytes("VmRSS:");
  const long long before = AllocatedBytes();
  auto scene = backend_testing::CreateBackendScene(engine::SceneManager::GetActiveScene(), endpoints);
  Clock::time_point online{};
  // Added before the client's own listener (at its scene start), so it runs first.
  scene.probe->InternetStateChange.AddListener(*scene.client, [&](bool on) {
    if (on && online == Clock::time_point{}) online = Clock::now();
  });
  bool ready = false;
  scene.client->VideosReceived.AddListener([&](const auto&) { ready = true; });
  // The metadata reads start in batches after the videos reply, and every batch after the first
  // starts in the frame that delivers the previous one: no read of the client's under way after
  // "ready" means all ended. The connectivity probe's own checks are not the load's.
  const auto& underWay = KestrionCommons::Utils::RemoteTaskStatus::remoteTasks;
  const bool ended = app.RunUntil([&] { return ready && underWay.empty(); }, 600);
  if (!ended) return run;
  run.seconds = SecondsSince(online);
  run.addedBytes = AllocatedBytes() - before;
  run.peakKb = bench_support::StatusKilobytes("VmHWM:") - residentBefore;
  if (Fixture().metadataUrls.empty()) {
    // Every address the client's metadata reads use, made from its videos as it makes them.
    for (const auto& video : scene.client->Videos()) {
      for (const auto& file : {video->MediaFileHD(), video->MediaFileSD()}) {
        if (file && !file->empty()) Fixture().metadataUrls.push_back(FirebaseDatabaseOrvovr::StorageBasePath() + *file);
      }
    }
  }
  return run;
}

// The same reads in one process with libcurl, every reply parsed once.
double OnlineBaseline() {
  const Chain chain = CollectionChain(Fixture().backend.endpoints().database);
  bench_support::HttpBatch batch;
  std::size_t members = 0;
  const auto parse = [&members](std::string body) { members += nlohmann::json::parse(body).size(); };
  const auto start = Clock::now();
  for (const auto& url : chain.first) batch.Get(url, parse);
  batch.Get(chain.media, [&](std::string body) {
    parse(std::move(body));
    for (const auto& url : chain.second) batch.Get(url, parse);
    batch.Get(chain.videos, [&](std::string videos) {
      parse(std::move(videos));
      batch.Get(chain.categories, parse);
      for (const auto& url : Fixture().metadataUrls) {
        batch.Get(url, [&](std::string reply) { members += nlohmann::json::parse(reply, nullptr, false).size(); });
      }
    });
  });
  if (!batch.Run()) return -1;
  benchmark::DoNotOptimize(members);
  return SecondsSince(start);
}

void BM_CatalogueLoadOnline(benchmark::State& state) {
  if (!Fixture().backend.started()) {
    state.SkipWithError("the local backend did not start");
    return;
  }
  {
    App warmUp;  // learns the metadata addresses and lets the backend render its replies once
    if (LoadOnline(warmUp).seconds < 0) {
      state.SkipWithError("the load did not complete");
      return;
    }
  }
  double chainTotal = 0, baselineTotal = 0;
  long long addedBytes = 0;
  long peakKb = 0;
  for (auto _ : state) {
    const double baseline = OnlineBaseline();
    OnlineRun run;
    {
      App app;
      run = LoadOnline(app);
    }
    if (run.seconds < 0 || baseline < 0) {
      state.SkipWithError("the load did not complete");
      return;
    }
    state.SetIterationTime(run.seconds);
    chainTotal += run.seconds;
    baselineTotal += baseline;
    addedBytes = std::max(addedBytes, run.addedBytes);
    peakKb = std::max(peakKb, run.peakKb);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["app_ms"] = chainTotal / n * 1000;
  state.counters["baseline_ms"] = baselineTotal / n * 1000;
  state.counters["ratio"] = chainTotal / baselineTotal;
  state.counters["added_MB"] = static_cast<double>(addedBytes) / (1024.0 * 1024.0);
  state.counters["KB_per_video"] = static_cast<double>(addedBytes) / 1024.0 / std::max(1, Fixture().videos);
  state.counters["peak_KB_per_video"] = static_cast<double>(peakKb) / std::max(1, Fixture().videos);
  state.counters["metadata_reads"] = static_cast<double>(Fixture().metadataUrls.size());
}

// Reads the stored texts straight from the preferences file and parses each; `bytes` is their size.
double OfflineBaseline(const fs::path& file, std::size_t& bytes) {
  const auto start = Clock::now();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?", -1, &statement, nullptr);
  std::size_t members = 0;
  for (const char* key : StoredKeys()) {
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
      members += nlohmann::json::parse(text, text + size).size();
      bytes += size;
    }
    sqlite3_reset(statement);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  benchmark::DoNotOptimize(members);
  return SecondsSince(start);
}

void BM_CatalogueStartOffline(benchmark::State& state) {
  if (!Fixture().backend.started()) {
    state.SkipWithError("the local backend did not start");
    return;
  }
  App app;
  if (LoadOnline(app).seconds < 0) {
    state.SkipWithError("the first load did not complete");
    return;
  }
  double startTotal = 0, baselineTotal = 0;
  long long addedBytes = 0;
  long peakKb = 0;
  std::size_t storedBytes = 0;
  for (auto _ : state) {
    app.Stop();  // the stored copies go to disk here
    storedBytes = 0;
    const double baseline = OfflineBaseline(app.preferencesFile(), storedBytes);
    if (baseline < 0) {
      state.SkipWithError("the preferences file could not be read");
      return;
    }
    ::malloc_trim(0);
    bench_support::ResetPeakResident();
    const long residentBefore = bench_support::StatusKilobytes("VmRSS:");
    const long long before = AllocatedBytes();
    const auto start = Clock::now();
    app.Start();
    auto& client = engine::SceneManager::GetActiveScene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
    std::size_t shown = client.Videos().size() + client.Images360().size() + client.CategoriesWithVideos().size() +
                        client.Experiences().size() + client.Mesh3D().size() + client.TagsNoFilter().size() +
                        client.Questionaires().size() + client.MediaFiles().size() + client.Countries().size() +
                        client.AuthorsCollection().size() + client.TrakerImageCollection().size();
    app.engine().RunFrame();
    const double startSeconds = SecondsSince(start);
    benchmark::DoNotOptimize(shown);
    addedBytes = std::max(addedBytes, AllocatedBytes() - before);
    peakKb = std::max(peakKb, bench_support::StatusKilobytes("VmHWM:") - residentBefore);

    state.SetIterationTime(startSeconds);
    startTotal += startSeconds;
    baselineTotal += baseline;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["app_ms"] = startTotal / n * 1000;
  state.counters["baseline_ms"] = baselineTotal / n * 1000;
  state.counters["ratio"] = startTotal / baselineTotal;
  state.counters["added_MB"] = static_cast<double>(addedBytes) / (1024.0 * 1024.0);
  state.counters["KB_per_video"] = static_cast<double>(addedBytes) / 1024.0 / std::max(1, Fixture().videos);
  state.counters["peak_KB_per_video"] = static_cast<double>(peakKb) / std::max(1, Fixture().videos);
  state.counters["json_KB_per_video"] = static_cast<double>(storedBytes) / 1024.0 / std::max(1, Fixture().videos);
}

BENCHMARK(BM_CatalogueLoadOnline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CatalogueStartOffline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
