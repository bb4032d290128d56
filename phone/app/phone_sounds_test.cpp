// The phone's button sounds as a person hears them: the shipped click and hover files, played through
// the clip device when a pointer comes over a button or toggle and when it is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/media/audio_output.h"
#include "engine/media/audio_source.h"
#include "engine/window/sdl_audio_sink.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"
#include "playback/ui_kit/audio_button.h"

namespace {

using namespace phone_testing;

float Peak(const engine::AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

class PhoneSounds : public PhoneWorld {
 protected:
  // On as a guest, with the scene's two sound sources and their clips.
  void Start() {
    StartAsGuest();
    hover_ = driver_->Find<engine::AudioSource>("Audio/Hover");
    click_ = driver_->Find<engine::AudioSource>("Audio/Click");
    ASSERT_TRUE(hover_ && click_);
    ASSERT_TRUE(hover_->clip && click_->clip);
  }
  // A new clip device, so what it is given from now on can be counted.
  std::shared_ptr<engine::NullAudioSink> FreshDevice() {
    auto sink = std::make_shared<engine::NullAudioSink>();
    harness_->engine().Extension<engine::AudioOutput>().SetClipDevice(sink);
    return sink;
  }
  void PointAt(const std::string& path) {
    driver_->input().MovePointer(driver_->CenterOf(path));
    driver_->Frame();
  }
  void Press() {
    driver_->input().PressPointer();
    driver_->Frame();
    driver_->input().ReleasePointer();
    driver_->Frame();
  }
  // Lets whatever still sounds end.
  void Quiet() { harness_->AdvanceTime(0.5); }

  engine::AudioSource* hover_ = nullptr;
  engine::AudioSource* click_ = nullptr;
};

// A tile copied from a template, a button and a tab toggle: the pointer coming over each plays the
// hover file at full volume, a press the click file once at 0.2, also when the press hides what was pressed.
TEST_F(PhoneSounds, HoverAndClickPlayTheShippedFilesOnTheClipDevice) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string ocean = TileWithTitle(kCategories, "Ocean");
  ASSERT_FALSE(ocean.empty()) << driver_->ScreenText();
  engine::AudioSource& hover = *hover_;
  engine::AudioSource& click = *click_;
  ASSERT_GT(hover.clip->frames(), 0u) << "the hover sound is read from its file";
  ASSERT_GT(click.clip->frames(), 0u) << "the click sound is read from its file";
  EXPECT_GT(click.clip->length(), 0.02f);
  EXPECT_LT(click.clip->length(), 0.2f) << "a click is short";

  const struct {
    const char* what;
    std::string path;
  } cases[] = {{"a copied tile, which opens its page", ocean},
               {"the top bar's back button, which leaves the page", kTopBar + "/Back"},
               {"a tab toggle", kBottomBar + "/Images"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(driver_->Find(c.path), nullptr) << c.path;
    ASSERT_TRUE(driver_->Find(c.path)->activeInHierarchy()) << c.path << "\n" << driver_->ScreenText();
    Quiet();
    auto device = FreshDevice();
    PointAt(c.path);
    EXPECT_TRUE(hover.isPlaying());
    EXPECT_FALSE(click.isPlaying()) << "coming over is no press";
    EXPECT_EQ(hover.volume(), 1.0f);
    EXPECT_EQ(device->framesWritten(), static_cast<int64_t>(hover.clip->frames()));
    EXPECT_FLOAT_EQ(device->peak(), Peak(*hover.clip));

    Quiet();
    device = FreshDevice();
    Press();
    EXPECT_TRUE(click.isPlaying());
    EXPECT_FLOAT_EQ(click.volume(), 0.2f);
    EXPECT_EQ(device->framesWritten(), static_cast<int64_t>(click.clip->frames())) << "played once";
    EXPECT_NEAR(device->peak(), 0.2f * Peak(*click.clip), 1e-6f);
  }
}

// A second hover while the first still sounds leaves it playing on; once it ended, a hover plays again.
TEST_F(PhoneSounds, HoverDoesNotRestartASoundStillPlaying) {
  ASSERT_NO_FATAL_FAILURE(Start());
  engine::AudioSource& hover = *hover_;
  auto device = FreshDevice();
  const float frame = 0.002f;  // short frames, to come back within the short tick
  driver_->input().MovePointer(driver_->CenterOf(kTopBar + "/Profile"));
  harness_->Step(1, frame);
  ASSERT_TRUE(hover.isPlaying());
  const int64_t once = device->framesWritten();
  ASSERT_GT(once, 0);
  driver_->input().MovePointer(driver_->CenterOf(kSearchBar + "/Field"));
  harness_->Step(1, frame);
  const float before = hover.time();
  driver_->input().MovePointer(driver_->CenterOf(kTopBar + "/Profile"));
  harness_->Step(1, frame);
  ASSERT_TRUE(hover.isPlaying()) << "the tick is longer than these frames";
  EXPECT_GT(hover.time(), before) << "it goes on instead of starting over";
  EXPECT_EQ(device->framesWritten(), once);

  Quiet();
  EXPECT_FALSE(hover.isPlaying());
  driver_->input().MovePointer(driver_->CenterOf(kSearchBar + "/Field"));
  harness_->Step(1, frame);
  driver_->input().MovePointer(driver_->CenterOf(kTopBar + "/Profile"));
  harness_->Step(1, frame);
  EXPECT_TRUE(hover.isPlaying());
  EXPECT_EQ(device->framesWritten(), 2 * once);
}

// A finger's tap comes over the toggle and presses it: with the sounds turned off it plays neither
// sound, turned on again both.
TEST_F(PhoneSounds, TurnedOffSoundsPlayNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  engine::AudioSource& hover = *hover_;
  engine::AudioSource& click = *click_;
  auto* manager = AudioButtonManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->enableSounds) << "the scene turns them on";

  auto device = FreshDevice();
  manager->enableSounds = false;
  driver_->Tap(kBottomBar + "/Images");
  EXPECT_EQ(device->framesWritten(), 0);
  EXPECT_FALSE(click.isPlaying());

  manager->enableSounds = true;
  driver_->Tap(kBottomBar + "/Videos");
  EXPECT_EQ(device->framesWritten(), static_cast<int64_t>(hover.clip->frames() + click.clip->frames()));
  EXPECT_TRUE(click.isPlaying());
}

// Headless, without any sound device, a press still plays (on the engine's clock) and nothing fails.
TEST_F(PhoneSounds, WithoutASoundDeviceAPressStillPlays) {
  ASSERT_NO_FATAL_FAILURE(Start());
  engine::AudioSource& click = *click_;
  ASSERT_FALSE(harness_->engine().Extension<engine::AudioOutput>().clipChannel());
  driver_->Tap(kBottomBar + "/Images");
  EXPECT_TRUE(click.isPlaying());
  harness_->AdvanceTime(0.5);
  EXPECT_FALSE(click.isPlaying());
  EXPECT_FALSE(harness_->Log().Contains("No sound")) << harness_->Log().Joined();
}

// An environment variable set for a test's length, put back afterwards.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    ::setenv(name, value, 1);
  }
  ~Environment() {
    if (previous_) {
      ::setenv(name_, previous_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

class PhoneSoundsInAWindow : public PhoneWorld {
 protected:
  void SetUp() override {
    UseWindow(540, 960);
    PhoneWorld::SetUp();
    ORVO_REQUIRE_WINDOW(*window_);
  }
};

// A real window's click on a button sends its sound to SDL's sound device (SDL's dummy driver here)
// in the clip's own format, without a warning from the device.
TEST_F(PhoneSoundsInAWindow, AClickPlaysThroughTheSoundDevice) {
  const Environment driver("SDL_AUDIODRIVER", "dummy");
  StartAsGuest();
  std::string error;
  auto device = engine::SdlAudioSink::Open(&error);
  ASSERT_TRUE(device) << error;
  harness_->engine().Extension<engine::AudioOutput>().SetClipDevice(device);
  auto* click = driver_->Find<engine::AudioSource>("Audio/Click");
  ASSERT_NE(click, nullptr);
  window_->Click(driver_->CenterOf(kBottomBar + "/Images"));
  EXPECT_TRUE(click->isPlaying());
  EXPECT_EQ(device->format().sampleRate, click->clip->format().sampleRate);
  EXPECT_EQ(device->format().channels, click->clip->format().channels);
  harness_->AdvanceTime(0.5);
  EXPECT_FALSE(click->isPlaying());
  harness_->engine().Extension<engine::AudioOutput>().SetClipDevice(nullptr);
  EXPECT_FALSE(harness_->Log().Contains("No sound")) << harness_->Log().Joined();
  EXPECT_FALSE(harness_->Log().Contains("Sound was dropped")) << harness_->Log().Joined();
}

}  // namespace
