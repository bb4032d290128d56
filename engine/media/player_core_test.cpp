/*
 * Drives the player through whole playbacks of small media files and checks position, events,
 * pictures and sound. A Driver stands in for the frame loop: it advances a clock of its own, ticks
 * the player and collects the events, while the decoders work in real time. Tests therefore wait
 * for a state with TickUntil and compare with tolerances where decoding speed plays a part.
 * Network cases use a scripted local server that can answer slowly, stop midway or never answer.
 */
#include "engine/media/player_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "testing/test_http_server.h"

namespace engine {
namespace {

const std::filesystem::path kMedia = ORVO_TEST_MEDIA_DIR;

std::string Media(const char* name) { return (kMedia / name).string(); }

// Binary mode keeps the bytes as they are, since the server has to send the media unchanged.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Ticks a player at 60 frames a second of its own clock. The clock runs `speed` times faster than
// real time, so the decoder threads keep up with it on a loaded machine.
class Driver {
 public:
  // At speed 4, a tick moves the clock by 16.7 ms but sleeps only about 4.2 ms. A higher speed
  // shortens a test and leaves the decoder less time per frame.
  explicit Driver(MediaPlayerCore& player, double speed = 4) : player_(player), speed_(speed) {}

  // Events are taken after each tick, so the list keeps their order across the whole test,
  // including a second Open.
  void Tick() {
    now_ += 1.0 / 60;
    player_.Tick(now_);
    for (const auto& event : player_.TakeEvents()) events.push_back(event);
    std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 / speed_));
  }
  // The condition is tested before ticking, so one that already holds costs no tick. False means
  // the limit, in seconds of the player's clock and not of real time, has passed.
  bool TickUntil(const std::function<bool()>& done, double clockSecondsLimit = 20) {
    const double end = now_ + clockSecondsLimit;
    while (!done()) {
      if (now_ > end) return false;
      Tick();
    }
    return true;
  }
  // One tick after a long frame (a slow first draw, a hiccup).
  void TickAfter(double clockSeconds) {
    // Tick adds its own 1/60 s, so the clock moves by exactly clockSeconds in all.
    now_ += clockSeconds - 1.0 / 60;
    Tick();
  }
  void TickFor(double clockSeconds) {
    const double end = now_ + clockSeconds;
    while (now_ < end) Tick();
  }
  // Counts from the creation of the driver, not since the last check.
  int Count(MediaPlayerEvent type) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const MediaEvent& e) { return e.type == type; }));
  }
  double now() const { return now_; }

  std::vector<MediaEvent> events;

 private:
  MediaPlayerCore& player_;
  double speed_;
  // Starts away from zero, as the player may rely only on differences between ticks.
  double now_ = 100;
};

std::vector<MediaPlayerEvent> Types(const std::vector<MediaEvent>& events) {
  std::vector<MediaPlayerEvent> types;
  for (const auto& e : events) types.push_back(e.type);
  return types;
}

