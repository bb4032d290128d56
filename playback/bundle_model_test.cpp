/*
 * Tests bundled models from the JSON list to a tapped, animated object. The helpers take a
 * ready-made bundle and swap its file list or the path its scene places, so a case differs from a
 * loadable bundle in a chosen spot. BundleModelTest feeds such text straight to AssetBundle::Load,
 * while ServedBundleTest adds a local storage backend and a main camera and fetches the bundles by
 * web request. The refusal tests also look at the temporary cache, because a refused bundle must
 * leave no unpacked files.
 */
#include "playback/bundle_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/testing/catalogue_fixture.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/models/model_test_support.h"
#include "engine/services/app_paths.h"
#include "engine/ui/screen.h"
#include "engine/world/animator.h"
#include "engine/world/camera.h"
#include "foundation/convert_utils.h"
#include "playback/asset_bundle.h"
#include "playback/bundle_cache.h"
#include "playback/bundle_files.h"
#include "playback/device/bundle_selected_controller.h"
#include "playback/device/device_types.h"
#include "playback/device/scene_controller.h"
#include "testing/engine_harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using OrvoVRPlayer::Bundles::AssetBundle;
using OrvoVRPlayer::Bundles::BundleModel;
using OrvoVRPlayer::Bundles::BundleRequest;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

json FileEntry(const std::string& path, const std::string& bytes) {
  return {{"path", path}, {"data", KestrionCommons::Utils::ConvertUtils::Base64Encode(bytes)}};
}

// The bundle the model script makes: Models/robot.glb and the scene "robot" placing it.
json MadeBundle() { return json::parse(Bytes(model_test::MadeModel("robot.bundle"))); }

fs::path UnpackedRoot() { return engine::AppPaths::temporaryCachePath() / "bundle-files"; }

// The root folder itself may stay behind empty, as removing a bundle deletes just its own
// subfolder.
bool NothingUnpacked() {
  std::error_code ec;
  return !fs::exists(UnpackedRoot(), ec) || fs::is_empty(UnpackedRoot(), ec);
}

class BundleModelTest : public ::testing::Test {
 protected:
  // The bundle's scene names device components, so their types are registered before the test body
  // loads it.
  BundleModelTest() { RegisterDeviceTypes(engine::TypeRegistry::Current()); }

  testing_support::EngineHarness harness;
};

