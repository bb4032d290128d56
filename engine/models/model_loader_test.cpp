/*
 * Runs the model loader on small models written below the harness's data folder. Two tests load
 * good files and look at the resulting tree, meshes, materials and clip playback. The third makes
 * one bad file or tight limit per case and expects CheckModel and LoadModel to refuse it for the
 * same reason, with the holder object left empty. The harness supplies the scene and moves time
 * on, so poses are read only after a Step.
 */
#include "engine/models/model_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/models/model_test_support.h"
#include "engine/world/animator.h"
#include "engine/world/mesh_renderer.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ModelLoaderTest : public ::testing::Test {
 protected:
  fs::path Bundle() const { return harness.dataFolder() / "bundle"; }
  SceneObject& Holder() { return harness.scene().CreateObject("holder"); }
  // Searches depth first, starting with `from` itself, and returns the first object of that name
  // or null.
  static SceneObject* Find(SceneObject& from, const std::string& name) {
    if (from.name() == name) return &from;
    for (SceneObject* child : from.transform().children()) {
      if (SceneObject* found = Find(*child, name)) return found;
    }
    return nullptr;
  }

  testing_support::EngineHarness harness;
};

TEST_F(ModelLoaderTest, TextAndBinaryFilesGiveTheirNodesMeshesAndClips) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "glb" : "gltf");
    const fs::path file = model_test::WriteModel(Bundle(), binary ? "bin" : "text", binary);
    SceneObject& holder = Holder();
    LoadedModel model;
    std::string error;
    EXPECT_TRUE(CheckModel(file, Bundle(), error)) << error;
    EXPECT_TRUE(holder.transform().children().empty());
    ASSERT_TRUE(LoadModel(file, Bundle(), holder, model, error)) << error;
    ASSERT_NE(model.root, nullptr);
    EXPECT_EQ(model.root->transform().parent(), &holder.transform());
    // Only the last two names are compared, because the importer may put a root of its own in
    // front of the file's nodes.
    EXPECT_EQ(std::vector<std::string>(model.nodeNames.end() - 2, model.nodeNames.end()),
              (std::vector<std::string>{"Body", "Arm"}));
    EXPECT_EQ(model.meshCount, 1);
    EXPECT_EQ(model.clipNames, (std::vector<std::string>{"Arm", "Jump"}));
    SceneObject* arm = Find(*model.root, "Arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(arm->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), 8);
    // 36 indices are 12 triangles.
    EXPECT_EQ(arm->GetComponent<MeshFilter>()->sharedMesh()->triangles().size(), 36u);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 1.5f);
    const auto& materials = arm->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_FLOAT_EQ(materials[0]->color().r, 1);
    EXPECT_FLOAT_EQ(materials[0]->color().g, 0);
  }
}

TEST_F(ModelLoaderTest, ClipsPlayByNameOnTheNodesTheyAnimate) {
  SceneObject& holder = Holder();
  LoadedModel model;
  std::string error;
  ASSERT_TRUE(LoadModel(model_test::WriteModel(Bundle(), "m", false), Bundle(), holder, model, error)) << error;
  Animator* animator = model.root->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  SceneObject* body = Find(*model.root, "Body");
  SceneObject* arm = Find(*model.root, "Arm");
  harness.Step();
  // Nothing has been played yet, so the rest state must leave the body where the file put it.
  EXPECT_NEAR(body->transform().localPosition().y, 0, 1e-4);
  animator->Play("Jump");
  harness.Step();
  // One sixtieth is taken off for the Step just before, so that the pose is read half a second
  // into the clip.
  harness.AdvanceTime(0.5 - 1.0 / 60);
  EXPECT_NEAR(body->transform().localPosition().y, 1, 0.05);
  animator->Play("Arm");
  harness.Step();
  harness.AdvanceTime(0.5 - 1.0 / 60);
  const float z = arm->transform().localEulerAngles().z;
  // Accepts a quarter turn either way, as 270 degrees is the same turn as -90. A reading of 268 is
  // 2 away from 270 and lies on the edge of the tolerance.
  EXPECT_NEAR(std::min(std::abs(z - 90), std::abs(z - 270)), 0, 2) << z;
}

