/*
 * Drives an AssetBundleManager through whole downloads, openings and deletions inside an engine
 * harness, with a scripted HTTP server as the bundle storage. The fixture builds the app's scenes
 * and two catalogue records, farm and barn, and collects the progress reports in one list. Each
 * test scripts replies, starts a manager routine and then pumps frames with RunUntil or
 * AdvanceTime, since a routine moves on only as the harness runs. Results are read from the
 * reports, the preference marks, the loaded scenes, the log and the server's request count.
 */
#include "playback/asset_bundle_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/json/schema.h"
#include "engine/services/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "playback/bundle_test_support.h"
#include "playback/orvo_player_scenes_manager.h"
#include "playback/scene_manager_base_scenes.h"
#include "engine/world/camera.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
namespace Model = KestrionCommons::Firebase::Model;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::BuildScenes;
using OrvoVRPlayer::Bundles::BundleCache;
using engine::SceneManager;
using testing_support::ScriptedReply;

// Each comparison adds 0 or 1, so a scene loaded twice gives 2 and one that is not loaded gives 0.
int Loaded(const char* sceneName) {
  int n = 0;
  for (auto* scene : SceneManager::LoadedScenes()) n += scene->name() == sceneName;
  return n;
}

// False when the scene is not loaded or one of its roots is switched off; a loaded scene without
// roots counts as active.
bool RootsActive(const char* sceneName) {
  engine::Scene* scene = SceneManager::GetSceneByName(sceneName);
  if (!scene) return false;
  for (auto* root : scene->GetRootObjects()) {
    if (!root->activeSelf()) return false;
  }
  return true;
}

// The app's own scenes "Main" (menu, scene manager, bundle manager with its bar) and "Loader"; the
// bundles come from a scripted storage server through the catalogue's media records.
class AssetBundleManagerTest : public ::testing::Test {
 protected:
  // The order matters: the scenes are registered before Main is loaded, loading Main runs the
  // lambda that fills the raw pointers, and the records need the client created after that. The
  // storage base is set last, before a test body starts a request.
  void SetUp() override {
    BuildScenes::Current().Add("Main.scene.json", [this](engine::Scene& s) {
      s.CreateObject("Menu");
      scenes = &s.CreateObject("Scenes").AddComponent<OrvoPlayerScenesManager>();
      bar = &s.CreateObject("Bar").AddComponent<engine::Image>();
      engine::SceneObject& eye = s.CreateObject("Eye");
      eye.tag = engine::Camera::kMainCameraTag;
      camera = &eye.AddComponent<engine::Camera>();
      auto& bundles = s.CreateObject("Bundles").AddComponent<AssetBundleManager>();
      bundles.ProgressBar_ = engine::Ref<engine::Image>(bar);
      bundles.scenemanager = engine::Ref<OrvoPlayerScenesManager>(scenes);
      manager = &bundles;
    });
    BuildScenes::Current().Add("Loader.scene.json", [](engine::Scene& s) { s.CreateObject("LoaderScreen"); });
    SceneManager::LoadSceneNow("Main");
    client = &SceneManager::GetActiveScene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
    farm = Mesh("b1", "FarmBundle", "m-farm", "farm.bundle");
    barn = Mesh("b2", "BarnBundle", "m-barn", "barn.bundle");
    Serve("/o/flamelink/media/farm.bundle", ScriptedReply::Text(200, farmText));
    Serve("/o/flamelink/media/barn.bundle", ScriptedReply::Text(200, barnText));
    manager->progressCallback.AddListener([this](std::string url, float value) { reports.emplace_back(url, value); });
    harness.Step();
    KestrionCommons::Firebase::Database::FirebaseDatabaseManager::DB_STORAGE_BASE = server.Url("/o/");
  }

