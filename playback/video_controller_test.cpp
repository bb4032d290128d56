/*
 * Runs the video controller against a real media player, file store and connectivity probe, with a
 * local server in place of the network. SetUp scripts the server, builds the scene and waits until
 * the probe is online; listeners then record events, buffering checks and progress for the tests
 * to compare. A test usually starts a play, lets RunUntil drive frames until a position or event
 * is reached, and checks the order or number of what was recorded. Counts of server requests show
 * which source was used.
 */
#include "playback/video_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "foundation/content_downloader.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using KestrionCommons::Utils::ContentDownloader;
using KestrionCommons::Utils::FileController;
using KestrionCommons::Utils::InternetController;
using testing_support::ScriptedReply;

const fs::path kMedia = ORVO_TEST_MEDIA_DIR;

// Binary mode keeps the bytes of the videos unchanged on platforms that translate line ends.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// A scene as the front ends have it: file store, connectivity probe, media player and the video
// controller, with the media served by a local server. Storage URLs carry a token in their query.
class VideoControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Script("/probe", ScriptedReply::Text(200, "ok"));
    server.Script("/v/pattern.mp4", ScriptedReply::Text(200, ReadAll(kMedia / "pattern.mp4")));
    server.Script("/v/stereo.mp4", ScriptedReply::Text(200, ReadAll(kMedia / "stereo_tb.mp4")));
    server.Script("/v/broken.mp4", ScriptedReply::Text(200, ReadAll(kMedia / "not_video.mp4")));
    server.Script("/v/subs.srt", ScriptedReply::Text(200, ReadAll(kMedia / "subs.srt")));
    // The playlist and its segments are served side by side under their own file names, so names
    // in the playlist that are relative to it can be found.
    for (const auto& entry : fs::directory_iterator(kMedia / "hls")) {
      server.Script("/hls/" + entry.path().filename().string(), ScriptedReply::Text(200, ReadAll(entry.path())));
    }
    auto& store = harness.scene().CreateObject("store");
    store.AddComponent<ContentDownloader>();
    files = &store.AddComponent<FileController>();
    auto& net = harness.scene().CreateObject("net");
    probe = &net.AddComponent<InternetController>();
    // A short interval lets the probe notice quickly when GoOffline changes its address.
    probe->CheckTime = 0.1f;
    probe->ProbeUrl = server.Url("/probe");
    screen = &harness.scene().CreateObject("Screen").AddComponent<engine::MediaPlayer>();
    controller = &harness.scene().CreateObject("Player").AddComponent<VideoController>();
    // Start, finish and error share one list, so that a test can check their order as well as
    // their number.
    controller->OnPlayStart.AddListener([this] { events.push_back("start"); });
    controller->FinishEvent.AddListener([this] { events.push_back("finish"); });
    controller->ErrorEvent.AddListener([this](std::string m) { events.push_back("error:" + m); });
    controller->StartedBuffering.AddListener([this] { ++startedBuffering; });
    controller->EndedBuffering.AddListener([this] { ++endedBuffering; });
    controller->NotifyProgress.AddListener([this](float p) { progress.push_back(p); });
    probe->InternetNeededOnActivity.AddListener([this] { ++internetNeeded; });
    // Without this wait a play of a video that is not stored could find the probe still offline
    // and finish at once.
    ASSERT_TRUE(harness.RunUntil([this] { return probe->IsOnline(); }));
  }

  // Just the probe is cut off; the media server keeps running and counting, so a request made by
  // mistake while offline would still show up.
  void GoOffline() {
    probe->ProbeUrl = "http://127.0.0.1:1/";
    ASSERT_TRUE(harness.RunUntil([this] { return !probe->IsOnline(); }));
  }

  void Store(const std::string& url, const char* extension) {
    bool done = false;
    // Failure sets done as well, which ends the wait early; the index check below then tells the
    // two apart.
    files->GetFileFromUrl(url, [&] { done = true; }, [&](std::string) { done = true; }, extension, false);
    ASSERT_TRUE(harness.RunUntil([&] { return done; }));
    ASSERT_TRUE(files->HasFileInPrefs(url));
  }

  int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
  // Compares paths without their query, so a video's token plays no part in the count.
  size_t RequestsFor(const std::string& path) const {
    const auto all = server.Requests();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path == path; }));
  }
  bool RunUntil(std::function<bool()> done, double seconds = 10) { return harness.RunUntil(std::move(done), seconds); }

  // Declared before the addresses below, whose initialisers call it, and before the harness, so
  // that it is destroyed after the scene that uses it.
  testing_support::TestHttpServer server;
  // The tokens share the word "secret", so one search of the log shows whether a query was written
  // out.
  const std::string video = server.Url("/v/pattern.mp4?alt=media&token=secret1");
  const std::string stereo = server.Url("/v/stereo.mp4?alt=media&token=secret2");
  const std::string subs = server.Url("/v/subs.srt?alt=media&token=secret3");
  const std::string hls = server.Url("/hls/index.m3u8");

  testing_support::EngineHarness harness;
  FileController* files = nullptr;
  InternetController* probe = nullptr;
  engine::MediaPlayer* screen = nullptr;
  VideoController* controller = nullptr;
  std::vector<std::string> events;
  int startedBuffering = 0, endedBuffering = 0, internetNeeded = 0;
  std::vector<float> progress;
};