TEST(MediaPlayerCoreTest, PlaysAFileFromStartToEndOnTheClock) {
  MediaPlayerCore player;
  Driver driver(player);
  EXPECT_EQ(player.DurationMs(), 0);
  player.Open(Media("pattern.mp4"), true);
  EXPECT_TRUE(player.HasMedia());
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsPlaying(); }));
  EXPECT_NEAR(player.DurationMs(), 3000, 50);
  EXPECT_EQ(player.info().width, 256);
  EXPECT_EQ(player.info().height, 128);
  ASSERT_NE(player.Picture(), nullptr);
  EXPECT_EQ(player.Picture()->width(), 256);

  const double startPosition = player.PositionMs();
  const double startClock = driver.now();
  driver.TickFor(1);
  // The position follows the clock unless the decoder fell behind (then it only stands still).
  EXPECT_GT(player.PositionMs(), startPosition + 500);
  // The upper bound is strict because the position may fall behind the clock but never run ahead
  // of it; the extra 1 ms covers rounding.
  EXPECT_LE(player.PositionMs(), startPosition + (driver.now() - startClock) * 1000 + 1);

  ASSERT_TRUE(driver.TickUntil([&] { return player.IsFinished(); }));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_NEAR(player.PositionMs(), 3000, 50);
  EXPECT_EQ(driver.Count(MediaPlayerEvent::FinishedPlaying), 1);
  const auto types = Types(driver.events);
  const std::vector<MediaPlayerEvent> opening = {MediaPlayerEvent::MetaDataReady, MediaPlayerEvent::ReadyToPlay,
                                                 MediaPlayerEvent::FirstFrameReady, MediaPlayerEvent::Started};
  ASSERT_GE(types.size(), opening.size());
  // Only the first four are compared, as buffering events may come later on a slow machine.
  EXPECT_EQ(std::vector(types.begin(), types.begin() + 4), opening);
  EXPECT_EQ(types.back(), MediaPlayerEvent::FinishedPlaying);
  // Three seconds at 30 pictures a second make about 90, so a third may be dropped on a loaded
  // machine.
  EXPECT_GT(player.presentedFrames(), 60);

  // Play after the end starts again from the beginning.
  player.Play();
  driver.TickFor(0.2);
  EXPECT_TRUE(player.IsPlaying());
  // The position had been held near 3000, so a value below 1000 shows a real restart.
  EXPECT_LT(player.PositionMs(), 1000);
}

TEST(MediaPlayerCoreTest, PauseAndStopKeepThePositionAndPlayResumes) {
  MediaPlayerCore player;
  Driver driver(player);
  player.Open(Media("pattern.mp4"), false);
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsReady(); }));
  // Without autoPlay, half a second of ticks must leave the ready player at 0.
  driver.TickFor(0.5);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.IsPaused());
  EXPECT_EQ(player.PositionMs(), 0);

  player.Play();
  driver.TickFor(0.5);
  // For a local file both calls should behave alike, since only a network stream is released by
  // Stop.
  for (auto hold : {&MediaPlayerCore::Pause, &MediaPlayerCore::Stop}) {
    (player.*hold)();
    const double held = player.PositionMs();
    EXPECT_GT(held, 0);
    driver.TickFor(0.5);
    EXPECT_EQ(player.PositionMs(), held);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.HasMedia());
    player.Play();
    driver.TickFor(0.3);
    EXPECT_GT(player.PositionMs(), held);
    // Only the 0.3 s after Play may count. Had the 0.5 s of holding been added, the position would
    // be about 800 ms further on.
    EXPECT_LT(player.PositionMs(), held + 400);
  }
}

// The frame that first shows the picture of the opening or of a seek may be slow (its textures are
// made then): the position does not count it, so no picture is dropped. A slow frame later does count.
TEST(MediaPlayerCoreTest, TheFrameThatFirstShowsAPictureIsNotCounted) {
  MediaPlayerCore player;
  Driver driver(player);
  player.Open(Media("pattern.mp4"), true);
  // Returns right after the tick that settled the opening. The long frame below has to be the very
  // next tick, as only that one is left uncounted.
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsPlaying(); }));
  const struct {
    const char* what;
    double seekTo;  // < 0: the opening
  } cases[] = {{"the opening", -1}, {"a seek", 1000}};
  for (const auto& c : cases) {
    if (c.seekTo >= 0) {
      player.Seek(c.seekTo);
      ASSERT_TRUE(driver.TickUntil([&] { return !player.IsSeeking(); })) << c.what;
    }
    const double settled = player.PositionMs();
    const int64_t dropped = player.droppedFrames();
    // The clock jumps by 300 ms, yet the position must stay exactly where it settled.
    driver.TickAfter(0.3);
    EXPECT_EQ(player.PositionMs(), settled) << c.what;
    EXPECT_EQ(player.droppedFrames(), dropped) << c.what;
    // Shows that only one frame was left out and that the position moves again afterwards.
    driver.TickFor(0.1);
    EXPECT_GT(player.PositionMs(), settled) << c.what;
    EXPECT_EQ(player.droppedFrames(), dropped) << c.what;
  }
  // Once it plays, a frame of 0.3 s passes several of the pictures, 30 a second, that were read ahead.
  const int64_t dropped = player.droppedFrames();
  const double before = player.PositionMs();
  driver.TickAfter(0.3);
  EXPECT_GT(player.PositionMs(), before + 100);
  // At 30 pictures a second, 0.3 s spans about nine, of which one is shown. The bound asks for
  // just two drops, as fewer may have been read ahead.
  EXPECT_GT(player.droppedFrames(), dropped + 1);
}