  // Stores two linked records: the media record under its id, and the mesh that names this id in
  // assetsBundleIds. The manager gets the bundle URL and file name by following that link, so both
  // must be in the client's collections.
  std::shared_ptr<Model::Mesh3D> Mesh(const std::string& id, const std::string& title, const std::string& mediaId,
                                      const std::string& file) {
    auto media = KestrionCommons::Firebase::Json::Deserialize<std::shared_ptr<Model::Media>>(
        nlohmann::json{{"id", mediaId}, {"file", file}, {"type", "files"}}.dump());
    EXPECT_FALSE(media.failed()) << media.error;
    client->mediaCollection.Set(mediaId, *media.value);
    auto mesh = std::make_shared<Model::Mesh3D>();
    mesh->id = id;
    mesh->title = title;
    mesh->assetsBundleIds = std::vector<std::string>{mediaId};
    client->mesh3dCollection.Set(id, mesh);
    return mesh;
  }
  void Serve(const std::string& path, ScriptedReply reply) { server.Script(path, std::move(reply)); }
  // Compares the whole path, so farm and barn requests are counted apart.
  size_t RequestsFor(const std::string& file) const {
    const auto all = server.Requests();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path == "/o/flamelink/media/" + file; }));
  }
  std::vector<std::pair<std::string, float>> ReportsFor(const std::string& url) const {
    std::vector<std::pair<std::string, float>> mine;
    for (const auto& r : reports) {
      if (r.first == url) mine.push_back(r);
    }
    return mine;
  }
  // The mark of a finished first download is a preference with the bundle URL as its key and 1 as
  // its value. A missing key reads as 0, meaning not downloaded.
  bool Downloaded(const Model::Mesh3D& mesh) const { return engine::Preferences::GetInt(*mesh.Url(), 0) == 1; }
  // Starts the routine without waiting for its end; the caller has to pump the harness afterwards.
  void Get(const std::shared_ptr<Model::Mesh3D>& mesh) { manager->StartRoutine(manager->GetAssetBundle(mesh)); }
  // Finds the folder a download wrote only as long as MediaFile gives the same name that
  // BundleCache::NameOf takes from the URL.
  fs::path CacheFolder(const Model::Mesh3D& mesh) const { return BundleCache::Current().FolderOf(*mesh.MediaFile()); }

  // The length of 400 is what the chunked replies are reckoned from: a first piece of 200 is a
  // progress of 0.5, and one of 100 is 0.25.
  const std::string farmText = bundle_testing::BundleText("Scenarios/Farm.scene.json", "Cow", 400);
  const std::string barnText = bundle_testing::BundleText("Scenarios/Barn.scene.json", "Hay", 400);
  // Declared before the harness and so destroyed after it: the server still exists while the
  // engine shuts down.
  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  OrvoPlayerScenesManager* scenes = nullptr;
  engine::Camera* camera = nullptr;
  engine::Image* bar = nullptr;
  AssetBundleManager* manager = nullptr;
  FirebaseDatabaseOrvovr* client = nullptr;
  std::shared_ptr<Model::Mesh3D> farm, barn;
  std::vector<std::pair<std::string, float>> reports;
};

