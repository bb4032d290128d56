/*
 * Checks the bundle format, the cache's naming rule and the cached requests, each against a real
 * engine harness. The format tests hand text straight to AssetBundle::Load and look at the scenes
 * it offers. The cache tests send BundleRequests to a scripted server, pump frames until they are
 * done, and then compare the result with the files on disk and the number of requests the server
 * saw. That count tells a cached answer from a download.
 */
#include "playback/asset_bundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "playback/bundle_cache.h"
#include "playback/bundle_test_support.h"
#include "playback/scene_manager_base_scenes.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using OrvoVRPlayer::Bundles::AssetBundle;
using OrvoVRPlayer::Bundles::BundleCache;
using OrvoVRPlayer::Bundles::BundleRequest;
using testing_support::ScriptedReply;

// Each case breaks one rule: the top level is an object, the format is the number 1 or 2, scenes
// is a list, and an entry has a text path and an object as its scene. Scene names must not be
// empty, repeated or taken by the app.
TEST(ContentBundleFormat, RefusesWhatIsNotABundleOfThisFormat) {
  testing_support::EngineHarness harness;
  // Main is registered as an app scene so that the case with x/Main.scene.json has something to
  // clash with; the folder in the path makes no difference.
  KestrionCommons::Utils::BuildScenes::Current().Add("Main.scene.json", [](engine::Scene&) {});
  const std::string farm = R"({"path": "Scenes/Farm.scene.json", "scene": {"objects": []}})";
  // The error is a fragment to look for in the message, not the whole message.
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"orvoBundle": 3, "scenes": []})", "format 1 to 2"},
      {R"({"orvoBundle": 0, "scenes": []})", "format 1 to 2"},
      {R"({"orvoBundle": "1", "scenes": []})", "format 1"},
      {R"({"orvoBundle": 1})", "no scene list"},
      {R"({"orvoBundle": 1, "scenes": {}})", "no scene list"},
      {R"({"orvoBundle": 1, "scenes": [{"path": 3, "scene": {}}]})", "needs a text"},
      {R"({"orvoBundle": 1, "scenes": [{"path": "a.scene.json", "scene": []}]})", "needs a text"},
      {R"({"orvoBundle": 1, "scenes": [{"path": "Scenes/", "scene": {}}]})", "names no scene"},
      {R"({"orvoBundle": 1, "scenes": [)" + farm + "," + farm + "]}", "twice"},
      {R"({"orvoBundle": 1, "scenes": [{"path": "x/Main.scene.json", "scene": {}}]})", "replace the app's own"},
      {bundle_testing::BundleText("Scenes/Farm.scene.json", "Cow").substr(0, 40), "not a JSON object"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(AssetBundle::Load(c.text, error), nullptr) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  // A frame is run first, so a scene load queued by a refused bundle would have had the chance to
  // show up.
  harness.Step();
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Farm"), nullptr);
}

