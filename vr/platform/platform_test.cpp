/*
 * Checks that the headset's model name leads to the right family and that the family decides which
 * rig is switched on. A simulated headset plays the device: a case sets its model name or takes it
 * away, then reads the answer and the log. In the rig cases the controller detects the headset
 * when it starts and again when the active scene changes, so a new name alone does not switch
 * rigs.
 */
#include <optional>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "engine/xr/xr_system.h"
#include "vr/platform/player_controller.h"
#include "vr/platform/vr_platforms.h"
#include "vr/testing/vr_test_world.h"

namespace KestrionCommons::Vr {
namespace {

using Device = VrPlatforms::VRDevice;

class PlatformTest : public vr_test::VrTest {
 protected:
  PlatformTest() {
    engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
    harness.Step();
  }
  engine::SimulatedHeadset& Headset() { return *engine::XRSystem::Current().Device<engine::SimulatedHeadset>(); }
  // No value stands for a model that cannot be read. The log is cleared first, so a notice found
  // afterwards comes from this detection.
  Device Detect(std::optional<std::string> model) {
    Headset().SetModelName(std::move(model));
    harness.Log().Clear();
    return VrPlatforms::GetDevice();
  }
};

TEST_F(PlatformTest, TheModelNameTellsTheHeadsetFamily) {
  // Upper or lower case makes no difference, and the maker's name may be absent, as in "Quest 2"
  // or "Vive Focus".
  const struct {
    const char* model;
    Device device;
  } cases[] = {
      {"Oculus Go", Device::OculusGo},
      {"Oculus Quest", Device::OculusQuest},
      {"Oculus Rift S", Device::OculusRiftS},
      {"Oculus Rift CV1", Device::OculusRift},
      {"Quest 2", Device::OculusQuest},
      {"HTC Vive Pro", Device::HtcVive},
      {"Vive Focus", Device::HtcVive},
      {"OCULUS QUEST", Device::OculusQuest},
      {"oculus rift s", Device::OculusRiftS},
      {"Oculus Quest Ergonomic", Device::OculusGo},  // "go" inside another word wins over "quest"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(Detect(c.model), c.device);
    EXPECT_FALSE(harness.Log().Contains("XR DEVICE NOT PRESENT"));
  }
}

TEST_F(PlatformTest, AnyOtherHeadsetNoHeadsetOrAnUnreadableModelIsUnhandled) {
  EXPECT_EQ(Detect("Windows Mixed Reality"), Device::Unhandled);
  EXPECT_TRUE(harness.Log().Contains("XR DEVICE NOT PRESENT"));

  EXPECT_EQ(Detect(std::nullopt), Device::Unhandled);
  EXPECT_GE(harness.Log().Lines().size(), 2u) << "the reading error, then the notice";
  EXPECT_TRUE(harness.Log().Contains("XR DEVICE NOT PRESENT"));

  Headset().SetModelName("Oculus Quest");
  // The name set above is a known one, so Unhandled here comes from the missing headset and not
  // from the name.
  Headset().SetPresent(false);
  harness.Step();
  harness.Log().Clear();
  EXPECT_EQ(VrPlatforms::GetDevice(), Device::Unhandled);
  EXPECT_TRUE(harness.Log().Contains("XR DEVICE NOT PRESENT"));
}

// Three rigs with their cameras, a canvas without raycaster, then the controller.
class RigChoiceTest : public PlatformTest {
 protected:
  // Makes no step after adding the controller, so a case can still change the rigs before Start
  // picks one. The batch stays open while the configurations are filled in. With fewer than 3 rigs
  // the other slots stay null, so ExpectRig needs the full set.
  void Build(const std::string& model, int rigCount = 3) {
    Headset().SetModelName(model);
    harness.Step();
    for (int i = 0; i < rigCount; ++i) {
      rigs[i] = &Object("Rig" + std::to_string(i));
      cameras[i] = &rigs[i]->CreateChild("Camera").AddComponent<engine::Camera>();
    }
    canvas = &Object("Menu").AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    engine::SceneObject& holder = Object("Player");
    engine::CreationBatch batch;
    auto& player = holder.AddComponent<PlayerController>();
    for (int i = 0; i < rigCount; ++i) player._configurations.push_back({rigs[i], cameras[i]});
  }
  void ExpectRig(int chosen) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rigs[i]->activeSelf(), i == chosen) << "rig " << i;
  }

  engine::SceneObject* rigs[3] = {};
  engine::Camera* cameras[3] = {};
  engine::Canvas* canvas = nullptr;
};

TEST_F(RigChoiceTest, EveryOculusModelGetsRigOneAndEveryCanvasItsCamera) {
  Build("Oculus Go");
  harness.Step();
  ExpectRig(1);
  EXPECT_EQ(canvas->worldCamera.Get(), cameras[1]);
  EXPECT_NE(canvas->GetComponent<engine::GraphicRaycaster>(), nullptr) << "added for hit tests";
}

TEST_F(RigChoiceTest, AnotherActiveSceneIsPointedAtTheRigToo) {
  // This model name belongs to no known family, which leads to rig 0.
  Build("Simulated Headset");
  harness.Step();
  ExpectRig(0);

  Headset().SetModelName("HTC Vive Pro");
  engine::Scene& loaded = engine::SceneManager::CreateScene("Scenario");
  engine::SceneObject& panel = loaded.CreateObject("Panel");
  panel.SetActive(false);
  auto& later = panel.AddComponent<engine::Canvas>();
  // The scene change runs the choice at once, with no frame in between, and the new model name now
  // gives rig 2.
  engine::SceneManager::SetActiveScene(loaded);
  ExpectRig(2);
  EXPECT_EQ(canvas->worldCamera.Get(), cameras[2]);
  EXPECT_EQ(later.worldCamera.Get(), cameras[2]) << "inactive canvases too";
  EXPECT_NE(later.GetComponent<engine::GraphicRaycaster>(), nullptr);
}

TEST_F(RigChoiceTest, TooFewRigsForTheHeadsetChangesNothing) {
  // Vive asks for index 2, past the end of a list of two. The controller gives up before switching
  // anything, so both rigs, turned on here beforehand, must stay on.
  Build("HTC Vive", 2);
  rigs[0]->SetActive(true);
  rigs[1]->SetActive(true);
  harness.Step();
  EXPECT_TRUE(harness.Log().Contains("PlayerController has no rig 2"));
  EXPECT_TRUE(rigs[0]->activeSelf());
  EXPECT_TRUE(rigs[1]->activeSelf());
}

}  // namespace
}  // namespace KestrionCommons::Vr