TEST_F(VideoControllerTest, AStoredVideoPlaysFromDiskOfflineToItsEndWithStoredSubtitles) {
  Store(video, ".mp4");
  Store(subs, ".srt");
  GoOffline();
  // Taken as a baseline; the comparison at the end shows that the stream was left alone although
  // its address was given.
  const auto hlsRequests = RequestsFor("/hls/index.m3u8");
  controller->PlayUrl(video, false, false, false, subs, hls);
  // No frame has run yet: the start event comes within PlayUrl itself.
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  EXPECT_TRUE(controller->IsPlaying);
  EXPECT_TRUE(harness.Log().Contains("Ready from disk:" + files->GetPathToFileFromUrl(video, ".mp4")));
  EXPECT_GE(internetNeeded, 1);  // the subtitles asked for the network
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() >= 600; }));
  EXPECT_EQ(controller->player.Get(), screen);
  ASSERT_TRUE(RunUntil([&] { return screen->SubtitleText() == "Second line\nand more"; }));
  ASSERT_TRUE(RunUntil([&] { return Count("finish") == 1; }));
  EXPECT_FALSE(controller->IsPlaying);
  EXPECT_EQ(RequestsFor("/hls/index.m3u8"), hlsRequests);
  // Further frames would reveal a second finish from a routine that had not ended.
  harness.Step(10);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_FALSE(harness.Log().Contains("secret"));
}

TEST_F(VideoControllerTest, AVideoNotStoredStreamsOnlineFromHlsElseFromItsUrl) {
  struct Case {
    std::string hlsUrl;
    std::string expectedPath;
    bool isSyncPlay;
  };
  // The last two cases differ in isSyncPlay alone, which PlayUrl ignores, so both must use the
  // video's own address.
  for (const auto& c : {Case{hls, "/hls/index.m3u8", false}, Case{"", "/v/pattern.mp4", true}, Case{"", "/v/pattern.mp4", false}}) {
    // Counted anew for each case, since earlier ones have already asked for the same paths.
    const auto before = RequestsFor(c.expectedPath);
    controller->PlayUrl(video, false, false, c.isSyncPlay, "", c.hlsUrl);
    // The logged address ends before the query, which keeps the token out of the log.
    EXPECT_TRUE(harness.Log().Contains("not in disk:" + server.Url("/v/pattern.mp4")));
    ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 300; })) << c.expectedPath;
    EXPECT_GT(RequestsFor(c.expectedPath), before) << c.expectedPath;
    // The length is about 3000 ms from either source, so the stream and the file hold the same
    // running time.
    EXPECT_NEAR(controller->GetTime(), 3000, 100);
  }
  EXPECT_FALSE(harness.Log().Contains("secret"));
}

