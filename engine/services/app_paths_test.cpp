/*
 * Checks how the folders are chosen: from XDG variables, from the HOME fallback, and from folders
 * handed to the engine by the test harness. The environment belongs to the whole process, so the
 * first two tests set or clear the XDG variables they rely on.
 */
#include "engine/services/app_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"

namespace engine {
namespace {

TEST(AppPathsTest, DefaultsFollowTheXdgVariablesAndTheirFallbacks) {
  setenv("HOME", "/home/user", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  // A relative value has to be ignored, so the cache folder below is expected under HOME.
  setenv("XDG_CACHE_HOME", "relative/cache", 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(AppPaths::XdgDefault("data", "OrvoVR"), "/xdg/data/OrvoVR");
  EXPECT_EQ(AppPaths::XdgDefault("cache", "OrvoVR"), "/home/user/.cache/OrvoVR");
  EXPECT_EQ(AppPaths::XdgDefault("config", "OrvoVR"), "/home/user/.config/OrvoVR");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(AppPaths::XdgDefault("data", "Other"), "/home/user/.local/share/Other");
}

TEST(AppPathsTest, EngineUsesTheXdgFoldersWhenNoneAreGiven) {
  const testing_support::ScratchFolder scratch("orvo-paths");
  const std::filesystem::path& base = scratch.path();
  setenv("XDG_DATA_HOME", (base / "d").c_str(), 1);
  setenv("XDG_CACHE_HOME", (base / "c").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base / "k").c_str(), 1);
  {
    // The empty braces leave the folders ungiven, so the engine must fill them from the variables
    // set above, with the product name "Player" as the last part.
    Engine engine(EngineOptions{std::make_shared<ManualClock>(), {}, {}, {}, "Player", "2.5"});
    EXPECT_EQ(AppPaths::persistentDataPath(), base / "d" / "Player");
    EXPECT_EQ(AppPaths::temporaryCachePath(), base / "c" / "Player");
    EXPECT_EQ(AppPaths::configPath(), base / "k" / "Player");
    EXPECT_TRUE(std::filesystem::is_directory(AppPaths::configPath()));
    EXPECT_EQ(Application::productName(), "Player");
    EXPECT_EQ(Application::version(), "2.5");
  }
}

TEST(AppPathsTest, HarnessFoldersAreSeparateAndTheConfigIsOutsideTheData) {
  testing_support::EngineHarness harness;
  EXPECT_EQ(AppPaths::persistentDataPath(), harness.dataFolder());
  EXPECT_EQ(AppPaths::temporaryCachePath(), harness.cacheFolder());
  EXPECT_EQ(AppPaths::configPath(), harness.configFolder());
  const auto relative = AppPaths::configPath().lexically_relative(AppPaths::persistentDataPath());
  // A first part of ".." means that the path leaves the data folder: from /a/data to /a/config it
  // is "../config", while a nested /a/data/config would give just "config".
  EXPECT_EQ(relative.begin()->string(), "..");
}

}  // namespace
}  // namespace engine
