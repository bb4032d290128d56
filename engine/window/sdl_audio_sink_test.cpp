#include "engine/window/sdl_audio_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/assets.h"
#include "engine/media/audio_output.h"
#include "engine/media/audio_source.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"

namespace {

// SDL's disk driver plays into a file, so what reaches the device can be read back.
class DiskSound : public ::testing::Test {
 protected:
  DiskSound() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder_ / "out.raw").c_str(), 1);
  }

  std::shared_ptr<engine::SdlAudioSink> Open() {
    std::string error;
    auto sink = engine::SdlAudioSink::Open(&error);
    EXPECT_TRUE(sink) << error;
    return sink;
  }
  // Waits (in real time) until the device has taken all that was queued, closes it and reads what it played.
  std::vector<float> Played(std::shared_ptr<engine::SdlAudioSink> sink) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sink->queuedSeconds() > 0 && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(sink->queuedSeconds(), 0);
    sink.reset();
    std::ifstream in(folder_ / "out.raw", std::ios::binary);
    std::vector<float> played;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) played.push_back(sample);
    return played;
  }
  // The device's thread starts when it opens and may play silence before the first samples arrive.
  static size_t FirstSound(const std::vector<float>& played) {
    size_t at = 0;
    while (at < played.size() && played[at] == 0) ++at;
    return at;
  }

  const testing_support::ScratchFolder scratch_{"orvo-audio"};
  const std::filesystem::path folder_ = scratch_.path();
};

TEST_F(DiskSound, PlaysWithTheMasterVolumeAndMute) {
  const struct {
    float volume;
    bool muted;
    float expected;
  } cases[] = {{1, false, 0.5f}, {0.5f, false, 0.25f}, {1, true, 0}};
  for (const auto& c : cases) {
    auto sink = Open();
    ASSERT_TRUE(sink);
    sink->SetVolume(c.volume);
    sink->SetMuted(c.muted);
    sink->Begin({8000, 1});
    const std::vector<float> samples(800, 0.5f);
    sink->Write(samples.data(), samples.size());
    const auto played = Played(std::move(sink));
    const size_t start = c.muted ? 0 : FirstSound(played);
    ASSERT_GE(played.size(), start + 800) << "volume " << c.volume;
    // The file may end with the device's silence after the queue ran dry.
    for (size_t i = 0; i < 800; ++i) {
      ASSERT_FLOAT_EQ(played[start + i], c.expected) << "sample " << i << " volume " << c.volume;
    }
  }
}

// A 16-bit mono WAV file of the samples.
void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// A UI clip from a sound file in the assets, played by an audio source at half volume, reaches the
// clip device sample for sample; a file that is no sound is an error, not a clip.
TEST_F(DiskSound, AClipsSamplesReachTheClipDevice) {
  testing_support::EngineHarness harness;
  auto& assets = harness.engine().Extension<engine::Assets>();
  assets.SetRoot(folder_);
  std::filesystem::create_directories(folder_ / "sounds");
  std::vector<int16_t> ramp(1600);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(static_cast<int>(i % 400) * 64 - 12800);
  WriteWav(folder_ / "sounds" / "click.wav", ramp, 8000);
  std::ofstream(folder_ / "sounds" / "broken.wav") << "not a sound";

  std::string error;
  EXPECT_EQ(assets.Load<engine::AudioClip>("sounds/broken", &error), nullptr);
  EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;
  auto clip = assets.Load<engine::AudioClip>("sounds/click", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "click");
  EXPECT_FLOAT_EQ(clip->length(), 0.2f);
  ASSERT_EQ(clip->frames(), ramp.size());

  auto sink = Open();
  ASSERT_TRUE(sink);
  harness.engine().Extension<engine::AudioOutput>().SetClipDevice(sink);
  auto& source = harness.scene().CreateObject("Click").AddComponent<engine::AudioSource>();
  source.clip = clip;
  source.SetVolume(0.5f);
  source.Play();
  harness.Step(20);  // past the clip's end: nothing of it is dropped
  EXPECT_FALSE(source.isPlaying());
  harness.engine().Extension<engine::AudioOutput>().SetClipDevice(nullptr);
  const auto played = Played(std::move(sink));
  const size_t start = FirstSound(played);
  ASSERT_GE(played.size(), start + ramp.size());
  for (size_t i = 0; i < ramp.size(); ++i) {
    ASSERT_FLOAT_EQ(played[start + i], 0.5f * static_cast<float>(ramp[i]) / 32768) << "sample " << i;
  }
}

}  // namespace