// Unloading a bundle withdraws its scenes from later loads but leaves the objects already created
// from them alone.
TEST(ContentBundleFormat, ItsScenesLoadOnlyWhileItIsLoadedAndStayAfterwards) {
  testing_support::EngineHarness harness;
  std::string error;
  auto bundle = AssetBundle::Load(bundle_testing::BundleText("Scenes/Farm.scene.json", "Cow"), error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Scenes/Farm.scene.json"});
  // The scene goes by the last path segment without its ending: Scenes/Farm.scene.json is loaded
  // as Farm.
  engine::Scene& farm = engine::SceneManager::LoadSceneNow("Farm", engine::LoadSceneMode::Additive);
  ASSERT_EQ(farm.rootCount(), 1);
  // Held as a Ref so that the test can still ask whether the object is alive after the bundle is
  // unloaded.
  const engine::Ref<engine::SceneObject> cow(*farm.GetRootObjects()[0]);
  EXPECT_EQ(cow->name(), "Cow");

  bundle->Unload();
  EXPECT_FALSE(bundle->isLoaded());
  // The load still returns a scene, but an empty one, and the reason goes to the log.
  engine::Scene& again = engine::SceneManager::LoadSceneNow("Farm", engine::LoadSceneMode::Additive);
  EXPECT_EQ(again.rootCount(), 0);
  EXPECT_TRUE(harness.Log().Contains("Scene Farm couldn't be loaded because its bundle is not loaded"));
  EXPECT_TRUE(cow.IsAlive());

  // A scene the scene loader refuses leaves its scene empty, with the reason logged.
  auto bad = AssetBundle::Load(
      R"({"orvoBundle": 1, "scenes": [{"path": "Bad.scene.json", "scene": {"objects": [{"name": "a", "components": [{"type": "NoSuchType"}]}]}}]})",
      error);
  // Loading the bundle checks its outer shape; the unknown component type comes to light when the
  // scene itself is loaded.
  ASSERT_NE(bad, nullptr);
  // Clears the message about Farm, so a line found below must come from loading Bad.
  harness.Log().Clear();
  EXPECT_EQ(engine::SceneManager::LoadSceneNow("Bad", engine::LoadSceneMode::Additive).rootCount(), 0);
  EXPECT_FALSE(harness.Log().Lines().empty());
}

TEST(BundleCacheNames, AreTheLastSegmentOfTheUrlPath) {
  struct Case {
    const char* url;
    const char* name;
  } cases[] = {
      {"http://h:1/v0/b/x/o/flamelink%2fmedia%2ffarm.bundle?alt=media&token=t", "flamelink%2fmedia%2ffarm.bundle"},
      {"http://h/a/farm.bundle#x", "farm.bundle"},
      {"http://h/", "bundle"},
      {"http://h", "bundle"},
      {"http://h/a/..?x=/..", "bundle"},
      {"file:///tmp/b.json", "b.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(BundleCache::NameOf(c.url), c.name) << c.url;
}

// Serves one bundle at a fixed URL. Each test starts with a cache that has no copy of it and may
// script another reply for the same path.
class BundleCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { server.Script("/o/farm.bundle", ScriptedReply::Text(200, text)); }

  // Runs a request to its end, whether it succeeds or fails, so callers check the result
  // themselves.
  std::shared_ptr<BundleRequest> Request() {
    auto request = BundleRequest::GetAssetBundle(server.Url("/o/farm.bundle?alt=media"), 1);
    request->SendWebRequest();
    EXPECT_TRUE(harness.RunUntil([&] { return request->IsDone(); }));
    return request;
  }
  fs::path Folder() const { return BundleCache::Current().Root() / "farm.bundle"; }
  // Lists partial files too, so a leftover from a broken download shows up; a missing folder gives
  // an empty list.
  std::vector<fs::path> FilesInFolder() const {
    std::vector<fs::path> files;
    if (fs::exists(Folder())) {
      for (const auto& entry : fs::directory_iterator(Folder())) files.push_back(entry.path());
    }
    return files;
  }

  const std::string text = bundle_testing::BundleText("Scenes/Farm.scene.json", "Cow", 4000);
  // Outlives the harness, because members are destroyed in reverse order of declaration.
  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
};

TEST_F(BundleCacheTest, TheFirstRequestDownloadsAndKeepsACopyThatLaterRequestsGetWithoutTheNetwork) {
  // Four pieces of 1000 with pauses between them, so that progress between 0 and 1 can be
  // observed.
  server.Script("/o/farm.bundle", ScriptedReply::Chunked(text, 1000, std::chrono::milliseconds(100)));
  auto request = BundleRequest::GetAssetBundle(server.Url("/o/farm.bundle?alt=media"), 1);
  request->SendWebRequest();
  std::vector<float> seen;
  ASSERT_TRUE(harness.RunUntil([&] {
    // The end is tested before the progress is noted, so the list holds values from the running
    // request and not the final 1.
    if (request->IsDone()) return true;
    seen.push_back(request->downloadProgress());
    return false;
  }));
  ASSERT_EQ(request->result(), BundleRequest::Result::Success) << request->error();
  EXPECT_EQ(request->downloadProgress(), 1.0f);
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }))
      << ::testing::PrintToString(seen);
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](float p) { return p < 1; }));
  ASSERT_NE(request->assetBundle(), nullptr);
  EXPECT_EQ(request->assetBundle()->GetAllScenePaths(), std::vector<std::string>{"Scenes/Farm.scene.json"});
  // A single file ending in .bundle means that the partial file was renamed and not copied.
  ASSERT_EQ(FilesInFolder().size(), 1u);
  EXPECT_EQ(FilesInFolder()[0].extension(), ".bundle");

  auto cached = Request();
  EXPECT_EQ(cached->result(), BundleRequest::Result::Success);
  EXPECT_NE(cached->assetBundle(), nullptr);
  // Still one request: the second answer came from the disk.
  EXPECT_EQ(server.RequestCount(), 1u);
}

