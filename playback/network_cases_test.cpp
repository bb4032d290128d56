// Streams that break, stall or offer several renditions, played by the media player alone and by
// the video controller on the scene's media player, from the in-process test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/media/player_core.h"
#include "foundation/internet_controller.h"
#include "playback/video_controller.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::TestHttpServer;

const fs::path kMedia = ORVO_TEST_MEDIA_DIR;
// The limited cases use 1.5 times this: 110000 * 3 / 2 / 8 = 20625 bytes per second, or 165000
// bits. That carries the lowest rendition with half as much to spare.
constexpr uint64_t kLowestBitsPerSecond = 110000;  // the lowest rendition, as the master playlist states it

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Scripts one reply per file and keeps the folder layout in the URL, so abr/v0/segment05.ts is
// served as /abr/v0/segment05.ts. The cases' path prefixes rely on that.
void ServeRenditions(TestHttpServer& server) {
  for (const auto& entry : fs::recursive_directory_iterator(kMedia / "abr")) {
    if (!entry.is_regular_file()) continue;
    server.Script("/abr/" + fs::relative(entry.path(), kMedia / "abr").string(),
                  ScriptedReply::Text(200, ReadAll(entry.path())));
  }
}

enum class Ends { Finished, Failed };

// One row of the table, run once on each player. The defaults switch a check or an effect off: a
// negative rendition is not compared, a negative lift position never frees the link, and empty
// path lists check nothing.
struct NetworkCase {
  const char* what;
  std::function<void(TestHttpServer&)> script;
  const char* path;
  Ends ends;
  bool buffers = false;           // playback waits for data on the way
  bool outlastsTimeout = false;   // the clock is moved past the stall time-out once it waits
  uint64_t bandwidth = 0;         // bytes per second of the server's link, 0 for none
  double liftLimitAfterMs = -1;   // the link is freed once the position passes this
  int rendition = -1;             // the rendition playing at the end
  // Path prefixes the server never sees. Opening a rendition reads its first segment to learn its
  // streams, wherever playback takes it up.
  std::vector<std::string> neverFetched = {};
  std::vector<std::string> fetched = {};       // path prefixes it does see
  bool reopensWithRange = false;
};

// Read from disk once and then shared by all replies; the static keeps the returned reference
// valid.
const std::string& Pattern() {
  static const std::string body = ReadAll(kMedia / "pattern.mp4");
  return body;
}

const std::vector<NetworkCase>& Cases() {
  static const std::vector<NetworkCase> cases = {
      {.what = "a cut mid-body",
       .script = [](TestHttpServer& s) { s.Script("/cut.mp4", ScriptedReply::DropAfter(Pattern(), Pattern().size() / 2)); },
       .path = "/cut.mp4",
       .ends = Ends::Failed},
      {.what = "a cut that a Range re-open survives",
       .script =
           [](TestHttpServer& s) {
             // The reply depends on the request: one without a Range header breaks off halfway,
             // one with it gets the part it asks for. The player must therefore come back with a
             // Range to reach the end.
             s.Script("/cut.mp4", [](const RecordedRequest& request) {
               auto reply = request.Header("Range") ? ScriptedReply::Ranged(Pattern())
                                                    : ScriptedReply::DropAfter(Pattern(), Pattern().size() / 2);
               // Set on the broken reply too, which is the one the first request gets. The case
               // before has the same cut without this and ends in failure.
               reply.ranges = true;
               return reply;
             });
           },
       .path = "/cut.mp4",
       .ends = Ends::Finished,
       .reopensWithRange = true},
      {.what = "a stall longer than the time-out",
       .script = [](TestHttpServer& s) { s.Script("/stall.mp4", ScriptedReply::StallAfter(Pattern(), Pattern().size() / 2)); },
       .path = "/stall.mp4",
       .ends = Ends::Failed,
       .buffers = true,
       .outlastsTimeout = true},
      {.what = "a short stall",
       .script =
           [](TestHttpServer& s) {
             // Adding 1 rounds the chunk size up so that three chunks hold the body. For 100 bytes
             // that is 34, 34 and 32; without it there would be a fourth chunk of 1 byte.
             s.Script("/slow.mp4",
                      ScriptedReply::Chunked(Pattern(), Pattern().size() / 3 + 1, std::chrono::milliseconds(1500)));
           },
       .path = "/slow.mp4",
       .ends = Ends::Finished,
       .buffers = true},
      {.what = "three renditions on a link of 1.5 times the lowest",
       .script = ServeRenditions,
       .path = "/abr/master.m3u8",
       .ends = Ends::Finished,
       .bandwidth = kLowestBitsPerSecond * 3 / 2 / 8,
       .rendition = 0,
       .neverFetched = {"/abr/v1/", "/abr/v2/"},
       .fetched = {"/abr/v0/segment05.ts"}},
      {.what = "three renditions and a link that speeds up",
       .script = ServeRenditions,
       .path = "/abr/master.m3u8",
       .ends = Ends::Finished,
       .bandwidth = kLowestBitsPerSecond * 3 / 2 / 8,
       .liftLimitAfterMs = 1000,
       .rendition = 2,
       .neverFetched = {"/abr/v1/"},
       .fetched = {"/abr/v2/segment05.ts"}},
  };
  return cases;
}