// Each case must be refused with its own message, so a bundle stopped by the wrong check fails the
// test too.
TEST_F(BundleModelTest, UnsafeOrDamagedFilesRefuseTheWholeBundleAndLeaveNothingUnpacked) {
  const std::string glb = Bytes(model_test::MadeModel("robot.glb"));
  const std::string gltf = Bytes(model_test::MadeModel("robot.gltf"));
  const std::string bin = Bytes(model_test::MadeModel("robot.bin"));
  auto withFiles = [](json files) {
    json bundle = MadeBundle();
    bundle["files"] = std::move(files);
    return bundle;
  };
  json outside = json::parse(gltf);
  outside["buffers"][0]["uri"] = "../../robot.bin";  // above the bundle's own folder
  // The scene is changed and the files are left alone: the placed path is plain and well formed,
  // but the list has no such entry.
  json placesMissing = MadeBundle();
  placesMissing["scenes"][0]["scene"]["objects"][0]["components"][0]["fields"]["path"] = "Models/other.glb";
  // Here the placed file is in the bundle, so the refusal rests on its .bin extension.
  json placesNonModel = withFiles({FileEntry("Models/robot.glb", glb), FileEntry("Models/robot.bin", bin)});
  placesNonModel["scenes"][0]["scene"]["objects"][0]["components"][0]["fields"]["path"] = "Models/robot.bin";
  json oldFormat = MadeBundle();
  oldFormat["orvoBundle"] = 1;
  const struct {
    const char* what;
    json bundle;
    const char* error;
  } cases[] = {
      {"files not a list", withFiles(json::object()), "not a list"},
      {"entry without data", withFiles({{{"path", "a.bin"}}}), "needs a text \"path\""},
      {"climbs out", withFiles({FileEntry("../robot.glb", glb)}), "not a plain path"},
      {"absolute", withFiles({FileEntry("/tmp/robot.glb", glb)}), "not a plain path"},
      {"backslash", withFiles({FileEntry("Models\\robot.glb", glb)}), "not a plain path"},
      {"empty segment", withFiles({FileEntry("Models//robot.glb", glb)}), "not a plain path"},
      {"twice", withFiles({FileEntry("Models/robot.glb", glb), FileEntry("Models/robot.glb", glb)}), "twice"},
      {"clash", withFiles({FileEntry("Models", "x"), FileEntry("Models/robot.glb", glb)}), "clashes"},
      {"not base64", withFiles({{{"path", "Models/robot.glb"}, {"data", "%%%"}}}), "not Base64"},
      {"cut model", withFiles({FileEntry("Models/robot.glb", glb.substr(0, glb.size() / 2))}),
       "model Models/robot.glb is refused: binary glTF length does not match"},
      {"model names a file outside",
       withFiles({FileEntry("Models/robot.glb", glb), FileEntry("Models/robot.gltf", outside.dump()),
                  FileEntry("Models/robot.bin", bin)}),
       "model Models/robot.gltf is refused: model references a file outside its bundle"},
      {"places a missing model", placesMissing, "places a model the bundle does not hold: \"Models/other.glb\""},
      {"places a file that is no model", placesNonModel, "places a model the bundle does not hold"},
      {"files in format 1", oldFormat, "format 1 carries no files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(AssetBundle::Load(c.bundle.dump(), error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Cases that fail late, such as the clash or the cut model, have already written files by
    // then, so the cache is looked at after each one.
    EXPECT_TRUE(NothingUnpacked());
  }
  harness.Step();
  EXPECT_EQ(engine::SceneManager::GetSceneByName("robot"), nullptr);
}

// Covers a text model with its buffer in a subfolder: the uri is relative to the model, so
// "parts/robot.bin" named by Models/robot.gltf means Models/parts/robot.bin.
TEST_F(BundleModelTest, ATextModelWithItsBufferBesideItLoadsAndUnloadingRemovesTheFiles) {
  json bundle = MadeBundle();
  bundle["files"] = {FileEntry("Models/parts/robot.bin", Bytes(model_test::MadeModel("robot.bin"))),
                     FileEntry("Models/robot.gltf", [] {
                       json doc = json::parse(Bytes(model_test::MadeModel("robot.gltf")));
                       doc["buffers"][0]["uri"] = "parts/robot.bin";
                       return doc.dump();
                     }())};
  bundle["scenes"][0]["scene"]["objects"][0]["components"][0]["fields"]["path"] = "Models/robot.gltf";
  std::string error;
  auto loaded = AssetBundle::Load(bundle.dump(), error);
  ASSERT_NE(loaded, nullptr) << error;
  const fs::path folder = loaded->FilesFolder();
  EXPECT_TRUE(fs::is_regular_file(folder / "Models" / "parts" / "robot.bin"));
  engine::Scene& scene = engine::SceneManager::LoadSceneNow("robot", engine::LoadSceneMode::Additive);
  ASSERT_EQ(scene.rootCount(), 2);
  const BundleModel* model = scene.GetRootObjects()[0]->GetComponent<BundleModel>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->model().clipNames, (std::vector<std::string>{"Arm", "Jump"}));
  loaded->Unload();
  EXPECT_FALSE(fs::exists(folder));
  // The built model lives in the scene and no longer needs the files, so it outlasts the folder.
  EXPECT_NE(scene.GetRootObjects()[0]->GetComponent<BundleModel>()->model().root, nullptr);
}

// The local backend's storage serves the bundles; a camera 10 in front of the origin looks at the model.
class ServedBundleTest : public BundleModelTest {
 protected:
  // Static because it supplies the initializer of the backend member, before the object is
  // complete. The damaged bundle's Base64 is sound, so it passes decoding and is stopped at the
  // model check.
  static backend_testing::StorageFiles Files() {
    const std::string good = Bytes(model_test::MadeModel("robot.bundle"));
    json damaged = MadeBundle();
    std::string glb = Bytes(model_test::MadeModel("robot.glb"));
    // Dropping 8 bytes makes the total length in the binary glTF header too large for the file.
    glb.resize(glb.size() - 8);  // a download cut short before it was bundled
    damaged["files"] = {FileEntry("Models/robot.glb", glb)};
    return {{"flamelink/media/robot.bundle", good}, {"flamelink/media/damaged.bundle", damaged.dump()}};
  }
  // In the address, %2F keeps the slashes of the stored object's name inside one URL segment. The
  // engine runs until the request ends, in success or failure, so callers check result()
  // themselves.
  std::shared_ptr<BundleRequest> Fetch(const std::string& name) {
    auto request = BundleRequest::GetAssetBundle(backend.StorageRoot() + "flamelink%2Fmedia%2F" + name + "?alt=media", 1);
    request->SendWebRequest();
    EXPECT_TRUE(harness.RunUntil([&] { return request->IsDone(); }));
    return request;
  }
  engine::Camera& Eye() {
    engine::Screen::SetResolution(800, 600);
    engine::SceneObject& eye = harness.scene().CreateObject("Eye");
    eye.tag = engine::Camera::kMainCameraTag;
    eye.transform().SetPosition({0, 0, -10});
    return eye.AddComponent<engine::Camera>();
  }
  // Depth-first search by name that starts with the given object itself; the first match wins, and
  // null means there is none.
  static engine::SceneObject* Find(engine::SceneObject& from, const std::string& name) {
    if (from.name() == name) return &from;
    for (engine::SceneObject* child : from.transform().children()) {
      if (engine::SceneObject* found = Find(*child, name)) return found;
    }
    return nullptr;
  }

