// A 10 s 3840x1920 H.264 clip (a 360 video) decoded as fast as possible through the media player,
// against `ffmpeg -i clip -f null -` on the same clip in the same run, compared per picture: ffmpeg's
// start-up (a run that stops after the first frame) is taken off its time, the player keeps its own
// open in its time (aim: within 1.15x);
// then played in real time for 10 s at 60 frames a second, converting each new picture as a renderer
// would, reporting dropped frames (aim: none), buffering and peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "engine/media/player_core.h"

namespace {

using bench_support::Clock;
using bench_support::SecondsSince;
using bench_support::ToolOutput;

// Made once and kept in the temp folder: encoding it takes far longer than decoding it.
std::filesystem::path Clip() {
  static const std::filesystem::path clip = [] {
    const auto path = std::filesystem::temp_directory_path() / "orvo-bench-video-3840x1920-10s-v1.mp4";
    if (std::filesystem::exists(path)) return path;
    const auto partial = path.string() + ".part.mp4";
    // Moving noise over the test pattern gives the clip a camera-like bit rate (about 30 Mbit/s).
    const bool made = bench_support::RunTool({"ffmpeg", "-y", "-f", "lavfi", "-i",
                               "testsrc2=size=3840x1920:rate=30:duration=10,noise=alls=6:allf=t", "-c:v", "libx264",
                               "-preset", "veryfast", "-pix_fmt", "yuv420p", "-b:v", "30M", "-maxrate", "30M", "-bufsize",
                               "60M", "-g", "30", "-movflags", "+faststart", partial},
                              ToolOutput::Discarded);
    if (!made) return std::filesystem::path();
    std::filesystem::rename(partial, path);
    return path;
  }();
  return clip;
}

// The resident memory of this process now, in bytes.
int64_t ResidentBytes() { return int64_t{bench_support::StatusKilobytes("VmRSS:")} * 1024; }

// Decodes the whole clip: the player's clock leaps ahead, so every picture is taken as soon as it is decoded.
bool DecodeThroughPlayer(const std::string& clip, int64_t& pictures) {
  engine::MediaPlayerCore player;
  player.Open(clip, true);
  double now = 0;
  while (!player.IsFinished()) {
    if (player.HasFailed()) return false;
    now += 1;
    player.Tick(now);
    player.TakeEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  pictures = player.presentedFrames() + player.droppedFrames();
  return true;
}

void BM_DecodeAsFastAsPossible(benchmark::State& state) {
  const auto clip = Clip();
  if (clip.empty()) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  double playerSeconds = 0, ffmpegSeconds = 0, ffmpegStartSeconds = 0;
  int64_t pictures = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!bench_support::RunTool({"ffmpeg", "-i", clip.string(), "-frames:v", "1", "-f", "null", "-"},
                                ToolOutput::Discarded)) {
      state.SkipWithError("ffmpeg could not decode the clip");
      break;
    }
    ffmpegStartSeconds += SecondsSince(start);
    start = Clock::now();
    if (!bench_support::RunTool({"ffmpeg", "-i", clip.string(), "-f", "null", "-"}, ToolOutput::Discarded)) {
      state.SkipWithError("ffmpeg could not decode the clip");
      break;
    }
    ffmpegSeconds += SecondsSince(start);

    start = Clock::now();
    if (!DecodeThroughPlayer(clip.string(), pictures)) {
      state.SkipWithError("the player could not open the clip");
      break;
    }
    playerSeconds += SecondsSince(start);
  }
  const auto n = static_cast<double>(state.iterations());
  if (n == 0 || ffmpegSeconds == 0) return;
  // The clip's frames at its rate (30 a second for 10 s); the first one belongs to ffmpeg's start-up run.
  constexpr double kClipFrames = 300;
  const double ffmpegPerFrame = (ffmpegSeconds - ffmpegStartSeconds) / n / (kClipFrames - 1);
  const double playerPerPicture = pictures ? playerSeconds / n / static_cast<double>(pictures) : 0;
  state.counters["player_s"] = playerSeconds / n;
  state.counters["ffmpeg_s"] = ffmpegSeconds / n;
  state.counters["ffmpeg_start_s"] = ffmpegStartSeconds / n;
  state.counters["ratio"] = ffmpegPerFrame > 0 ? playerPerPicture / ffmpegPerFrame : 0;
  state.counters["pictures"] = static_cast<double>(pictures);
  state.counters["ffmpeg_frames"] = kClipFrames;
  state.counters["player_fps"] = static_cast<double>(pictures) * n / playerSeconds;
}
BENCHMARK(BM_DecodeAsFastAsPossible)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RealTimePlayback(benchmark::State& state) {
  const auto clip = Clip();
  if (clip.empty()) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  int64_t dropped = 0, presented = 0, stalls = 0, peakBytes = 0, addedBytes = 0;
  double convertSeconds = 0, playedMs = 0;
  bool finished = false;
  for (auto _ : state) {
    const int64_t before = ResidentBytes();
    engine::MediaPlayerCore player;
    player.Open(clip.string(), true);
    const auto start = Clock::now();
    auto next = start;
    while (!player.IsFinished() && Clock::now() - start < std::chrono::seconds(12)) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
      player.Tick(SecondsSince(start));
      for (const auto& event : player.TakeEvents()) {
        if (event.type == engine::MediaPlayerEvent::StartedBuffering) ++stalls;
      }
      const auto converting = Clock::now();
      benchmark::DoNotOptimize(player.Picture());
      convertSeconds += SecondsSince(converting);
      peakBytes = std::max(peakBytes, ResidentBytes());
    }
    finished = player.IsFinished();
    playedMs = player.PositionMs();
    dropped = player.droppedFrames();
    presented = player.presentedFrames();
    addedBytes = peakBytes - before;
  }
  state.counters["finished"] = finished ? 1 : 0;  // within 12 s of wall time
  state.counters["played_s"] = playedMs / 1000;
  state.counters["convert_ms"] = presented ? convertSeconds * 1000 / static_cast<double>(presented) : 0;
  state.counters["presented"] = static_cast<double>(presented);
  state.counters["dropped"] = static_cast<double>(dropped);
  state.counters["buffering"] = static_cast<double>(stalls);
  state.counters["peak_rss_MB"] = static_cast<double>(peakBytes) / (1 << 20);
  state.counters["added_rss_MB"] = static_cast<double>(addedBytes) / (1 << 20);
}
BENCHMARK(BM_RealTimePlayback)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