TEST(MediaPlayerCoreTest, SeekShowsThePictureAtTheTargetEvenWhenPaused) {
  MediaPlayerCore player;
  Driver driver(player);
  player.Open(Media("pattern.mp4"), true);
  ASSERT_TRUE(driver.TickUntil([&] { return player.PositionMs() >= 1500; }));
  player.Pause();
  // Holding the shared pointer keeps this texture alive after the player has moved on to other
  // pictures.
  const auto atPlayed = player.Picture();
  const double played = player.PositionMs();
  ASSERT_NE(atPlayed, nullptr);

  player.Seek(200);
  // The position is the target as soon as Seek returns, before any tick.
  EXPECT_EQ(player.PositionMs(), 200);
  ASSERT_TRUE(driver.TickUntil([&] { return !player.IsSeeking(); }));
  EXPECT_EQ(driver.Count(MediaPlayerEvent::StartedSeeking), 1);
  EXPECT_EQ(driver.Count(MediaPlayerEvent::FinishedSeeking), 1);
  // Pixels are compared instead of pointers, because a seek yields a new texture even for the same
  // picture.
  EXPECT_NE(player.Picture()->pixels(), atPlayed->pixels());

  // Back to where playing had got to: the same picture, decoded afresh from a keyframe.
  player.Seek(played);
  ASSERT_TRUE(driver.TickUntil([&] { return !player.IsSeeking(); }));
  EXPECT_EQ(player.Picture()->pixels(), atPlayed->pixels());
  EXPECT_FALSE(player.IsPlaying());

  // Out of range positions are held to the media.
  player.Seek(-50);
  EXPECT_EQ(player.PositionMs(), 0);
  // Asked for before the previous seek has settled, so this also covers one seek overtaking
  // another.
  player.Seek(1e9);
  EXPECT_NEAR(player.PositionMs(), 3000, 50);
  player.Play();
  // Two seconds of clock are enough because the position is already at the end. Playing from the
  // start would take three.
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsFinished(); }, 2));
}

TEST(MediaPlayerCoreTest, ALoopingVideoStartsAgainAndNeverFinishes) {
  MediaPlayerCore player;
  player.loop = true;
  Driver driver(player, 6);
  player.Open(Media("pattern.mp4"), true);
  double highest = 0;
  bool wrapped = false;
  ASSERT_TRUE(driver.TickUntil([&] {
    highest = std::max(highest, player.PositionMs());
    // A wrap is a position below 1000 after one above 2500, so the low values of the first pass do
    // not count.
    wrapped = wrapped || (highest > 2500 && player.PositionMs() < 1000);
    // Waiting for 500 after the wrap shows that the second pass really plays and is not stuck at
    // the start.
    return wrapped && player.PositionMs() > 500;
  }));
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_FALSE(player.IsFinished());
  EXPECT_EQ(driver.Count(MediaPlayerEvent::FinishedPlaying), 0);
}

