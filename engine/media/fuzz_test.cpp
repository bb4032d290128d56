// Mutated subtitle files and videos: whatever the bytes, parsing and playing end cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/media/player_core.h"
#include "engine/media/subtitles.h"
#include "testing/scratch_folder.h"

namespace engine {
namespace {

// The build defines this macro as a string; both tests read their unmodified seed files from this
// folder.
const std::filesystem::path kMedia = ORVO_TEST_MEDIA_DIR;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Flips, inserts, deletes, overwrites with tokens the formats care about, or cuts the input.
std::string Mutate(std::string data, std::mt19937& random) {
  // The tokens are separators, line endings, a byte order mark, incomplete UTF-8 and MP4 box
  // names, so that edits reach deeper parser branches than random bytes alone would.
  static const std::vector<std::string> tokens = {"-->", ":", ",", ".", "\r", "\n", "\r\n", "\xEF\xBB\xBF", "99",
                                                  "\xFF", "\xC3", "\x00\x00\x00\x01", "moov", "mdat", "\xFF\xFF\xFF\xFF"};
  // One to eight edits, each made on the result of the one before. The loop stops once the data is
  // empty, because the modulo by its size below would then divide by zero.
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits && !data.empty(); ++i) {
    const size_t at = random() % data.size();
    switch (random() % 6) {
      case 0: data[at] = static_cast<char>(data[at] ^ (1 << (random() % 8))); break;
      case 1: data[at] = static_cast<char>(random()); break;
      case 2: data.insert(at, tokens[random() % tokens.size()]); break;
      // A count that runs past the end is clamped by erase, so up to 16 bytes go.
      case 3: data.erase(at, 1 + random() % 16); break;
      // The token goes in whole whatever it replaces, so the length can change: four bytes
      // overwritten with "-->" leave the input one byte shorter.
      case 4: data.replace(at, std::min<size_t>(4, data.size() - at), tokens[random() % tokens.size()]); break;
      case 5: data.resize(at); break;
    }
  }
  return data;
}

// Checks structure: the lead byte gives the sequence length, and the bytes after it must look like
// 10xxxxxx. For C3 A9, C3 gives length 2 and A9 masked with C0 is 80, so it passes; a lone FF
// gives length 0 and fails.
bool ValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The bounds check comes before the inner loop reads ahead, so text that ends in a bare C3 is
    // rejected without reading past its end.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

TEST(MediaFuzzTest, MutatedSubtitleFilesParseIntoSaneCues) {
  // The appended blocks add what parsers trip over: trailing coordinates, markup, a two-byte
  // character, a dot before the fraction and bare \n line endings.
  const std::string seed = ReadFile(kMedia / "subs.srt") +
                           "\r\n3\r\n01:02:03,456 --> 01:02:04,000 X1:1\r\n<i>caf\xC3\xA9</i>\r\n\r\n4\n00:00:09.5 --> 00:00:10\nend\n";
  // The unmutated seed has to parse completely; otherwise the rounds below would exercise little
  // more than rejection.
  ASSERT_EQ(Subtitles::ParseSrt(seed).cues().size(), 4u);
  // A fixed seed makes each run produce the same inputs, so the round number in a failure message
  // is enough to find the input again.
  std::mt19937 random(1234);
  for (int round = 0; round < 5000; ++round) {
    const std::string input = Mutate(seed, random);
    const auto subtitles = Subtitles::ParseSrt(input);
    // Starting at -1 lets a first cue begin at 0. Equal starts are accepted too; only going
    // backwards fails.
    int64_t previousStart = -1;
    for (const auto& cue : subtitles.cues()) {
      ASSERT_LT(cue.startMs, cue.endMs) << round;
      ASSERT_GE(cue.startMs, previousStart) << round;
      ASSERT_TRUE(ValidUtf8(cue.text)) << round;
      previousStart = cue.startMs;
      // Looks the cue up through the public query at its own start. A substring is enough, since
      // overlapping cues may show at the same moment.
      ASSERT_NE(subtitles.TextAt(cue.startMs).find(cue.text), std::string::npos) << round;
    }
    ASSERT_TRUE(ValidUtf8(subtitles.TextAt(1000)));
  }
}

TEST(MediaFuzzTest, MutatedVideosOpenPlayOrFailCleanly) {
  LogCapture quiet;  // every broken file logs why
  const std::string seed = ReadFile(kMedia / "tiny.mp4");
  ASSERT_FALSE(seed.empty());
  const testing_support::ScratchFolder scratch("orvo-media-fuzz");
  const std::filesystem::path& folder = scratch.path();
  std::mt19937 random(5678);
  // 2000 inputs in groups of 8 make 250 batches, with the players of one batch decoding at the
  // same time.
  constexpr int kInputs = 2000;
  constexpr int kAtOnce = 8;
  int played = 0, failed = 0;
  for (int batch = 0; batch < kInputs / kAtOnce; ++batch) {
    std::vector<std::unique_ptr<MediaPlayerCore>> players;
    for (int i = 0; i < kAtOnce; ++i) {
      // The eight names are reused by each batch. The previous players are destroyed at the end of
      // the loop body, before their files are overwritten here.
      const auto path = folder / (std::to_string(i) + ".mp4");
      {
        // The inner scope closes the stream, so all bytes are flushed before the player opens the
        // path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << Mutate(seed, random);
      }
      players.push_back(std::make_unique<MediaPlayerCore>());
      players.back()->Open(path.string(), true);
    }
    // The clock runs ahead of the decoders here; players just buffer until they catch up.
    double now = 0;
    // This deadline is in real time and per batch, unlike the simulated clock above, so a hang is
    // reported instead of stalling the run.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto settled = [](const MediaPlayerCore& p) { return p.IsFinished() || p.HasFailed(); };
    while (!std::all_of(players.begin(), players.end(), [&](const auto& p) { return settled(*p); })) {
      ASSERT_LT(std::chrono::steady_clock::now(), limit) << "a mutated video neither ended nor failed, batch " << batch;
      now += 0.05;
      for (auto& player : players) {
        player->Tick(now);
        if (player->IsPlaying()) player->Picture();
        const auto events = player->TakeEvents();
        const auto errors = std::count_if(events.begin(), events.end(),
                                          [](const MediaEvent& e) { return e.type == MediaPlayerEvent::Error; });
        // The bound holds for the events taken after one tick, not for the player's whole life.
        ASSERT_LE(errors, 1);
      }
      // Gives the decoder threads time to work. Each pass adds 50 ms to the simulated clock for
      // about half a millisecond of sleep.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    for (const auto& player : players) {
      if (player->HasFailed()) {
        ++failed;
        EXPECT_FALSE(player->IsReady());
      } else {
        ++played;
        // Even with the clock racing ahead, a finished player must not report a position beyond
        // one second.
        EXPECT_LE(player->PositionMs(), 1000);
      }
    }
  }
  // Both outcomes must have been exercised for the test to mean anything.
  EXPECT_GT(played, 0);
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace engine