// Takes one bundle through both requests and the way back. The first half must end with a mark and
// no scene, the second must use the cached copy and change scenes on a fixed timetable.
TEST_F(AssetBundleManagerTest, TheFirstRequestOnlyDownloadsTheSecondOpensTheSceneBehindTheLoader) {
  // Ten pieces of 40 with 60 ms between them spread the download over many frames, so reports
  // below 1 can be seen.
  Serve("/o/flamelink/media/farm.bundle", ScriptedReply::Chunked(farmText, 40, std::chrono::milliseconds(60)));
  Get(farm);
  Get(farm);  // ignored while the first runs
  // Checked before a frame has run: starting the routine has already queued the URL, and the
  // second call has not added it again.
  EXPECT_EQ(manager->DownloadQueue, std::vector<std::string>{*farm->Url()});
  ASSERT_TRUE(harness.RunUntil([&] { return Downloaded(*farm) && manager->DownloadQueue.empty(); }));
  // Gives the progress routines time to send the final 1, empty AllProgress and set the bar back
  // to 0.
  harness.AdvanceTime(0.5);
  const auto mine = ReportsFor(*farm->Url());
  ASSERT_GE(mine.size(), 3u);
  EXPECT_EQ(mine.back().second, 1.0f);
  // Stops one short of the end, so the closing 1 is left out and must be the sole report that
  // reaches 1.
  for (size_t i = 0; i + 1 < mine.size(); ++i) EXPECT_LT(mine[i].second, 1.0f);
  EXPECT_EQ(RequestsFor("farm.bundle"), 1u);
  EXPECT_EQ(Loaded("Loader"), 0);
  EXPECT_EQ(SceneManager::GetSceneByName("Farm"), nullptr);
  EXPECT_FALSE(harness.Log().Contains("Asset loaded"));
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_TRUE(manager->AllProgress.empty());

  // Emptied so that the check near the end proves that opening a cached bundle reports no
  // progress.
  reports.clear();
  Get(farm);
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Contains("Asset loaded"); }));
  harness.Step();  // t = 0: the loader starts loading, the main scene is still shown
  EXPECT_EQ(manager->filepath, std::vector<std::string>{"Scenarios/Farm.scene.json"});
  EXPECT_EQ(manager->sceneName, "Farm");
  EXPECT_TRUE(manager->DownloadQueue.empty());
  // The steps of 1.9 and 0.2 fall on either side of the 2 s mark: at 1.9 the loader is loaded but
  // Main is active, at 2.1 the loader has taken over.
  harness.AdvanceTime(1.9);
  EXPECT_EQ(Loaded("Loader"), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(engine::Camera::main(), camera);
  harness.AdvanceTime(0.2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loader");
  EXPECT_EQ(camera->sceneObject().tag, "Untagged") << "the scenario's rig brings the main camera";
  harness.AdvanceTime(3);  // t = 5.1: the scenario is loading
  EXPECT_EQ(Loaded("Farm"), 1);
  EXPECT_TRUE(RootsActive("Main"));
  harness.AdvanceTime(2);  // the load is seen done at the next test, 2 s later
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Farm");
  // Main stays loaded with its roots switched off, which lets the return show the same objects and
  // the same camera again.
  EXPECT_FALSE(RootsActive("Main"));
  EXPECT_EQ(Loaded("Loader"), 0);
  // The bundle is released once the scene is up; the next line shows that the scene's objects
  // outlive it.
  EXPECT_FALSE(manager->bundle->isLoaded());
  EXPECT_EQ(SceneManager::GetSceneByName("Farm")->GetRootObjects().at(0)->name(), "Cow");
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(RequestsFor("farm.bundle"), 1u);

  // And back: the scene manager returns to "Main".
  scenes->gobacktoorvoplayer();
  harness.AdvanceTime(2.5);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_TRUE(RootsActive("Main"));
  EXPECT_EQ(Loaded("Farm"), 0);
  EXPECT_EQ(engine::Camera::main(), camera) << "tagged again on the return";
}

// The failure must leave neither a mark nor a cached copy, or the next request would try to open a
// bundle that was never received.
TEST_F(AssetBundleManagerTest, AFailedFirstDownloadReportsTwoOnceAndIsTriedAfreshNextTime) {
  Serve("/o/flamelink/media/farm.bundle", ScriptedReply::Text(404, ""));
  Get(farm);
  ASSERT_TRUE(harness.RunUntil([&] { return manager->DownloadQueue.empty(); }));
  harness.AdvanceTime(0.5);
  auto mine = ReportsFor(*farm->Url());
  ASSERT_FALSE(mine.empty());
  EXPECT_EQ(mine.back().second, 2.0f);
  // Counts the final values, 1 and 2 alike, so a success report beside the failure or a second 2
  // would fail here.
  EXPECT_EQ(std::count_if(mine.begin(), mine.end(), [](const auto& r) { return r.second >= 1; }), 1);
  EXPECT_TRUE(harness.Log().Contains("HTTP/1.1 404"));
  EXPECT_FALSE(Downloaded(*farm));
  EXPECT_TRUE(manager->AllProgress.empty());

  reports.clear();
  // Scripting the same path again replaces the 404 reply.
  Serve("/o/flamelink/media/farm.bundle", ScriptedReply::Text(200, farmText));
  Get(farm);
  ASSERT_TRUE(harness.RunUntil([&] { return Downloaded(*farm) && manager->DownloadQueue.empty(); }));
  harness.AdvanceTime(0.3);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().second, 1.0f);
  // One request for the failed attempt and one for the retry.
  EXPECT_EQ(RequestsFor("farm.bundle"), 2u);
}

