/*
 * Exercises the preferences through their public calls on a real SQLite file, with restarts
 * between writing and reading so that values must come back from disk. The fixture's harness
 * supplies a running engine, which the static calls need. The kill test builds its own engines
 * instead, because one of them has to die inside a forked child.
 */
#include "engine/services/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/services/app_paths.h"
#include "engine/core/engine.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness harness;
};

TEST_F(PreferencesTest, KeepsEachTypeAndAnswersDefaultsOtherwise) {
  Preferences::SetString("name", "Ada");
  // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
  // before the minus sign applies.
  Preferences::SetInt("count", -2147483647 - 1);
  Preferences::SetFloat("volume", 0.1f);
  EXPECT_EQ(Preferences::GetString("name"), "Ada");
  EXPECT_EQ(Preferences::GetInt("count"), -2147483647 - 1);
  // Exact equality holds because a float widened to SQLite's double and narrowed again keeps its
  // value.
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Preferences::GetString("missing", "no"), "no");
  EXPECT_EQ(Preferences::GetInt("name", 5), 5) << "a key read as another type gives the default";
  EXPECT_TRUE(Preferences::HasKey("count"));
  // Writing replaces the whole row, kind included, so the earlier string is gone rather than kept
  // beside the number.
  Preferences::SetInt("name", 3);
  EXPECT_EQ(Preferences::GetString("name", "gone"), "gone");
  EXPECT_EQ(Preferences::GetInt("name"), 3);
}

TEST_F(PreferencesTest, DeletesSurviveARestartLikeWrites) {
  Preferences::SetString("a", "1");
  Preferences::SetString("b", "2");
  Preferences::Save();
  Preferences::DeleteKey("a");
  // Deleting a key that was never set changes no row and must not disturb the deletion of "a" in
  // the same transaction.
  Preferences::DeleteKey("never");
  Preferences::Save();
  harness.Restart();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetString("b"), "2");
  Preferences::DeleteAll();
  // Shares a transaction with DeleteAll(), so it survives only if the two are applied in order.
  Preferences::SetInt("after", 1);
  Preferences::Save();
  harness.Restart();
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_EQ(Preferences::GetInt("after"), 1);
}

TEST_F(PreferencesTest, LargeValuesAndAnUnsavedChangeSurviveAnOrderlyRestart) {
  std::string big(6 * 1024 * 1024, 'x');
  // Varies the content: 'a' at 0, then 'r' at 4099, since 4099 % 26 is 17. Misplaced chunks would
  // then tend to show in the comparison.
  for (std::size_t i = 0; i < big.size(); i += 4099) big[i] = static_cast<char>('a' + i % 26);
  // A zero byte inside the value shows that it is stored and read by length, not as a C string.
  big[17] = '\0';
  Preferences::SetString("catalogue", big);
  Preferences::SetFloat("unsaved", 2.5f);
  // No Save() comes before this; the store's destructor commits the open transaction.
  harness.Restart();
  EXPECT_EQ(Preferences::GetString("catalogue"), big);
  EXPECT_EQ(Preferences::GetFloat("unsaved"), 2.5f);
  EXPECT_TRUE(std::filesystem::exists(AppPaths::configPath() / "preferences.sqlite"));
}

TEST(PreferencesKill, SavedValuesSurviveAKilledProcess) {
  const testing_support::ScratchFolder scratch("orvo-prefs");
  const std::filesystem::path& folder = scratch.path();
  const std::string big(3 * 1024 * 1024, 'z');
  EngineOptions options;
  options.clock = std::make_shared<ManualClock>();
  options.dataFolder = folder / "data";
  options.cacheFolder = folder / "cache";
  options.configFolder = folder / "config";

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* engine = new Engine(options);  // never cleaned up: the process dies below
    (void)engine;
    Preferences::SetString("token", "saved");
    Preferences::SetString("big", big);
    Preferences::SetInt("count", 42);
    Preferences::Save();
    // Stays in a new, uncommitted transaction, so the next opening must roll it back to "saved".
    Preferences::SetString("token", "after save");
    // SIGKILL cannot be caught, so no destructor runs to commit the last write.
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tells death by signal from the _exit(1) that would follow a failed kill.
  ASSERT_TRUE(WIFSIGNALED(status));
  {
    Engine engine(options);
    EXPECT_EQ(Preferences::GetString("token"), "saved");
    EXPECT_EQ(Preferences::GetString("big"), big);
    EXPECT_EQ(Preferences::GetInt("count"), 42);
  }
}

TEST_F(PreferencesTest, ACorruptStoreIsReportedAndItsFileIsLeftAlone) {
  harness.Restart();
  const auto file = harness.configFolder() / "preferences.sqlite";
  std::filesystem::remove(file);
  { std::ofstream(file) << "this is not a database, just some text that is long enough to matter"; }
  harness.Restart();
  // The store has fallen back to a database in memory, which still takes writes but lasts only for
  // this session.
  EXPECT_EQ(Preferences::GetString("any", "default"), "default");
  Preferences::SetString("key", "value");
  EXPECT_EQ(Preferences::GetString("key"), "value");
  Preferences::Save();
  EXPECT_TRUE(harness.Log().Contains("Preferences could not"));
  harness.Restart();
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Checked after a Save() and another restart, either of which could have overwritten the file.
  EXPECT_EQ(text.rfind("this is not a database", 0), 0u);
}

}  // namespace
}  // namespace engine