TEST_F(VideoControllerTest, AVideoNotStoredOfflineFinishesAtOnceWithoutPlaying) {
  GoOffline();
  controller->PlayUrl(video, false, false, false, subs, hls);
  EXPECT_EQ(events, std::vector<std::string>{"finish"});
  EXPECT_FALSE(controller->IsPlaying);
  // Exactly one: PlayUrl asks for the network and returns before the subtitles could ask again.
  EXPECT_EQ(internetNeeded, 1);
  harness.Step(5);
  // The player is bound inside the routine, which was not started here.
  EXPECT_FALSE(controller->player);
  EXPECT_FALSE(screen->HasControl());
}

TEST_F(VideoControllerTest, AMissingStoredFileFallsBackToTheStreamOnlineAndFinishesOffline) {
  Store(video, ".mp4");
  // Deletes the file but leaves its index entry, so HasFileInPrefs still says yes while the path
  // comes back empty.
  fs::remove(files->GetPathToFileFromUrl(video, ".mp4"));
  ASSERT_TRUE(files->HasFileInPrefs(video));
  const auto before = RequestsFor("/hls/index.m3u8");
  controller->PlayUrl(video, false, false, false, "", hls);
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 300; }));
  EXPECT_GT(RequestsFor("/hls/index.m3u8"), before);

  GoOffline();
  // Drops the start of the first half. That play's routine is stopped by the next PlayUrl, so the
  // list can hold nothing but the new finish.
  events.clear();
  controller->PlayUrl(video, false, false, false, "", hls);
  EXPECT_EQ(events, std::vector<std::string>{"finish"});
}

TEST_F(VideoControllerTest, ASecondPlayReplacesTheFirstOnTheSamePlayer) {
  controller->PlayUrl(video, false, false, false, "", "");
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 300; }));
  controller->PlayUrl(stereo, false, true, false, "", "");
  EXPECT_EQ(Count("start"), 2);
  // The width of 128 tells the second video from the first, which may still be on the player for
  // some frames.
  ASSERT_TRUE(RunUntil([&] { return screen->IsPlaying() && screen->core().info().width == 128; }));
  EXPECT_EQ(controller->player.Get(), screen);
  EXPECT_EQ(screen->core().info().height, 128);
  auto picture = screen->CurrentTexture();
  ASSERT_NE(picture, nullptr);
  // Top-bottom packing gives each eye half the height: 128 / 2 = 64, where the right eye's part
  // begins.
  EXPECT_EQ(screen->EyeRect(*picture, engine::Eye::Right).y, 64);
  EXPECT_TRUE(harness.Log().Contains("True is stereo"));
  EXPECT_TRUE(harness.Log().Contains("TopBottom Stereopacking"));
  // Only the second routine is left to see an end.
  ASSERT_TRUE(RunUntil([&] { return Count("finish") == 1; }));
  // A second of frames after the end: a routine still watching the player would have seen it.
  harness.AdvanceTime(1.0);
  EXPECT_EQ(Count("finish"), 1);
}

