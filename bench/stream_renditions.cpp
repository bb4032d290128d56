// A 10 s stream in three renditions (about 440, 1320 and 3300 kbit/s as its master playlist states
// them, 1 s segments) played in real time from the test server at three limits of its link: below
// the lowest rendition's rate, 1.5 times it, and above the highest. Reported per limit: time to the
// first picture, rebuffers and the rendition playing at the end. The baseline plays the lowest
// rendition's own playlist at the same limit in the same run. Aims: no rebuffer at 1.5 times the
// lowest rate, the highest rendition above the highest rate, the first picture within two segment
// durations plus the transfer time of one segment.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench_support.h"
#include "engine/media/player_core.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Clock;
using bench_support::SecondsSince;

constexpr double kLowestBitsPerSecond = 440000;
constexpr double kHighestBitsPerSecond = 3300000;

// Made once and kept in the temp folder.
fs::path Stream() {
  static const fs::path folder = [] {
    const auto path = fs::temp_directory_path() / "orvo-bench-renditions-10s-v1";
    if (fs::exists(path / "master.m3u8")) return path;
    fs::create_directories(path);
    const std::string out = path.string();
    const bool made = bench_support::RunTool(
        {"ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=1280x640:rate=30:duration=10",
         "-filter_complex", "[0:v]split=3[a][b][c];[a]scale=320:160[lo];[b]scale=640:320[mid];[c]null[hi]", "-map",
         "[lo]", "-map", "[mid]", "-map", "[hi]", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g",
         "30", "-keyint_min", "30", "-sc_threshold", "0", "-x264-params", "nal-hrd=cbr", "-b:v:0", "400k",
         "-minrate:v:0", "400k", "-maxrate:v:0", "400k", "-bufsize:v:0", "200k", "-b:v:1", "1200k", "-minrate:v:1",
         "1200k", "-maxrate:v:1", "1200k", "-bufsize:v:1", "600k", "-b:v:2", "3000k", "-minrate:v:2", "3000k",
         "-maxrate:v:2", "3000k", "-bufsize:v:2", "1500k", "-f", "hls", "-hls_time", "1", "-hls_playlist_type", "vod",
         "-var_stream_map", "v:0 v:1 v:2", "-master_pl_name", "master.m3u8", "-hls_segment_filename",
         out + "/v%v/segment%02d.ts", out + "/v%v/index.m3u8"},
        bench_support::ToolOutput::Discarded);
    return made ? path : fs::path();
  }();
  return folder;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

struct Played {
  double firstPictureSeconds = -1;
  int rebuffers = 0;
  int rendition = -1;
  bool finished = false;
};

Played Play(const std::string& path, double linkBitsPerSecond) {
  testing_support::TestHttpServer server;
  for (const auto& entry : fs::recursive_directory_iterator(Stream())) {
    if (entry.is_regular_file()) {
      server.Script("/" + fs::relative(entry.path(), Stream()).string(),
                    testing_support::ScriptedReply::Text(200, ReadAll(entry.path())));
    }
  }
  server.SetBandwidthLimit(static_cast<uint64_t>(linkBitsPerSecond / 8));
  engine::MediaPlayerCore player;
  Played played;
  const auto start = Clock::now();
  player.Open(server.Url(path), true);
  double now = 0;
  while (!player.IsFinished() && !player.HasFailed() && SecondsSince(start) < 120) {
    now = SecondsSince(start);
    player.Tick(now);
    for (const auto& event : player.TakeEvents()) {
      if (event.type == engine::MediaPlayerEvent::FirstFrameReady) played.firstPictureSeconds = now;
      if (event.type == engine::MediaPlayerEvent::StartedBuffering) ++played.rebuffers;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  played.rendition = player.info().rendition;
  played.finished = player.IsFinished();
  return played;
}

void Report(benchmark::State& state, const std::string& path) {
  if (Stream().empty()) {
    state.SkipWithError("ffmpeg could not make the stream");
    return;
  }
  const double link = static_cast<double>(state.range(0)) / 100 * kLowestBitsPerSecond;
  Played played;
  for (auto _ : state) played = Play(path, link);
  state.counters["link_kbit_s"] = link / 1000;
  state.counters["first_picture_s"] = played.firstPictureSeconds;
  state.counters["rebuffers"] = played.rebuffers;
  state.counters["rendition"] = played.rendition;
  state.counters["finished"] = played.finished;
  // Two segment durations and the transfer of one segment of the lowest rendition, where playing starts.
  state.counters["first_picture_aim_s"] = 2 + kLowestBitsPerSecond / link;
}

void BM_MasterPlaylist(benchmark::State& state) { Report(state, "/master.m3u8"); }
void BM_LowestRenditionOnly(benchmark::State& state) { Report(state, "/v0/index.m3u8"); }

// Link limits in hundredths of the lowest rendition's rate: below it, 1.5 times it, above the highest.
const std::vector<int64_t> kLinks = {70, 150, static_cast<int64_t>(kHighestBitsPerSecond / kLowestBitsPerSecond * 150)};

}  // namespace

BENCHMARK(BM_MasterPlaylist)->ArgsProduct({kLinks})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LowestRenditionOnly)->ArgsProduct({kLinks})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