// What a run saw, the same for both players.
struct Outcome {
  int errors = 0, finishes = 0, bufferingStarts = 0;
  bool resumedBelowThreshold = false;  // buffering ended with less read ahead than the threshold
  int rendition = -1;
};

// Judges the run from the server's side, by the requests it recorded, so a wrong choice of
// rendition shows even if playback ended well.
void CheckServer(const NetworkCase& c, const TestHttpServer& server) {
  const auto requests = server.Requests();
  const auto seen = [&](const std::string& prefix) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    return std::any_of(requests.begin(), requests.end(), [&](const RecordedRequest& r) { return r.path.rfind(prefix, 0) == 0; });
  };
  for (const auto& prefix : c.neverFetched) EXPECT_FALSE(seen(prefix)) << prefix;
  for (const auto& prefix : c.fetched) EXPECT_TRUE(seen(prefix)) << prefix;
  if (c.reopensWithRange) {
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const RecordedRequest& r) { return r.Header("Range"); }));
  }
}

// An ending must be reported exactly once and the other kind not at all. A run that hits its time
// limit has neither and fails here.
void Check(const NetworkCase& c, const Outcome& seen) {
  EXPECT_EQ(seen.errors, c.ends == Ends::Failed ? 1 : 0);
  EXPECT_EQ(seen.finishes, c.ends == Ends::Finished ? 1 : 0);
  // Only a lower bound, and only for cases that must wait; buffering in the other cases is not an
  // error.
  if (c.buffers) {
    EXPECT_GE(seen.bufferingStarts, 1);
  }
  EXPECT_FALSE(seen.resumedBelowThreshold);
  if (c.rendition >= 0) {
    EXPECT_EQ(seen.rendition, c.rendition);
  }
}