// Covers a refusal by the server, a complete download that is not a bundle, and a connection lost
// after 100 of 4000 bytes. The empty error text of the last case matches any message.
TEST_F(BundleCacheTest, AFailedOrRefusedDownloadLeavesNothingInTheCache) {
  struct Case {
    ScriptedReply reply;
    BundleRequest::Result result;
    const char* error;
  } cases[] = {
      {ScriptedReply::Text(404, "gone"), BundleRequest::Result::ProtocolError, "404"},
      {ScriptedReply::Text(200, "<html>sign in</html>"), BundleRequest::Result::DataProcessingError,
       "Bundle farm.bundle is not a content bundle: not a JSON object"},
      {ScriptedReply::DropAfter(text, 100), BundleRequest::Result::ConnectionError, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.error);
    server.Script("/o/farm.bundle", c.reply);
    auto request = Request();
    EXPECT_EQ(request->result(), c.result);
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    EXPECT_EQ(request->assetBundle(), nullptr);
    // The page that is no bundle arrives in full, yet its progress must stay below 1 because no
    // bundle came of it.
    EXPECT_LT(request->downloadProgress(), 1.0f);
    EXPECT_TRUE(FilesInFolder().empty());
  }
}

TEST_F(BundleCacheTest, ADamagedCachedCopyIsFetchedAgain) {
  ASSERT_EQ(Request()->result(), BundleRequest::Result::Success);
  const fs::path copy = FilesInFolder().at(0);
  // Cuts the copy to 30 bytes, so it is no longer complete JSON while the file still exists and
  // can be read.
  fs::resize_file(copy, 30);
  auto request = Request();
  EXPECT_EQ(request->result(), BundleRequest::Result::Success);
  EXPECT_EQ(server.RequestCount(), 2u);
  // The new download has taken the place of the damaged file under the same path.
  EXPECT_EQ(fs::file_size(copy), text.size());
  EXPECT_TRUE(harness.Log().Contains("The cached copy of bundle farm.bundle is damaged"));
}

// Besides the parent and the root itself, which "../bundles" would reach, a name with a slash is
// refused even where it would resolve to a harmless place.
TEST_F(BundleCacheTest, ClearingRemovesOneBundleFolderAndRefusesAnyOtherPath) {
  ASSERT_EQ(Request()->result(), BundleRequest::Result::Success);
  const fs::path outside = BundleCache::Current().Root().parent_path() / "keep.txt";
  std::ofstream(outside) << "x";
  auto& cache = BundleCache::Current();
  for (const char* name : {"", ".", "..", "a/..", "../bundles"}) {
    EXPECT_FALSE(cache.ClearAllCachedVersions(name)) << name;
    EXPECT_TRUE(cache.FolderOf(name).empty()) << name;
  }
  // A proper name without a folder also gives false, as there was nothing to remove.
  EXPECT_FALSE(cache.ClearAllCachedVersions("never.bundle"));
  EXPECT_TRUE(fs::exists(outside));
  // The refused calls have not touched the bundle that is cached.
  EXPECT_EQ(FilesInFolder().size(), 1u);
  EXPECT_TRUE(cache.ClearAllCachedVersions("farm.bundle"));
  EXPECT_FALSE(fs::exists(Folder()));
  EXPECT_TRUE(fs::exists(cache.Root()));
}

}  // namespace
