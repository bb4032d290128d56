/*
 * Runs the loader and the leave-app request in a real scene, with a local server in place of the
 * bundle storage, a lambda in place of the popup and a shell script in place of the browser.
 * Pressing an experience therefore leaves traces the tests can count: requests at the server,
 * questions in a list and pages in a file. A separate test at the end loads the same components
 * from scene text and checks that their references to each other resolve.
 */
#include "playback/experience_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/json/schema.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "engine/core/scene_object.h"
#include "playback/asset_bundle_manager.h"
#include "playback/bundle_test_support.h"
#include "playback/bundle_types.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
namespace Model = KestrionCommons::Firebase::Model;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using testing_support::ScriptedReply;

// A front end's experience start: catalogue, bundle manager, loader and leave-app request with a
// popup that the test answers, and a browser that writes the pages it is asked to open into a file.
class ExperienceLoaderTest : public ::testing::Test {
 protected:
  // The components are wired by hand before the first step, so they are already connected when
  // they start. The catalogue is filled directly, without a database connection.
  void SetUp() override {
    auto& scene = harness.scene();
    client = &scene.CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
    bundles = &scene.CreateObject("Bundles").AddComponent<AssetBundleManager>();
    auto& ui = scene.CreateObject("UI");
    loader = &ui.AddComponent<ExperienceLoader>();
    request = &ui.AddComponent<UILeaveAppRequest>();
    loader->leaveapp = engine::Ref<UILeaveAppRequest>(request);
    request->load = engine::Ref<ExperienceLoader>(loader);
    // Keeps both answers and ends at once, so no popup stays open. A test decides later by calling
    // answerYes or answerNo, possibly after checks of its own.
    request->yesNoPopup = [this](std::string title, std::string text, std::function<void()> yes,
                                 std::function<void()> no) -> engine::Routine {
      asked.push_back(title + " / " + text);
      answerYes = std::move(yes);
      answerNo = std::move(no);
      co_return;
    };
    const fs::path browser = harness.dataFolder() / "browser.sh";
    fs::create_directories(browser.parent_path());
    // The script appends its first argument as one line to the file. Opening two pages would thus
    // leave two lines, which makes a repeated opening visible.
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Opened().string() << "'\n";
    // Without the execute permission the script could not be started as a program.
    fs::permissions(browser, fs::perms::owner_all);
    loader->browser = browser.string();
    harness.Step();
    // This is a static setting that outlasts the test, so each test points it at its own server.
    KestrionCommons::Firebase::Database::FirebaseDatabaseManager::DB_STORAGE_BASE = server.Url("/o/");
    auto media = KestrionCommons::Firebase::Json::Deserialize<std::shared_ptr<Model::Media>>(
        R"({"id": "m1", "file": "farm.bundle", "type": "files"})");
    client->mediaCollection.Set("m1", *media.value);
    // Three meshes refer to the same media entry, but only b1 and b3 carry the title "FarmBundle";
    // b2 is there to be passed over.
    for (const char* id : {"b1", "b2", "b3"}) {
      auto mesh = std::make_shared<Model::Mesh3D>();
      mesh->id = id;
      mesh->title = std::string(id) == "b2" ? "Other" : "FarmBundle";
      mesh->assetsBundleIds = std::vector<std::string>{"m1"};
      client->mesh3dCollection.Set(id, mesh);
    }
    server.Script("/o/flamelink/media/farm.bundle",
                  ScriptedReply::Text(200, bundle_testing::BundleText("Farm.scene.json", "Cow")));
  }