TEST(MediaPlayerCoreTest, TopBottomPicturesSplitIntoTwoEyes) {
  MediaPlayerCore player;
  Driver driver(player);
  player.Open(Media("stereo_tb.mp4"), false);
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsReady(); }));
  const auto picture = player.Picture();
  ASSERT_NE(picture, nullptr);
  const auto pixel = [&](const TextureRect& r) {  // the middle of the region
    const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);
    // Four bytes per pixel, row by row. For a region 128 wide and 64 high at the origin, the
    // middle is x 64, y 32, and the offset is (32 * 128 + 64) * 4 = 16640.
    const auto* p = picture->pixels().data() + (static_cast<size_t>(y) * picture->width() + x) * 4;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  const auto left = EyeRect(*picture, StereoPacking::TopBottom, Eye::Left);
  const auto right = EyeRect(*picture, StereoPacking::TopBottom, Eye::Right);
  EXPECT_EQ(left.height, 64);
  EXPECT_EQ(right.y, 64);
  const auto red = pixel(left), blue = pixel(right);
  // The limits are loose because lossy coding and colour conversion do not give back pure red and
  // blue.
  EXPECT_GT(red[0], 200);
  EXPECT_LT(red[2], 60);
  EXPECT_GT(blue[2], 200);
  EXPECT_LT(blue[0], 60);
  EXPECT_EQ(red[3], 255);
  // Without packing, both eyes see the whole picture, so even the right eye gets the full height.
  const auto whole = EyeRect(*picture, StereoPacking::None, Eye::Right);
  EXPECT_EQ(whole.height, 128);
}

TEST(MediaPlayerCoreTest, SoundReachesTheSinkWithTheVolumeApplied) {
  struct Case {
    float volume;
    bool muted;
    bool audible;
  };
  float fullPeak = 0;  // the tone's own level, from the first case
  // The case at full volume has to stay first, since the expected level of the others is computed
  // from its peak.
  for (const Case c : {Case{1, false, true}, Case{0.5f, false, true}, Case{0, false, false}, Case{1, true, false}}) {
    auto sink = std::make_shared<NullAudioSink>();
    MediaPlayerCore player(sink);
    Driver driver(player);
    player.SetVolume(c.volume);
    player.SetMuted(c.muted);
    player.Open(Media("audio.mp4"), true);
    ASSERT_TRUE(driver.TickUntil([&] { return player.PositionMs() >= 1000; }));
    EXPECT_EQ(sink->format().sampleRate, 48000);
    EXPECT_EQ(sink->format().channels, 2);
    // About as much sound as the position has moved.
    EXPECT_NEAR(static_cast<double>(sink->framesWritten()), player.PositionMs() * 48, 48 * 150) << c.volume;
    if (c.volume == 1 && !c.muted) fullPeak = sink->peak();
    if (c.audible) {
      EXPECT_GT(sink->peak(), 0.02f);
      EXPECT_NEAR(sink->peak(), fullPeak * c.volume, 0.01f);
    } else {
      // Exact, because samples multiplied by a gain of 0 are exactly zero.
      EXPECT_EQ(sink->peak(), 0);
    }
  }
  MediaPlayerCore player;
  // Volume is held between 0 and 1 even with no media open.
  player.SetVolume(7);
  EXPECT_EQ(player.Volume(), 1);
  player.SetVolume(-1);
  EXPECT_EQ(player.Volume(), 0);
}

TEST(MediaPlayerCoreTest, WhatCannotBeOpenedOrDecodedRaisesLoadFailedOnce) {
  testing_support::TestHttpServer server;
  // This file arrives complete and with status 200, so the failure has to come from its contents
  // and not from the transfer.
  server.Script("/not_video.mp4", testing_support::ScriptedReply::Text(200, ReadFile(kMedia / "not_video.mp4")));
  const std::vector<std::string> sources = {
      "", Media("missing.mp4"), Media("not_video.mp4"), kMedia.string(), server.Url("/absent.mp4?token=secret"),
      server.Url("/not_video.mp4"), "http://127.0.0.1:1/refused.mp4",
  };
  for (const auto& source : sources) {
    // Made anew for each source, so a message from an earlier one cannot satisfy the check.
    LogCapture log;
    MediaPlayerCore player;
    Driver driver(player, 20);
    player.Open(source, true);
    ASSERT_TRUE(driver.TickUntil([&] { return player.HasFailed(); }, 10)) << source;
    // Ticks on after the failure, so an Error raised on every tick would show in the count below.
    driver.TickFor(0.2);
    EXPECT_FALSE(player.IsReady());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Picture(), nullptr);
    ASSERT_EQ(driver.Count(MediaPlayerEvent::Error), 1) << source;
    EXPECT_EQ(driver.events.back().error, MediaErrorCode::LoadFailed);
    EXPECT_TRUE(log.Contains("Could not open video")) << source;
    // The address is logged, but what its query carries must not be.
    EXPECT_FALSE(log.Contains("secret"));
    // A failed player ignores both calls; only opening again would bring it back.
    player.Play();
    player.Seek(100);
    driver.TickFor(0.1);
    EXPECT_FALSE(player.IsPlaying());
  }
}