  // Declared in the derived class, so it starts after the harness and is gone before it.
  backend_testing::LocalBackend backend{{}, Files()};
};

// Follows one bundle all the way: download, scene load, model tree, then a tap. The tap must reach
// the scene's controller, which selects the root object, and start the clip named after the node
// that was hit.
TEST_F(ServedBundleTest, TheServedModelHasTheFilesNodesMeshesAndClipsAndATapOnItsArmPlaysTheArmClip) {
  ASSERT_TRUE(backend.started());
  auto request = Fetch("robot.bundle");
  ASSERT_EQ(request->result(), BundleRequest::Result::Success) << request->error();
  EXPECT_EQ(request->assetBundle()->GetAllScenePaths(), std::vector<std::string>{"Scenes/robot.scene.json"});
  engine::Camera& camera = Eye();
  engine::Scene& scene = engine::SceneManager::LoadSceneNow("robot", engine::LoadSceneMode::Additive);
  ASSERT_EQ(scene.rootCount(), 2);
  engine::SceneObject& robot = *scene.GetRootObjects()[0];
  const BundleModel* placed = robot.GetComponent<BundleModel>();
  ASSERT_NE(placed, nullptr);
  const engine::LoadedModel& model = placed->model();
  ASSERT_NE(model.root, nullptr);
  EXPECT_EQ(model.root->transform().parent(), &robot.transform());
  // Just the last two names are compared, which leaves room for nodes listed in front of them.
  EXPECT_EQ(std::vector<std::string>(model.nodeNames.end() - 2, model.nodeNames.end()),
            (std::vector<std::string>{"Body", "Arm"}));
  EXPECT_EQ(model.meshCount, 1);
  EXPECT_EQ(model.clipNames, (std::vector<std::string>{"Arm", "Jump"}));

  // The scene's own tap selection.
  harness.Step();
  ASSERT_NE(SceneController::Instance(), nullptr);
  SceneController& controller = *SceneController::Instance();
  EXPECT_EQ(controller.objectsInScene.size(), 1u);
  ASSERT_NE(BundleSelectedController::Instance(), nullptr);
  // A point 1.5 to the right of the origin is projected to the screen, so the tap lands on the arm
  // without hard-coded pixel positions.
  const engine::Vector3 arm = camera.WorldToScreenPoint({1.5f, 0, 0});
  engine::Input::state().MovePointer({arm.x, arm.y});
  engine::Input::state().PressPointer(0);
  // The press has to be seen by a frame before it is released.
  harness.Step();
  engine::Input::state().ReleasePointer(0);
  EXPECT_EQ(controller.ObjectSelected(), &robot);
  EXPECT_EQ(model.root->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "Arm");
  harness.AdvanceTime(0.5);
  // Half a second into the clip the arm's z angle must be past 45 degrees, which shows that the
  // animation moves the node and does not just change the state's name.
  EXPECT_GT(Find(*model.root, "Arm")->transform().localEulerAngles().z, 45);
}

// The refusal comes from the content, not the transfer: the request ends with a data error that
// carries the model check's message.
TEST_F(ServedBundleTest, ADamagedServedModelIsRefusedAndItsSceneNeverOpens) {
  ASSERT_TRUE(backend.started());
  auto request = Fetch("damaged.bundle");
  EXPECT_EQ(request->result(), BundleRequest::Result::DataProcessingError);
  EXPECT_NE(request->error().find("Bundle flamelink%2Fmedia%2Fdamaged.bundle is not a content bundle: model Models/robot.glb is refused: "
                                   "binary glTF length does not match"),
            std::string::npos)
      << request->error();
  EXPECT_EQ(request->assetBundle(), nullptr);
  EXPECT_TRUE(NothingUnpacked());
  const fs::path cached = OrvoVRPlayer::Bundles::BundleCache::Current().Root() / "flamelink%2Fmedia%2Fdamaged.bundle";
  // Either no cache folder or an empty one will do; the damaged download must not be kept.
  EXPECT_FALSE(fs::exists(cached) && !fs::is_empty(cached));
  // The good one still comes afterwards: the refusal kept nothing of the damaged one.
  EXPECT_EQ(Fetch("robot.bundle")->result(), BundleRequest::Result::Success);
}

}  // namespace