TEST_F(VideoControllerTest, BufferingChecksFollowTheStalledStream) {
  const std::string body = ReadAll(kMedia / "pattern.mp4");
  // A third of the size plus one byte rounds up, so the body goes out in three parts and not four:
  // 10 bytes would go as 4, 4 and 2. The pauses between them starve the player in mid-play.
  server.Script("/v/slow.mp4", ScriptedReply::Chunked(body, body.size() / 3 + 1, std::chrono::milliseconds(1500)));
  controller->PlayUrl(server.Url("/v/slow.mp4"), false, false, false, "", "");
  // The first check comes before the position could move.
  ASSERT_TRUE(RunUntil([&] { return startedBuffering + endedBuffering > 0; }));
  // Position and lastFrameTime are both 0 at the first check, which counts as standing still.
  EXPECT_EQ(startedBuffering, 1);
  ASSERT_TRUE(RunUntil([&] { return endedBuffering > 0; }));
  // Then the stream stalls: the position stands still and the checks say so, then it moves again.
  const int startedBeforeStall = startedBuffering;
  // A count above the earlier one is needed, because the checks before playback began have already
  // raised it.
  ASSERT_TRUE(RunUntil([&] { return startedBuffering > startedBeforeStall; }));
  const int endedInStall = endedBuffering;
  ASSERT_TRUE(RunUntil([&] { return endedBuffering > endedInStall; }));
  // Given more than the usual 10 seconds, since the pauses between the parts add to the running
  // time.
  ASSERT_TRUE(RunUntil([&] { return Count("finish") == 1; }, 15));
}

TEST_F(VideoControllerTest, PauseHoldsAndSilencesTheChecksSeekMovesAndPlayResumes) {
  controller->PlayUrl(video, false, false, false, "", "");
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 300; }));
  controller->Pause();
  EXPECT_FALSE(controller->IsPlaying);
  // Read right after Pause and compared after the wait, so that any drift while paused would show.
  const float held = controller->GetProgress();
  const auto checks = startedBuffering + endedBuffering;
  const auto progressed = progress.size();
  // Paused for three seconds of the engine's clock: every check and progress report had its turn.
  harness.AdvanceTime(3.0);
  EXPECT_EQ(controller->GetProgress(), held);
  EXPECT_EQ(startedBuffering + endedBuffering, checks);
  EXPECT_EQ(progress.size(), progressed);

  // Seeks while paused; one step is enough for the new position to be read, and playback need not
  // resume first.
  controller->SetFrame(2000);
  harness.Step();
  EXPECT_EQ(controller->GetProgress(), 2000);
  controller->Play();
  EXPECT_TRUE(controller->IsPlaying);
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 2200; }));
  EXPECT_GT(progress.size(), progressed);
  // Progress is a percentage: 2000 of about 3000 ms is 66.7, so reports after the seek lie above
  // 66.
  EXPECT_GT(progress.back(), 66);
  EXPECT_LE(progress.back(), 100);
  controller->Stop();
  EXPECT_FALSE(controller->IsPlaying);
  // Stop leaves the media open, so the player can still be controlled.
  EXPECT_TRUE(screen->HasControl());
}

TEST_F(VideoControllerTest, ALoopingVideoNeverFinishes) {
  controller->PlayUrl(video, true, false, false, "", "");
  float highest = 0;
  ASSERT_TRUE(RunUntil([&] {
    highest = std::max(highest, controller->GetProgress());
    // Having passed 2500 ms and then standing between 200 and 1000 proves a second round: the
    // position has wrapped and is moving again, not merely reset to 0.
    return highest > 2500 && controller->GetProgress() < 1000 && controller->GetProgress() > 200;
  }));
  EXPECT_EQ(Count("finish"), 0);
  EXPECT_TRUE(controller->IsPlaying);
}

TEST_F(VideoControllerTest, ALoadFailureStopsAndRaisesErrorEventOnce) {
  // Two good plays come first on the same player. Were a listener added at every play, the failure
  // below would be reported three times.
  controller->PlayUrl(video, false, false, false, "", "");
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 100; }));
  controller->PlayUrl(stereo, false, false, false, "", "");
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 100; }));
  controller->PlayUrl(server.Url("/v/broken.mp4"), false, false, false, "", "");
  ASSERT_TRUE(RunUntil([&] { return Count("error:") > 0; }));
  // A second of frames after the failure: a second report would have come in it.
  harness.AdvanceTime(1.0);
  EXPECT_EQ(Count("error:"), 1);
  EXPECT_FALSE(controller->IsPlaying);
  EXPECT_TRUE(harness.Log().Contains("<B> VIDEO ERROR </B> = "));
}