  // No scene name and an empty one are different cases for the loader, hence the optional: nullopt
  // is ignored, while "" means a web tour.
  std::shared_ptr<Model::Experience> Experience(std::optional<std::string> sceneName, std::string url = "") {
    auto experience = std::make_shared<Model::Experience>();
    experience->SceneName = std::move(sceneName);
    experience->url = std::move(url);
    return experience;
  }
  fs::path Opened() const { return harness.dataFolder() / "opened.txt"; }
  std::string OpenedPages() const {
    std::ifstream in(Opened());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Declared before the harness and so destroyed after it: the scene's objects are gone before the
  // server they talk to.
  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  FirebaseDatabaseOrvovr* client = nullptr;
  AssetBundleManager* bundles = nullptr;
  ExperienceLoader* loader = nullptr;
  UILeaveAppRequest* request = nullptr;
  std::vector<std::string> asked;
  std::function<void()> answerYes, answerNo;
};

TEST_F(ExperienceLoaderTest, ASceneExperienceAsksForTheBundleOfEveryMeshWithItsTitle) {
  std::vector<std::string> urls;
  bundles->progressCallback.AddListener([&](std::string url, float value) {
    // A value of 1 marks a finished download, so the list gets one entry per completed bundle.
    if (value == 1) urls.push_back(url);
  });
  // Neither a part of the title nor another letter case may match "FarmBundle".
  for (const char* name : {"Farm", "farmbundle"}) loader->OnPlayExperiencePressed(Experience(std::string(name)));
  loader->OnPlayExperiencePressed(Experience(std::nullopt));
  // Gives a wrongly started download the frames to reach the server before the count is checked.
  harness.Step(2);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(bundles->DownloadQueue.empty());

  asked.clear();
  loader->OnPlayExperiencePressed(Experience("FarmBundle"));
  // b1 and b3 share the bundle file: the second request for it is ignored while the first runs.
  EXPECT_EQ(bundles->DownloadQueue.size(), 1u);
  // The queue empties only when the download is through, which takes real time on the local
  // server.
  ASSERT_TRUE(harness.RunUntil([&] { return bundles->DownloadQueue.empty(); }));
  // Lets time pass after the download, so a late second request or completion would show up in the
  // counts below.
  harness.AdvanceTime(0.3);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(urls.size(), 1u);
  EXPECT_TRUE(asked.empty());
}

TEST_F(ExperienceLoaderTest, AWebTourOpensItsPageOnlyAfterYes) {
  loader->OpenURL();  // nothing accepted yet
  // The empty scene name selects the web tour branch, which asks within this same call; no step is
  // needed before the question is checked.
  loader->OnPlayExperiencePressed(Experience("", "http://tour.example/farm"));
  EXPECT_TRUE(harness.Log().Contains("virtual tour"));
  ASSERT_EQ(asked, std::vector<std::string>{"You are about to leave the app / Would you like to continue ?"});
  EXPECT_EQ(loader->url, "http://tour.example/farm");
  answerNo();
  EXPECT_FALSE(loader->leaveappaccept);
  // Must open nothing after a no. The proof comes at the end of the test, where the file holds the
  // barn page alone.
  loader->OpenURL();

  loader->OnPlayExperiencePressed(Experience("", "http://tour.example/barn"));
  answerYes();
  EXPECT_TRUE(loader->leaveappaccept);
  // The browser is a separate process, so its line appears some time after the call.
  ASSERT_TRUE(harness.RunUntil([&] { return !OpenedPages().empty(); }));
  // Further frames give a second opening the chance to show itself before the exact comparison.
  harness.Step(10);
  EXPECT_EQ(OpenedPages(), "http://tour.example/barn\n");
}

TEST_F(ExperienceLoaderTest, WithoutAPopupNothingIsAskedAndSecondInstancesGo) {
  // This scene has no PopupManager either, so the request falls through to its error message.
  request->yesNoPopup = nullptr;
  loader->OnPlayExperiencePressed(Experience("", "http://tour.example/farm"));
  EXPECT_TRUE(harness.Log().Contains("No popup to ask about leaving the app"));

  auto& extra = harness.scene().CreateObject("Extra");
  // The references are taken before the step that destroys the objects; afterwards only they can
  // tell that the objects are gone.
  const engine::Ref<engine::SceneObject> extraRef(extra);
  extra.AddComponent<ExperienceLoader>();
  auto& extra2 = harness.scene().CreateObject("Extra2");
  const engine::Ref<engine::SceneObject> extra2Ref(extra2);
  extra2.AddComponent<UILeaveAppRequest>();
  harness.Step();
  EXPECT_FALSE(extraRef.IsAlive());
  EXPECT_FALSE(extra2Ref.IsAlive());
  // The first instances stay registered: a duplicate's removal must not clear or replace them.
  EXPECT_EQ(ExperienceLoader::Instance(), loader);
  EXPECT_EQ(UILeaveAppRequest::Instance(), request);
}

TEST(ContentSceneData, AMainSceneWiresTheBundleManagerAndTheLeaveAppRequest) {
  testing_support::EngineHarness harness;
  // The component types have to be known to the registry before the scene text names them.
  RegisterContentTypes(engine::TypeRegistry::Current());
  std::string error;
  ASSERT_TRUE(engine::SceneFile::LoadText(R"({"objects": [
      {"name": "Scenes", "components": [{"type": "OrvoPlayerScenesManager"}]},
      {"name": "Bar", "components": [{"type": "Image"}]},
      {"name": "Bundles", "components": [{"type": "AssetBundleManager",
                                          "fields": {"ProgressBar_": "Bar:Image", "scenemanager": "Scenes"}}]},
      {"name": "UI", "components": [{"type": "ExperienceLoader", "fields": {"leaveapp": "UI"}},
                                    {"type": "UILeaveAppRequest", "fields": {"load": "UI"}}]}]})",
                                          "Main.scene.json", harness.scene(), error))
      << error;
  auto* bundles = AssetBundleManager::Instance();
  ASSERT_NE(bundles, nullptr);
  EXPECT_EQ(bundles->scenemanager.Get(), OrvoPlayerScenesManager::Instance());
  EXPECT_NE(bundles->ProgressBar_.Get(), nullptr);
  ASSERT_NE(ExperienceLoader::Instance(), nullptr);
  // Both fields name only the object "UI", which holds both components, so the field's type
  // decides which one is meant. The loader is listed first, so its reference also points ahead to
  // a component that comes later in the text.
  EXPECT_EQ(ExperienceLoader::Instance()->leaveapp.Get(), UILeaveAppRequest::Instance());
  EXPECT_EQ(UILeaveAppRequest::Instance()->load.Get(), ExperienceLoader::Instance());
}

}  // namespace
