#include "engine/window/sdl_audio_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// SDL's disk driver plays into a file, so what reaches the device can be read back.
std::vector<float> PlayedThrough(float volume, bool muted, const std::filesystem::path& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::string error;
  auto sink = engine::SdlAudioSink::Open(&error);
  EXPECT_TRUE(sink) << error;
  if (!sink) return {};
  sink->SetVolume(volume);
  sink->SetMuted(muted);
  sink->Begin({8000, 1});
  const std::vector<float> samples(800, 0.5f);
  sink->Write(samples.data(), samples.size());
  // The device takes the queue at its rate; wait (in real time) until it has taken it all.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sink->queuedSeconds() > 0 && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(sink->queuedSeconds(), 0);
  sink.reset();
  std::ifstream in(file, std::ios::binary);
  std::vector<float> played;
  float sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) played.push_back(sample);
  return played;
}

TEST(SdlAudioSink, PlaysWithTheMasterVolumeAndMute) {
  const auto folder = std::filesystem::temp_directory_path() / ("orvo-audio-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const struct {
    float volume;
    bool muted;
    float expected;
  } cases[] = {{1, false, 0.5f}, {0.5f, false, 0.25f}, {1, true, 0}};
  for (const auto& c : cases) {
    const auto played = PlayedThrough(c.volume, c.muted, folder / "out.raw");
    ASSERT_GE(played.size(), 800u) << "volume " << c.volume;
    // The file may end with the device's silence after the queue ran dry.
    for (size_t i = 0; i < 800; ++i) ASSERT_FLOAT_EQ(played[i], c.expected) << "sample " << i << " volume " << c.volume;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