TEST(MediaPlayerCoreTest, ATruncatedFilePlaysWhatItHoldsAndFinishes) {
  LogCapture log;
  MediaPlayerCore player;
  Driver driver(player);
  player.Open(Media("truncated.mp4"), true);
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsFinished(); }));
  EXPECT_GT(player.PositionMs(), 300);
  // The duration is what the file declares, while the position stops where its data does. For this
  // local file that counts as a normal finish.
  EXPECT_LT(player.PositionMs(), player.DurationMs());
  EXPECT_EQ(driver.Count(MediaPlayerEvent::Error), 0);
}

TEST(MediaPlayerCoreTest, SubtitlesFollowThePosition) {
  MediaPlayerCore player;
  Driver driver(player);
  // Subtitles can be asked for before any media is open, and a missing file only returns false.
  EXPECT_FALSE(player.EnableSubtitles(Media("missing.srt")));
  player.Open(Media("pattern.mp4"), false);
  ASSERT_TRUE(player.EnableSubtitles(Media("subs.srt")));
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsReady(); }));
  const std::vector<std::pair<double, std::string>> cases = {
      {0, ""}, {500, "First line"}, {1200, ""}, {1700, "Second line\nand more"}, {2600, ""}};
  for (const auto& [ms, text] : cases) {
    player.Seek(ms);
    // One tick is enough: Seek moves the position at once, and the text is looked up even while
    // the picture is still on its way. The player is paused, so the position stays at ms.
    driver.Tick();
    EXPECT_EQ(player.SubtitleText(), text) << ms;
  }
  player.Seek(500);
  driver.Tick();
  player.DisableSubtitles();
  EXPECT_EQ(player.SubtitleText(), "");
  // Another tick at a position that has a subtitle must not bring the text back.
  driver.Tick();
  EXPECT_EQ(player.SubtitleText(), "");
}

TEST(MediaPlayerCoreTest, PlaysOverHttpAndHls) {
  testing_support::TestHttpServer server;
  server.Script("/pattern.mp4", testing_support::ScriptedReply::Text(200, ReadFile(kMedia / "pattern.mp4")));
  // Every file of the folder is served under its own name, so the relative entries of the playlist
  // lead to the segments.
  for (const auto& entry : std::filesystem::directory_iterator(kMedia / "hls")) {
    server.Script("/hls/" + entry.path().filename().string(),
                  testing_support::ScriptedReply::Text(200, ReadFile(entry.path())));
  }
  for (const char* path : {"/pattern.mp4", "/hls/index.m3u8"}) {
    MediaPlayerCore player;
    Driver driver(player, 8);
    player.Open(server.Url(path), true);
    // Stopping on failure as well ends a broken run at once instead of after the whole time limit.
    ASSERT_TRUE(driver.TickUntil([&] { return player.IsFinished() || player.HasFailed(); })) << path;
    EXPECT_TRUE(player.IsFinished()) << path;
    EXPECT_NEAR(player.PositionMs(), 3000, 100) << path;
  }
}