TEST_F(ModelLoaderTest, DamagedOrUnsafeFilesAreRefusedAndCreateNothing) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> make;
    const char* error;
    ModelLimits limits;
  };
  auto text = [](const fs::path& folder) { return model_test::WriteModel(folder, "m", false); };
  // Returns a maker, not a file: each case writes a good model into its own folder when the loop
  // reaches it, and then applies its one change to the JSON.
  auto edit = [text](std::function<void(nlohmann::json&)> change) {
    return [text, change](const fs::path& folder) {
      const fs::path file = text(folder);
      std::ifstream in(file);
      nlohmann::json doc = nlohmann::json::parse(in);
      change(doc);
      // The document was parsed in full above, so truncating the file it came from loses nothing.
      std::ofstream(file, std::ios::trunc) << doc.dump();
      return file;
    };
  };
  ModelLimits fewNodes;
  // The model has at least the nodes Body and Arm, so the count of the file's own node list
  // already refuses it, before any import.
  fewNodes.maxNodes = 1;
  ModelLimits small;
  small.maxFileBytes = 100;
  // The cases that expect "damaged" get past CheckModelFile, since their JSON is valid and the
  // buffer file exists; it is the importer that turns them down.
  const std::vector<Case> cases = {
      {"not json", [](const fs::path& f) { fs::create_directories(f); std::ofstream(f / "m.gltf") << "{\"asset\":"; return f / "m.gltf"; },
       "not valid glTF JSON", {}},
      {"old version", edit([](nlohmann::json& d) { d["asset"]["version"] = "1.0"; }), "not glTF 2.0", {}},
      {"outside", edit([](nlohmann::json& d) { d["buffers"][0]["uri"] = "../m.bin"; }), "outside its bundle", {}},
      {"absolute", edit([](nlohmann::json& d) { d["buffers"][0]["uri"] = "/etc/passwd"; }), "outside its bundle", {}},
      {"remote", edit([](nlohmann::json& d) { d["buffers"][0]["uri"] = "http://example.org/m.bin"; }), "outside its bundle", {}},
      {"missing", edit([](nlohmann::json& d) { d["buffers"][0]["uri"] = "gone.bin"; }), "missing file", {}},
      {"short buffer", [text](const fs::path& f) { const fs::path file = text(f); fs::resize_file(f / "m.bin", 100); return file; },
       "damaged", {}},
      {"bad accessor", edit([](nlohmann::json& d) { d["accessors"][0]["bufferView"] = 42; }), "damaged", {}},
      {"glb length", [](const fs::path& f) { const fs::path file = model_test::WriteModel(f, "m", true);
         // Makes the file four bytes longer than the total length in its header.
         std::ofstream(file, std::ios::app) << "xxxx"; return file; }, "length does not match", {}},
      {"too many nodes", text, "too many nodes", fewNodes},
      {"too large", text, "larger than allowed", small},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's folder also serves as the root, so "../m.bin" leaves it although it would still
    // lie below Bundle().
    const fs::path folder = Bundle() / c.what;
    const fs::path file = c.make(folder);
    SceneObject& holder = Holder();
    LoadedModel model;
    std::string error;
    std::string checked;
    // Each function gets an error string of its own, so a message from the first cannot pass for
    // one from the second.
    EXPECT_FALSE(CheckModel(file, folder, checked, c.limits));
    EXPECT_NE(checked.find(c.error), std::string::npos) << checked;
    EXPECT_FALSE(LoadModel(file, folder, holder, model, error, c.limits));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(holder.transform().children().empty());
    // The result passed in must be untouched as well, not just the scene.
    EXPECT_EQ(model.root, nullptr);
  }
}

}  // namespace
}  // namespace engine