// The media player alone, ticked at 60 frames a second of a clock that follows real time.
Outcome PlayOnPlayer(const NetworkCase& c, TestHttpServer& server) {
  engine::MediaPlayerCore player;
  Outcome seen;
  double now = 100;
  bool wasBuffering = false;
  // Advances the player's clock by one step and collects what it raised. With sleep the clock
  // keeps pace with real time and so with the server; without it time jumps ahead while hardly any
  // data can arrive.
  const auto tick = [&](double step, bool sleep) {
    now += step;
    player.Tick(now);
    for (const auto& e : player.TakeEvents()) {
      seen.errors += e.type == engine::MediaPlayerEvent::Error;
      seen.finishes += e.type == engine::MediaPlayerEvent::FinishedPlaying;
      seen.bufferingStarts += e.type == engine::MediaPlayerEvent::StartedBuffering;
    }
    // Catches the tick in which buffering ended. Closing or failing also ends it, but then
    // playback did not resume, so those are left out.
    if (wasBuffering && !player.IsBuffering() && player.HasMedia() && !player.HasFailed()) {
      // Near the end there may be less left than the threshold, so resuming early is right there.
      // With a duration of 5000, a position of 4200 and 750 ahead, 4950 is past 4900 and counts as
      // read to the end.
      const bool readToEnd = player.PositionMs() + player.BufferedAheadMs() >= player.DurationMs() - 100;
      if (player.BufferedAheadMs() < player.resumeBufferMs && !readToEnd) seen.resumedBelowThreshold = true;
    }
    wasBuffering = player.IsBuffering();
    if (sleep) std::this_thread::sleep_for(std::chrono::duration<double>(step));
  };
  player.Open(server.Url(c.path), true);
  const auto start = std::chrono::steady_clock::now();
  // The limit is measured in real time, not on the player's clock, so a player that hangs cannot
  // block the test.
  while (!player.IsFinished() && !player.HasFailed() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    // Zero removes the limit. The call repeats on each later tick, which changes nothing more.
    if (c.liftLimitAfterMs >= 0 && player.PositionMs() > c.liftLimitAfterMs) server.SetBandwidthLimit(0);
    // Ten ticks of 0.1 for each second of the time-out plus one: a time-out of 5 gives 60 ticks,
    // or 6 seconds, without waiting that long.
    if (c.outlastsTimeout && player.IsBuffering()) {
      // The stall goes on past the time-out on the player's clock.
      for (int i = 0; i < 10 * (player.stallTimeoutSeconds + 1); ++i) tick(0.1, false);
      continue;
    }
    tick(1.0 / 60, true);
  }
  for (int i = 0; i < 10; ++i) tick(1.0 / 60, false);  // nothing further is raised afterwards
  // Read after the last ticks, so it is the rendition playback ended on, not the one it began
  // with.
  seen.rendition = player.info().rendition;
  return seen;
}

// The video controller on the scene's media player, the clock following real time.
Outcome PlayOnController(const NetworkCase& c, TestHttpServer& server) {
  testing_support::EngineHarness harness;
  auto* probe = &harness.scene().CreateObject("net").AddComponent<KestrionCommons::Utils::InternetController>();
  // A short interval between probes keeps the wait for the online state brief.
  probe->CheckTime = 0.1f;
  probe->ProbeUrl = server.Url("/probe");
  // The player sits on an object of its own and is not handed to the controller here.
  auto* screen = &harness.scene().CreateObject("Screen").AddComponent<engine::MediaPlayer>();
  auto* controller = &harness.scene().CreateObject("Player").AddComponent<VideoController>();
  Outcome seen;
  // The listeners are added before playback starts, so no early event is missed.
  controller->ErrorEvent.AddListener([&](std::string) { ++seen.errors; });
  controller->FinishEvent.AddListener([&] { ++seen.finishes; });
  screen->Events().AddListener([&](engine::MediaPlayer& p, engine::MediaPlayerEvent type, engine::MediaErrorCode) {
    if (type == engine::MediaPlayerEvent::StartedBuffering) ++seen.bufferingStarts;
    if (type != engine::MediaPlayerEvent::FinishedBuffering) return;
    const auto& core = p.core();
    const bool readToEnd = core.PositionMs() + core.BufferedAheadMs() >= core.DurationMs() - 100;
    // The same threshold rule as for the bare player. Asking for IsPlaying leaves out buffering
    // that ended without playback going on.
    if (core.BufferedAheadMs() < core.resumeBufferMs && !readToEnd && core.IsPlaying()) seen.resumedBelowThreshold = true;
  });
  EXPECT_TRUE(harness.RunUntil([&] { return probe->IsOnline(); }));
  // The query must not keep the server from finding the scripted path, and its token must not turn
  // up in the log, which is checked at the end.
  controller->PlayUrl(server.Url(std::string(c.path) + "?alt=media&token=t"), false, false, false, "", "");
  const auto done = [&] { return seen.errors + seen.finishes > 0; };
  harness.RunUntil([&] {
    if (c.liftLimitAfterMs >= 0 && controller->GetProgress() > c.liftLimitAfterMs) server.SetBandwidthLimit(0);
    // Runs many frames inside a single check of the condition: 10 * (time-out + 1) steps of 0.1
    // carry the scene's clock one second past the time-out.
    if (c.outlastsTimeout && screen->IsBuffering()) harness.Step(static_cast<int>(10 * (screen->core().stallTimeoutSeconds + 1)), 0.1);
    return done();
  }, 30);
  harness.Step(10);  // nothing further is raised afterwards
  seen.rendition = screen->core().info().rendition;
  EXPECT_FALSE(harness.Log().Contains("token=t"));
  return seen;
}

