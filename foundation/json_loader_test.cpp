/*
 * Writes two small files below an asset root and checks which names reach them.
 */
#include "foundation/json_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/assets.h"
#include "testing/engine_harness.h"

namespace {

using KestrionCommons::Utils::JSONLoader;

TEST(JSONLoader, DropsEveryJsonFromTheName) {
  testing_support::EngineHarness h;
  const auto root = h.cacheFolder() / "assets";
  std::filesystem::create_directories(root / "data" / "a");
  std::ofstream(root / "data" / "sample.json") << R"({"x":1})";
  std::ofstream(root / "data" / "a" / "b.txt") << "inner";
  // Set before the first load, since the names are looked up below this root.
  engine::Assets::Current().SetRoot(root);
  EXPECT_EQ(JSONLoader::LoadResourceTextfile("data/sample.json"), R"({"x":1})");
  EXPECT_EQ(JSONLoader::LoadResourceTextfile("data/sample"), R"({"x":1})");
  // The suffix sits inside the path here: the name becomes "data/a/b", which finds b.txt.
  EXPECT_EQ(JSONLoader::LoadResourceTextfile("data/a.json/b"), "inner");
  EXPECT_EQ(JSONLoader::LoadResourceTextfile("data/none.json"), "");
  EXPECT_TRUE(h.Log().Contains("none"));
}

}  // namespace