// The bar shows the mean over the running downloads, while the reports stay separate for each URL.
TEST_F(AssetBundleManagerTest, TwoDownloadsShowTheirMeanAndEveryListenerHearsBoth) {
  std::vector<std::string> second;
  // Notes each URL once, in the order of its first report, which the comparison at the end relies
  // on.
  manager->progressCallback.AddListener([&](std::string url, float) {
    if (std::find(second.begin(), second.end(), url) == second.end()) second.push_back(url);
  });
  // Half of the farm and a quarter of the barn arrive, then the rest 1.5 s per piece later.
  Serve("/o/flamelink/media/farm.bundle", ScriptedReply::Chunked(farmText, 200, std::chrono::milliseconds(1500)));
  // The pause of 1.5 s holds both downloads at a known fraction long enough to read the bar.
  Serve("/o/flamelink/media/barn.bundle", ScriptedReply::Chunked(barnText, 100, std::chrono::milliseconds(1500)));
  Get(farm);
  Get(barn);
  ASSERT_EQ(manager->AllProgress.size(), 2u);
  ASSERT_TRUE(harness.RunUntil([&] {
    // The size is tested first because finished requests leave the list, and the indexes would
    // then be out of range.
    return manager->AllProgress.size() == 2 && manager->AllProgress[0]->downloadProgress() == 0.5f &&
           manager->AllProgress[1]->downloadProgress() == 0.25f;
  }));
  harness.AdvanceTime(0.25);
  // (0.5 + 0.25) / 2 = 0.375.
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.375f);
  ASSERT_TRUE(harness.RunUntil([&] { return Downloaded(*farm) && Downloaded(*barn); }));
  ASSERT_TRUE(harness.RunUntil([&] { return manager->AllProgress.empty(); }));
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_EQ(second, (std::vector<std::string>{*farm->Url(), *barn->Url()}));
  EXPECT_EQ(ReportsFor(*farm->Url()).back().second, 1.0f);
  EXPECT_EQ(ReportsFor(*barn->Url()).back().second, 1.0f);
}

TEST_F(AssetBundleManagerTest, DeleteRemovesTheCachedBundleDownloadingItFirstWhenMissing) {
  manager->StartRoutine(manager->deleteassetbundle(farm));
  // The folder is missing at the start too, so the request count has to be part of the condition.
  // The cache makes the folder before it sends the request, so both hold together only after the
  // deletion.
  ASSERT_TRUE(harness.RunUntil([&] { return RequestsFor("farm.bundle") == 1 && !fs::exists(CacheFolder(*farm)); }));
  harness.Step(2);
  EXPECT_TRUE(harness.Log().Contains("On delete assets"));
  // A download made for a deletion sends no progress to the listeners.
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(manager->bundle->isLoaded());

  engine::Preferences::SetInt(*farm->Url(), 1);  // marked, though the copy is gone: fetched again, opened
  Get(farm);
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Contains("Asset loaded"); }));
  EXPECT_TRUE(fs::exists(CacheFolder(*farm)));
  // Started while the opening waits its frame: the opening keeps the bundle it loaded.
  manager->StartRoutine(manager->deleteassetbundle(farm));
  ASSERT_TRUE(harness.RunUntil([&] { return !fs::exists(CacheFolder(*farm)); }));
  // One request came from the first deletion and one from the opening; the second deletion worked
  // from the cached copy.
  EXPECT_EQ(RequestsFor("farm.bundle"), 2u);
}

// A cache name of ".." would resolve to the parent of the cache root. The marker file is put
// there, and it must survive along with the root.
TEST_F(AssetBundleManagerTest, ABundleSceneNamedDotDotNeverClearsMoreThanItsFolder) {
  Serve("/o/flamelink/media/farm.bundle", ScriptedReply::Text(200, bundle_testing::BundleText("x/..", "Cow")));
  const fs::path keep = BundleCache::Current().Root().parent_path() / "keep.txt";
  // Nothing has been cached yet, so the parent folder may not exist and the marker could not be
  // written.
  fs::create_directories(keep.parent_path());
  std::ofstream(keep) << "x";
  manager->StartRoutine(manager->deleteassetbundle(farm));
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Contains("Refused to clear the bundle cache folder"); }));
  EXPECT_TRUE(fs::exists(keep));
  EXPECT_TRUE(fs::exists(BundleCache::Current().Root()));
}

// The mark sends the request down the opening path, which has to download after all and fails with
// 503. The listeners get a single 2 with no progress before it.
TEST_F(AssetBundleManagerTest, ACachedBundleThatCannotBeHadOpensNothing) {
  engine::Preferences::SetInt(*farm->Url(), 1);  // marked downloaded, but the cache was cleared
  Serve("/o/flamelink/media/farm.bundle", ScriptedReply::Text(503, ""));
  Get(farm);
  ASSERT_TRUE(harness.RunUntil([&] { return manager->DownloadQueue.empty(); }));
  // Longer than the 2 s after which a successful opening would show the loader, so a late scene
  // change would be noticed.
  harness.AdvanceTime(3);
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, float>>{{*farm->Url(), 2.0f}}));
  EXPECT_EQ(Loaded("Loader"), 0);
  EXPECT_EQ(manager->bundle, nullptr);
  EXPECT_TRUE(harness.Log().Contains("HTTP/1.1 503"));
}

}  // namespace
