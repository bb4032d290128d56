/*
 * Checks SRT parsing, lookup by position, file loading and tag removal against literal expected
 * values. Most tests are tables: a row holds an input and its expected result, and a loop compares
 * them and prints the row's name, position or raw text on failure. Parsing is compared cue by cue
 * through SubtitleCue's equality, so times, text and order must all match.
 */
#include "engine/media/subtitles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "testing/scratch_folder.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the cue's own namespace
// and not in the unnamed one below. Without it a failed comparison would not print readable cues.
void PrintTo(const SubtitleCue& cue, std::ostream* os) { *os << cue.startMs << "-" << cue.endMs << " '" << cue.text << "'"; }

namespace {

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<SubtitleCue> cues;
};

TEST(SubtitlesTest, ParsesTheShapesFilesComeIn) {
  // The byte order mark is a separate literal because a hex escape takes in every hex digit that
  // follows, and the "1" after it would become part of the last byte.
  const std::vector<ParseCase> cases = {
      {"bom and crlf", "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nWorld\r\n",
       {{1000, 2500, "Hello"}, {3000, 4000, "World"}}},
      {"lone cr", "1\r00:00:01,000 --> 00:00:02,000\rA\r\r2\r00:00:02,000 --> 00:00:03,000\rB", {{1000, 2000, "A"}, {2000, 3000, "B"}}},
      {"several lines", "1\n00:00:01,000 --> 00:00:02,000\nline one\nline two\n", {{1000, 2000, "line one\nline two"}}},
      {"no index and extra blank lines", "\n\n00:00:01,000 --> 00:00:02,000\nA\n\n\n\n7\n00:01:00,000 --> 00:01:01,000\nB\n\n",
       {{1000, 2000, "A"}, {60000, 61000, "B"}}},
      {"dot, short fields, no hours, positions", "1\n0:0:1.5 --> 00:02,25 X1:10 X2:20\nA\n", {{1500, 2250, "A"}}},
      {"hours beyond a day", "1\n100:00:00,000 --> 100:00:01,000\nA\n", {{360000000, 360001000, "A"}}},
      {"end before start and garbled timings are skipped",
       "1\n00:00:05,000 --> 00:00:04,000\nback\n\n2\n00:00:xx,000 --> 00:00:09,000\nbad\n\n3\n00:00:06,000 -> 00:00:07,000\narrow\n\n"
       "4\n00:00:08,000 --> 00:00:09,000\ngood\n",
       {{8000, 9000, "good"}}},
      {"out of order is sorted", "2\n00:00:05,000 --> 00:00:06,000\nB\n\n1\n00:00:01,000 --> 00:00:02,000\nA\n",
       {{1000, 2000, "A"}, {5000, 6000, "B"}}},
      {"cue without text", "1\n00:00:01,000 --> 00:00:02,000\n\n", {{1000, 2000, ""}}},
      {"invalid utf-8 is replaced", "1\n00:00:01,000 --> 00:00:02,000\ncaf\xC3\xA9 \xFF\xC3 ok\n",
       {{1000, 2000, "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD ok"}}},
      {"empty", "", {}},
      {"only a bom", "\xEF\xBB\xBF", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Subtitles::ParseSrt(c.text).cues(), c.cues) << c.name;
  }
}

TEST(SubtitlesTest, TextAtShowsTheCuesCoveringThePosition) {
  // The first cue spans the second, so the lookup must find a long cue behind a short one that has
  // already ended; the gap from 10000 to 12000 shows nothing.
  const auto subtitles = Subtitles::ParseSrt(
      "1\n00:00:01,000 --> 00:00:10,000\nlong\n\n"
      "2\n00:00:02,000 --> 00:00:03,000\nshort\n\n"
      "3\n00:00:12,000 --> 00:00:13,000\nlater\n");
  // The rows sit on both sides of the edges: a cue shows at its start (1000) and no longer at its
  // end (10000).
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {0, ""},           {999, ""},     {1000, "long"}, {2000, "long\nshort"}, {2999, "long\nshort"},
      {3000, "long"},    {9999, "long"}, {10000, ""},    {12500, "later"},      {13000, ""},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(subtitles.TextAt(ms), text) << ms;
}

TEST(SubtitlesTest, LoadsFilesAndReportsUnreadableOnes) {
  const testing_support::ScratchFolder scratch("orvo-subtitles");
  const auto path = scratch.path() / "cues.srt";
  {
    // Binary mode keeps the line endings as written, and the enclosing block closes the stream so
    // the contents are written out before loading.
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF" "1\r\n00:00:00,500 --> 00:00:01,000\r\nHi\r\n";
  }
  const auto loaded = Subtitles::LoadSrtFile(path);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->TextAt(600), "Hi");
  // The same path loaded a moment ago, so the next failure comes from the missing file alone; the
  // folder itself then stands for a path that exists but is no regular file.
  std::filesystem::remove(path);
  EXPECT_FALSE(Subtitles::LoadSrtFile(path).has_value());
  EXPECT_FALSE(Subtitles::LoadSrtFile(scratch.path()).has_value());
}

TEST(SubtitlesTest, FormattingIsRemovedForTheLabel) {
  // The last rows must come back unchanged: a '<' before a space, braces without a backslash, a
  // tag with no closing '>' and an empty text.
  const std::pair<const char*, const char*> cases[] = {
      {"<i>Moo</i>", "Moo"},
      {"<font color=\"#ffff00\">Loud</font> cow", "Loud cow"},
      {"{\\an8}Top line\n<b>bold</b>", "Top line\nbold"},
      {"3 < 4 and {braces}", "3 < 4 and {braces}"},
      {"an open <i tag", "an open <i tag"},
      {"", ""},
  };
  for (const auto& [raw, shown] : cases) EXPECT_EQ(WithoutFormatting(raw), shown) << raw;
}

}  // namespace
}  // namespace engine
