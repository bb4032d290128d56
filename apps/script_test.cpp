/*
 * Checks how script text becomes steps: each command's kind, words, seconds and line number, the
 * description of a step with its secrets hidden, and the message for text or a file that is
 * refused. The tests work on the parser alone, with literal text and no engine or scene. Messages
 * are compared in full, so a change of wording in the parser has to be made here too.
 */
#include "apps/script.h"

#include <gtest/gtest.h>

namespace orvovr::app {
namespace {

using Kind = ScriptStep::Kind;

// One script holds the commands with and without their optional seconds, so a default and a given
// value are both seen: `tap` falls back to 10 and takes 3 when told.
TEST(Script, ReadsEveryCommandWithItsDefaults) {
  std::string error;
  const auto script = Script::Parse(R"(# the demo
wait-online
expect-offline 2.5
sign-in demo@orvovr.local secret 20   # trailing comment
expect-user demo@orvovr.local

catalogue
download v-reef hd
expect-stored v-reef sd
play v-reef hd 5
stop
tap Canvas/MainUI/TopBar/Back
tap Skip 3
tap-text   Coral reef dive  # what the tile reads
point Lobby/WelcomeUser/Skip
point-text Ocean
type demo@orvovr.local
wait-text High Quality video stored locally
wait 1.5
screenshot /tmp/detail page.png
sync-devices 2
sync-devices 1 30
sync-play v-reef
sync-pause
sync-seek 1.5
sync-stop
sync-follow
back
wait-scene Main
wait-scene Loader 5
quit
)",
                                    error);
  ASSERT_TRUE(script) << error;
  struct Expected {
    Kind kind;
    std::vector<std::string> words;
    float seconds;
    int line;
  };
  // Seconds are 0 for steps that take no time, such as stop, and are the argument itself for wait
  // and sync-seek. The device count of sync-devices stays a word, "2". Text commands keep the rest
  // of the line as one word without outer spaces or comment, so tap-text and wait-text show only
  // their defaults, 10 and 30.
  const std::vector<Expected> expected = {
      {Kind::WaitOnline, {}, 15, 2},
      {Kind::ExpectOffline, {}, 2.5f, 3},
      {Kind::SignIn, {"demo@orvovr.local", "secret"}, 20, 4},
      {Kind::ExpectUser, {"demo@orvovr.local"}, 10, 5},
      {Kind::Catalogue, {}, 30, 7},
      {Kind::Download, {"v-reef", "hd"}, 60, 8},
      {Kind::ExpectStored, {"v-reef", "sd"}, 0, 9},
      {Kind::Play, {"v-reef", "hd"}, 5, 10},
      {Kind::Stop, {}, 0, 11},
      {Kind::Tap, {"Canvas/MainUI/TopBar/Back"}, 10, 12},
      {Kind::Tap, {"Skip"}, 3, 13},
      {Kind::TapText, {"Coral reef dive"}, 10, 14},
      {Kind::Point, {"Lobby/WelcomeUser/Skip"}, 10, 15},
      {Kind::PointText, {"Ocean"}, 10, 16},
      {Kind::Type, {"demo@orvovr.local"}, 0, 17},
      {Kind::WaitText, {"High Quality video stored locally"}, 30, 18},
      {Kind::Wait, {}, 1.5f, 19},
      {Kind::Screenshot, {"/tmp/detail page.png"}, 0, 20},
      {Kind::SyncDevices, {"2"}, 60, 21},
      {Kind::SyncDevices, {"1"}, 30, 22},
      {Kind::SyncPlay, {"v-reef"}, 0, 23},
      {Kind::SyncPause, {}, 0, 24},
      {Kind::SyncSeek, {}, 1.5f, 25},
      {Kind::SyncStop, {}, 0, 26},
      {Kind::SyncFollow, {}, 120, 27},
      {Kind::Back, {}, 0, 28},
      {Kind::WaitScene, {"Main"}, 30, 29},
      {Kind::WaitScene, {"Loader"}, 5, 30},
      {Kind::Quit, {}, 0, 31},
  };
  // Asserted rather than expected, since the loop indexes both lists by the same number.
  ASSERT_EQ(script->steps.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script->steps[i].kind, expected[i].kind);
    EXPECT_EQ(script->steps[i].words, expected[i].words);
    EXPECT_FLOAT_EQ(script->steps[i].seconds, expected[i].seconds);
    EXPECT_EQ(script->steps[i].line, expected[i].line);
  }
  // Steps 5 and 6 are `download v-reef hd` and `expect-stored v-reef sd`.
  EXPECT_TRUE(script->steps[5].hd());
  EXPECT_FALSE(script->steps[6].hd());
}

// The mask has eight stars for the seven letters of hunter2, so it does not give the length away;
// typed text is described by its length alone. Text on a tap-text step is shown as it is.
TEST(Script, DescribingASignInOrTypingNeverRepeatsThePassword) {
  std::string error;
  const auto script = Script::Parse("sign-in a@b.c hunter2 15\nplay v hd 5\ntype hunter2\ntap-text Sign in\n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->steps[0].Describe(), "sign-in a@b.c ******** 15 s");
  EXPECT_EQ(script->steps[1].Describe(), "play v hd 5 s");
  EXPECT_EQ(script->steps[2].Describe(), "type 7 characters");
  EXPECT_EQ(script->steps[3].Describe(), "tap-text Sign in");
}

TEST(Script, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"quit\nfly away", "line 2: unknown command fly"},
      {"sign-in only@email", "line 1: sign-in: wrong number of arguments"},
      {"stop now", "line 1: stop: wrong number of arguments"},
      {"play v-reef hd", "line 1: play: wrong number of arguments"},
      {"expect-offline", "line 1: expect-offline: wrong number of arguments"},
      {"play v-reef hd 0", "line 1: play: 0 is not a number of seconds"},
      {"play v-reef hd -3", "line 1: play: -3 is not a number of seconds"},
      {"play v-reef hd 5s", "line 1: play: 5s is not a number of seconds"},
      {"download v-reef hd inf", "line 1: download: inf is not a number of seconds"},
      {"download v-reef 4k", "line 1: download: the quality is hd or sd, not 4k"},
      {"tap", "line 1: tap: wrong number of arguments"},
      {"tap Canvas/Ok now", "line 1: tap: now is not a number of seconds"},
      {"wait-text   ", "line 1: wait-text: the text is missing"},
      {"type # a comment only", "line 1: type: the text is missing"},
      {"wait", "line 1: wait: wrong number of arguments"},
      {"sync-devices", "line 1: sync-devices: wrong number of arguments"},
      {"sync-devices 0", "line 1: sync-devices: 0 is not a number of devices"},
      {"sync-devices two 10", "line 1: sync-devices: two is not a number of devices"},
      {"sync-seek", "line 1: sync-seek: wrong number of arguments"},
      {"sync-play", "line 1: sync-play: wrong number of arguments"},
      {"back now", "line 1: back: wrong number of arguments"},
      {"wait-scene", "line 1: wait-scene: wrong number of arguments"},
      {"wait-scene Main soon", "line 1: wait-scene: soon is not a number of seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Declared anew for each case, so a message left by the one before cannot make a case pass.
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

// The message has no "line N:" in front, unlike those of Parse, because no text was read.
TEST(Script, LoadNamesAMissingFile) {
  std::string error;
  EXPECT_FALSE(Script::Load("/nonexistent/demo.script", error));
  EXPECT_EQ(error, "cannot open /nonexistent/demo.script");
}

}  // namespace
}  // namespace orvovr::app