TEST_F(VideoControllerTest, OnlineSubtitlesAreFetchedAfreshOnEveryPlay) {
  Store(subs, ".srt");
  // The stored copy keeps the old text while the server now gives a new one, so the text on screen
  // tells which was used.
  server.Script("/v/subs.srt", ScriptedReply::Text(200, "1\n00:00:00,000 --> 00:00:05,000\nNewer text\n"));
  const auto downloaded = [&] {
    const auto& lines = harness.Log().Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
      // The address is logged without its query, hence the bare path here.
      return l.text == "subs downloaded " + server.Url("/v/subs.srt");
    });
  };
  for (int play = 1; play <= 2; ++play) {
    const auto before = RequestsFor("/v/subs.srt");
    controller->PlayUrl(video, false, false, false, subs, "");
    // The log keeps the lines of earlier plays, so the number to wait for grows with the loop.
    ASSERT_TRUE(RunUntil([&] { return downloaded() == play; }));
    // Exactly one request for a play, although a stored copy exists from the start.
    EXPECT_EQ(RequestsFor("/v/subs.srt"), before + 1);
    ASSERT_TRUE(RunUntil([&] { return screen->SubtitleText() == "Newer text"; }));
  }
  // A video without subtitles turns them off; a failed download leaves the video playing without.
  controller->PlayUrl(video, false, false, false, "", "");
  harness.Step();
  EXPECT_EQ(screen->SubtitleText(), "");
  // No reply is scripted for this path, so the download fails.
  controller->PlayUrl(video, false, false, false, server.Url("/v/absent.srt"), "");
  ASSERT_TRUE(RunUntil([&] { return harness.Log().Contains("error subs download "); }));
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 300; }));
  EXPECT_EQ(screen->SubtitleText(), "");
  // A subtitle failure is only logged; ErrorEvent is kept for the video itself.
  EXPECT_EQ(Count("error:"), 0);
}

TEST_F(VideoControllerTest, SubtitlesThatArriveAfterTheNextPlayStartedStayOff) {
  auto slow = ScriptedReply::Text(200, ReadAll(kMedia / "subs.srt"));
  // The delay leaves time for a second play to start while the first one's subtitles are still on
  // their way.
  slow.delay = std::chrono::milliseconds(300);
  server.Script("/v/slow.srt", slow);
  const std::string slowSubs = server.Url("/v/slow.srt?token=s");
  // An empty request must outdate the earlier download just as a real one does, since
  // PlaySubtitles counts both.
  for (const std::string& next : {std::string(), subs}) {
    SCOPED_TRACE(next.empty() ? "next video without subtitles" : "next video with other subtitles");
    if (!next.empty()) server.Script("/v/subs.srt", slow);  // arrives after the slow one
    controller->PlayUrl(video, false, false, false, slowSubs, "");
    // Follows with no frame between, so the first play's subtitle request is now outdated.
    controller->PlayUrl(stereo, false, false, false, next, "");
    ASSERT_TRUE(RunUntil([&] { return harness.Log().Contains("subs downloaded " + engine::Log::Url(slowSubs)); }));
    harness.Step();
    EXPECT_EQ(screen->SubtitleText(), "");
    if (next.empty()) continue;
    ASSERT_TRUE(RunUntil([&] { return harness.Log().Contains("subs downloaded " + engine::Log::Url(next)); }));
    // Moves the position into the first cue, so the check does not depend on how long the
    // downloads took.
    controller->SetFrame(500);
    ASSERT_TRUE(RunUntil([&] { return screen->SubtitleText() == "First line"; }));
  }
}

TEST_F(VideoControllerTest, OfflineWithoutAStoredSubtitleCopyThereAreNone) {
  Store(video, ".mp4");
  GoOffline();
  controller->PlayUrl(video, false, false, false, subs, "");
  // The video itself is stored and must play on; missing subtitles neither stop it nor raise an
  // event.
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 600; }));
  EXPECT_EQ(screen->SubtitleText(), "");
  EXPECT_GE(internetNeeded, 1);
}