TEST(MediaPlayerCoreTest, AStalledStreamHoldsThePositionAndBuffers) {
  testing_support::TestHttpServer server;
  const std::string body = ReadFile(kMedia / "pattern.mp4");
  // The first third, then a pause of a second of real time per third.
  server.Script("/slow.mp4", testing_support::ScriptedReply::Chunked(body, body.size() / 3 + 1, std::chrono::milliseconds(1500)));
  MediaPlayerCore player;
  // Speed 1, because the server pauses in real time and a faster clock would stretch those pauses
  // for the player.
  Driver driver(player, 1);
  player.Open(server.Url("/slow.mp4"), true);
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsBuffering(); }, 10));
  const double held = player.PositionMs();
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 2500);
  // Shorter than the server's pause, so the position is checked while data is still missing.
  driver.TickFor(0.3);
  EXPECT_EQ(player.PositionMs(), held);
  // Buffering is not pausing: the player still counts as playing while its position stands.
  EXPECT_TRUE(player.IsPlaying());
  ASSERT_TRUE(driver.TickUntil([&] { return !player.IsBuffering(); }, 10));
  // Exactly one of each also shows that buffering does not flicker on and off with every picture
  // that arrives.
  EXPECT_EQ(driver.Count(MediaPlayerEvent::StartedBuffering), 1);
  EXPECT_EQ(driver.Count(MediaPlayerEvent::FinishedBuffering), 1);
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsFinished(); }, 15));
  EXPECT_NEAR(player.PositionMs(), 3000, 100);
}

TEST(MediaPlayerCoreTest, ClosingDoesNotWaitForAStreamThatNeverAnswers) {
  testing_support::TestHttpServer server;
  server.Script("/never.mp4", testing_support::ScriptedReply::Never());
  const std::string body = ReadFile(kMedia / "pattern.mp4");
  // Half the body gives the decoder something to read before the silence, while the other address
  // never gets that far.
  server.Script("/stalled.mp4", testing_support::ScriptedReply::StallAfter(body, body.size() / 2));
  size_t requests = 0;
  for (const char* path : {"/never.mp4", "/stalled.mp4"}) {
    MediaPlayerCore player;
    Driver driver(player, 8);
    player.Open(server.Url(path), true);
    // The server counts requests over both rounds, hence the running number. Waiting for it makes
    // sure that Close meets a transfer under way.
    ASSERT_TRUE(server.WaitForRequests(++requests));
    // One second of clock is well below the stall time-out, so the player has not given up by
    // itself when Close is called.
    driver.TickFor(1);
    const auto start = std::chrono::steady_clock::now();
    player.Close();
    // Waiting for the stream would last until the transfer's own timeouts (30 s and more); ten seconds leaves a
    // loaded machine room and still tells the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << path;
    EXPECT_FALSE(player.HasMedia());
  }
}

TEST(MediaPlayerCoreTest, OpeningAgainReplacesTheMedia) {
  MediaPlayerCore player;
  Driver driver(player);
  player.Open(Media("pattern.mp4"), true);
  ASSERT_TRUE(driver.TickUntil([&] { return player.PositionMs() > 500; }));
  // Opened while still playing and without a Close, so Open has to clean up by itself.
  player.Open(Media("stereo_tb.mp4"), true);
  // Checked before any tick: the old position and readiness must already be gone when Open
  // returns.
  EXPECT_EQ(player.PositionMs(), 0);
  EXPECT_FALSE(player.IsReady());
  ASSERT_TRUE(driver.TickUntil([&] { return player.IsPlaying(); }));
  EXPECT_EQ(player.info().height, 128);
  EXPECT_EQ(player.info().width, 128);
  // The one Closing comes from the second Open, as the explicit Close follows only below.
  EXPECT_EQ(driver.Count(MediaPlayerEvent::Closing), 1);
  player.Close();
  EXPECT_FALSE(player.HasMedia());
  EXPECT_EQ(player.DurationMs(), 0);
}

}  // namespace
}  // namespace engine