TEST(NetworkCasesTest, ThePlayerAndTheControllerEndEachCaseAsTheNetworkDecides) {
  for (const NetworkCase& c : Cases()) {
    for (const bool controller : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (controller ? ", video controller" : ", media player"));
      // A fresh server for each run, so the recorded requests belong to this case and this player
      // alone.
      TestHttpServer server;
      server.Script("/probe", ScriptedReply::Text(200, "ok"));
      c.script(server);
      // Set before anything is opened, so even the playlist and the first segment come over the
      // slow link.
      server.SetBandwidthLimit(c.bandwidth);
      const Outcome seen = controller ? PlayOnController(c, server) : PlayOnPlayer(c, server);
      Check(c, seen);
      CheckServer(c, server);
    }
  }
}

// Stops a video in the middle of its download, then checks that the connection is gone, that
// nothing moves or is requested while stopped, and that playing again continues from the same
// place.
TEST(NetworkCasesTest, StopLetsGoOfTheConnectionAndKeepsThePosition) {
  TestHttpServer server;
  server.Script("/probe", ScriptedReply::Text(200, "ok"));
  server.Script("/slow.mp4", [](const RecordedRequest&) { return ScriptedReply::Ranged(Pattern()); });
  // Slow enough that the body is still coming when the video stops.
  server.SetBandwidthLimit(Pattern().size() / 3);
  testing_support::EngineHarness harness;
  auto* probe = &harness.scene().CreateObject("net").AddComponent<KestrionCommons::Utils::InternetController>();
  probe->CheckTime = 0.1f;
  probe->ProbeUrl = server.Url("/probe");
  auto* screen = &harness.scene().CreateObject("Screen").AddComponent<engine::MediaPlayer>();
  auto* controller = &harness.scene().CreateObject("Player").AddComponent<VideoController>();
  ASSERT_TRUE(harness.RunUntil([&] { return probe->IsOnline(); }));
  controller->PlayUrl(server.Url("/slow.mp4"), false, false, false, "", "");
  // Waits until playback is well under way, so that the kept position differs clearly from the
  // start.
  ASSERT_TRUE(harness.RunUntil([&] { return controller->GetProgress() > 300; }));
  // The connectivity probe goes on asking; only the video's requests count here.
  const auto videoRequests = [&] {
    std::vector<RecordedRequest> video;
    for (const auto& r : server.Requests()) {
      if (r.path == "/slow.mp4") video.push_back(r);
    }
    return video;
  };
  // Counted before the stop: any request beyond this number was made afterwards.
  const auto requests = videoRequests().size();
  controller->Stop();
  harness.Step();
  // Read one frame after the stop, as the value all later positions are compared with.
  const float kept = controller->GetProgress();
  EXPECT_FALSE(screen->core().HoldsStream());
  EXPECT_TRUE(server.WaitUntilIdle()) << "no connection left behind";
  // Thirty idle frames in which a stream that was still running would move the position or send
  // another request.
  harness.Step(30);
  EXPECT_EQ(controller->GetProgress(), kept);
  EXPECT_EQ(videoRequests().size(), requests);

  // Playing again reopens the stream where it stood and plays it to its end.
  bool finished = false;
  controller->FinishEvent.AddListener([&] { finished = true; });
  controller->Play();
  ASSERT_TRUE(harness.RunUntil([&] { return controller->GetProgress() > kept; }));
  // Checked in the first frame past the kept position: with 400 kept it must lie below 1400, so a
  // jump forward would fail.
  EXPECT_LT(controller->GetProgress(), kept + 1000);
  const auto all = videoRequests();
  ASSERT_GT(all.size(), requests);
  // Looks only at requests made after the stop, since earlier ones could carry a Range as well.
  // The header shows that the stream was taken up partway and not simply loaded again from the
  // beginning.
  EXPECT_TRUE(std::any_of(all.begin() + static_cast<long>(requests), all.end(),
                          [](const RecordedRequest& r) { return r.Header("Range").has_value(); }));
  ASSERT_TRUE(harness.RunUntil([&] { return finished; }));
}

}  // namespace
