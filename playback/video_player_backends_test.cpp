/*
 * Plays small media files through both back ends and checks what they report on the way, from
 * readiness to the end or an error. Make puts a player and its back end on one scene object and
 * keeps the player and the error messages for the tests to compare. Playback is awaited with
 * RunUntil on a condition, while the fixed ready delay is crossed with AdvanceTime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/audio_source.h"
#include "playback/video_player_backends.h"
#include "testing/engine_harness.h"

namespace {

namespace fs = std::filesystem;
const fs::path kMedia = ORVO_TEST_MEDIA_DIR;

class VideoBackends : public ::testing::Test {
 protected:
  template <class Backend, class Player>
  Backend& Make(const char* name) {
    engine::SceneObject& object = harness.scene().CreateObject(name);
    auto& player = object.AddComponent<Player>();
    players.push_back(&player);
    // Holds Awake back until Make returns, so that Player is already set when PackageVideoPlayer
    // subscribes to its errors.
    engine::CreationBatch batch;
    auto& backend = object.AddComponent<Backend>();
    // EngineVideoPlayer needs no assignment, since its Awake finds the player in the scene.
    if constexpr (std::is_same_v<Backend, PackageVideoPlayer>) backend.Player = engine::Ref<engine::MediaPlayer>(&player);
    backend.OnError.AddListener([this](const std::string& message) { errors.push_back(message); });
    return backend;
  }
  bool RunUntil(std::function<bool()> done) { return harness.RunUntil(std::move(done), 10); }

  testing_support::EngineHarness harness;
  std::vector<engine::MediaPlayer*> players;
  std::vector<std::string> errors;
};

TEST_F(VideoBackends, PackagePlayerIsReadyAfterItsDelayAndPlaysToTheEnd) {
  auto& backend = Make<PackageVideoPlayer, engine::MediaPlayer>("Package");
  EXPECT_FALSE(backend.IsInitialized());
  EXPECT_FLOAT_EQ(backend.GetPlaybackProgress(), 1) << "no duration yet";
  // 1.1 s falls short of the 1.2 s READY_DELAY; the further 0.2 s makes 1.3 s and passes it.
  harness.AdvanceTime(1.1);
  EXPECT_FALSE(backend.IsInitialized());
  harness.AdvanceTime(0.2);
  EXPECT_TRUE(backend.IsInitialized());

  backend.Prepare((kMedia / "tiny.mp4").string());
  // Prepare alone leads to playback here; the test makes no call to Play.
  ASSERT_TRUE(RunUntil([&] { return backend.IsPlaying(); }));
  EXPECT_TRUE(backend.IsPrepared());
  backend.SetVolume(0);
  EXPECT_TRUE(backend.IsMuted());
  ASSERT_TRUE(RunUntil([&] { return backend.IsVideoFinished(); }));
  EXPECT_FLOAT_EQ(backend.GetPlaybackProgress(), 1) << "the sound outlasts the container's duration a little";
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoBackends, PackagePlayerReportsTheErrorEventByName) {
  auto& backend = Make<PackageVideoPlayer, engine::MediaPlayer>("Package");
  backend.Prepare("");
  EXPECT_FALSE(players[0]->HasControl()) << "an empty address opens nothing";
  backend.Prepare((kMedia / "not_video.mp4").string());
  ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<std::string>{"ARG1:Error _)_ LoadFailed"});
}

TEST_F(VideoBackends, EnginePlayerCountsFramesToTheEnd) {
  auto& backend = Make<EngineVideoPlayer, engine::VideoPlayer>("Engine");
  EXPECT_TRUE(backend.IsInitialized());
  backend.SetSource((kMedia / "tiny.mp4").string());
  // The argument has no effect: the file opened is the one given to SetSource.
  backend.Prepare("ignored");
  ASSERT_TRUE(RunUntil([&] { return backend.IsPrepared(); }));
  EXPECT_FALSE(backend.IsPlaying()) << "prepared, not started";
  backend.Play();
  ASSERT_TRUE(RunUntil([&] { return backend.IsVideoFinished(); }));
  EXPECT_EQ(backend.frameCount, 12u) << "0.4 s at 30 frames a second";
  // The end is reached at frame 12 of 12, hence 1.
  EXPECT_NEAR(backend.GetPlaybackProgress(), 1, 1e-6);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoBackends, EnginePlayerVolumeReachesItsSoundAndMuteFollowsIt) {
  auto& backend = Make<EngineVideoPlayer, engine::VideoPlayer>("Engine");
  // Placed on the player's own object, which is where SetVolume looks for a sound source.
  auto& source = backend.sceneObject().AddComponent<engine::AudioSource>();
  backend.SetSource((kMedia / "tiny.mp4").string());
  backend.Prepare();
  ASSERT_TRUE(RunUntil([&] { return backend.IsPrepared(); }));
  backend.SetVolume(0);
  EXPECT_TRUE(backend.IsMuted());
  EXPECT_FLOAT_EQ(source.volume(), 0);
  EXPECT_FLOAT_EQ(players[0]->Volume(), 0);
  backend.SetVolume(1);
  EXPECT_FALSE(backend.IsMuted());
  EXPECT_FLOAT_EQ(players[0]->Volume(), 1);
  // Being prepared has moved the frame from -1 to 0, and without Play it stays there.
  EXPECT_FLOAT_EQ(backend.GetPlaybackProgress(), 0) << "frame 0 of 12";
}

TEST_F(VideoBackends, EnginePlayerFindsTheSceneVideoPlayerAndPassesItsErrors) {
  engine::SceneObject& screen = harness.scene().CreateObject("Screen");
  auto& player = screen.AddComponent<engine::VideoPlayer>();
  // The player sits on another object and is not assigned, so the back end can get it just through
  // the scene search in Awake.
  auto& backend = harness.scene().CreateObject("Backend").AddComponent<EngineVideoPlayer>();
  ASSERT_EQ(backend.player.Get(), &player);
  backend.OnError.AddListener([this](const std::string& message) { errors.push_back(message); });
  backend.SetSource((kMedia / "not_video.mp4").string());
  backend.Play();
  ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<std::string>{"Video player error: LoadFailed"});
  // The file did not load, so the frame is still -1 and the count 0: -1 / 2 = -0.5.
  EXPECT_FLOAT_EQ(backend.GetPlaybackProgress(), -0.5f) << "no frame count: the frame over two";
}

}  // namespace