TEST_F(VideoControllerTest, WithoutAMediaPlayerThePlayEndsWithAnError) {
  // Removed before the first play, so the search for a player in the scene finds none.
  engine::DestroyImmediate(screen->sceneObject());
  controller->PlayUrl(video, false, false, false, "", "");
  EXPECT_TRUE(harness.Log().Contains("cant init with null player"));
  // Both events come within PlayUrl, without a frame: the routine ends before its first wait.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "error:"}));
  EXPECT_FALSE(controller->IsPlaying);
  EXPECT_FALSE(controller->Routine.IsRunning());
}

TEST_F(VideoControllerTest, WithoutABoundPlayerControlsDoNothingAndQueriesAnswerZero) {
  // The scene has a media player, but the controller binds it during a play, so here it still
  // holds none.
  controller->SetVolume(0);
  controller->SetFrame(1000);
  controller->Pause();
  controller->Stop();
  EXPECT_FALSE(controller->IsPlaying);
  controller->Play();
  // Play sets the flag even with no player to start; Pause and Stop return before they change it.
  EXPECT_TRUE(controller->IsPlaying);
  EXPECT_FALSE(controller->IsMuted());
  EXPECT_EQ(controller->GetProgress(), 0);
  EXPECT_EQ(controller->GetTime(), 0);
  EXPECT_EQ(controller->GetPercentageProgress(), 0);
  EXPECT_TRUE(harness.Log().Contains("Video time is 0! "));
  EXPECT_FALSE(screen->HasControl());
}

TEST_F(VideoControllerTest, AnEmptyUrlIsRefusedAndTheCurrentVideoGoesOn) {
  controller->PlayUrl(video, false, false, false, "", "");
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > 300; }));
  events.clear();
  // The stream address is given on purpose: it does not stand in for an empty url.
  controller->PlayUrl("", false, false, false, "", hls);
  EXPECT_TRUE(harness.Log().Contains("CANT PLAY NULL VIDEO"));
  EXPECT_TRUE(events.empty());
  const float at = controller->GetProgress();
  // Moving on by 200 ms shows that the first video still plays, not just that its position was
  // kept.
  ASSERT_TRUE(RunUntil([&] { return controller->GetProgress() > at + 200; }));
  EXPECT_TRUE(controller->IsPlaying);
}

TEST_F(VideoControllerTest, VolumeIsAGainAndTheMuteFlagIsThePlayers) {
  controller->PlayUrl(video, false, false, false, "", "");
  ASSERT_TRUE(RunUntil([&] { return screen->IsPlaying(); }));
  controller->SetVolume(0);
  EXPECT_EQ(screen->Volume(), 0);
  // A gain of 0 is silent but is not the mute flag, which the player keeps apart from its volume.
  EXPECT_FALSE(controller->IsMuted());
  screen->SetMuted(true);
  EXPECT_TRUE(controller->IsMuted());
  controller->PlayUrl(video, false, false, false, "", "");
  // Read without a frame between: the player still has control from the first video, so
  // SetVolume(1) in PlayUrl takes effect at once.
  EXPECT_EQ(screen->Volume(), 1);  // every play starts at full volume
}

TEST_F(VideoControllerTest, ASecondControllerInTheSceneDestroysItself) {
  EXPECT_EQ(VideoController::Instance(), controller);
  auto& extra = harness.scene().CreateObject("Other player");
  extra.AddComponent<VideoController>();
  // The removal is checked after a frame has run.
  harness.Step();
  EXPECT_TRUE(harness.Log().Contains("Error: attemp to create another instance of " + controller->ToString()));
  EXPECT_EQ(VideoController::Instance(), controller);
  // The four are store, net, Screen and Player: the extra controller's whole object is gone, not
  // just its component.
  EXPECT_EQ(harness.scene().GetRootObjects().size(), 4u);
}

}  // namespace
