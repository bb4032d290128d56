/*
 * Loads the scenario scene from its file and checks the status menu from outside: the header taken
 * from static fields, the progress texts and bars, the short head-up display, and the ways the
 * menu opens and closes. Open fills the static fields, loads the scene, closes the tutorial and
 * waits until the first head-up display is over. From there the tests pass in progress or raise
 * the static control events, then read the scene objects back by path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "playback/tdo_activity_scenes.h"
#include "testing/engine_harness.h"
#include "vr/activities/status/activity_status_menu.h"
#include "vr/activities/tutorial/vantel_tutorial.h"
#include "vr/controls/joystick_input_controller.h"
#include "vr/controls/teleport_controller.h"
#include "vr/testing/vr_test_world.h"
#include "vr/vr_types.h"

namespace KestrionCommons::Vr {
namespace {

using engine::Vector3;
using QuestsSystem::CompletedQuestsDTO;
using vr_test::ExpectNear;

// The status menu of the demo's scenario scene, its tutorial done, with the header the experience
// gallery left behind.
class StatusMenuTest : public vr_test::VrTest {
 protected:
  // The static header fields are set before the scene loads, so they are in place when its
  // components start. Closing the tutorial panel by hand stands in for the player, and the waits
  // before and after it let the scene start and the quests appear.
  void Open(const std::string& user) {
    OrvoVRPlayer::TDOActivityScenes::Reset();
    OrvoVRPlayer::TDOActivityScenes::title = "Farm day";
    OrvoVRPlayer::TDOActivityScenes::username = user;
    RegisterVrTypes(engine::TypeRegistry::Current());
    std::string error;
    ASSERT_TRUE(engine::SceneFile::Load(std::string(VR_SCENES_DIR) + "/ScenarioActivities.json", harness.scene(), error))
        << error;
    harness.AdvanceTime(0.5);
    Find("Tutorial").GetComponent<VantelTutorialUI>()->OnDonePressed();
    harness.AdvanceTime(3);  // past the head-up display of the quests' creation
    menu = Find("StatusMenu").GetComponent<ActivityStatusMenu>();
    menu->OnGameCompleted.AddListener([this] { ++completions; });
  }
  // The header fields are static and would otherwise carry this test's title and user into the
  // next one.
  ~StatusMenuTest() override { OrvoVRPlayer::TDOActivityScenes::Reset(); }

  // A path is a root's name, or a root's name and the rest of the way down:
  // "StatusMenu/Container/User" looks for "Container/User" below the root "StatusMenu". A failed
  // search marks the test as failed and returns a new object, because the function must return a
  // reference.
  engine::SceneObject& Find(const std::string& path) {
    const auto slash = path.find('/');
    for (engine::SceneObject* root : harness.scene().GetRootObjects()) {
      if (root->name() == path) return *root;
      if (slash != std::string::npos && root->name() == path.substr(0, slash)) {
        if (engine::Transform* found = root->transform().Find(path.substr(slash + 1))) return found->sceneObject();
      }
    }
    ADD_FAILURE() << "no " << path;
    return harness.scene().CreateObject("missing");
  }
  std::string Text(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text(); }
  float Fill(const std::string& path) { return Find(path).GetComponent<engine::Image>()->fillAmount(); }
  bool Shown() { return Find("StatusMenu/Container").activeSelf(); }
  bool FaceShown() { return Find("StatusMenu/Face").activeSelf(); }
  engine::Transform& Head() { return Find("PlayerRig/Head").transform(); }

  ActivityStatusMenu* menu = nullptr;
  int completions = 0;
};

TEST_F(StatusMenuTest, TheHeaderComesFromTheChosenExperience) {
  const struct {
    std::string user, shown;
  } cases[] = {{"Ada", "Ada"}, {"", "Guest"}};
  for (const auto& c : cases) {
    // Each case loads the scene again. Without clearing the old roots, Find would meet two roots
    // of the same name and could read the menu of the case before.
    for (engine::SceneObject* root : harness.scene().GetRootObjects()) engine::DestroyImmediate(*root);
    Open(c.user);
    EXPECT_EQ(Text("StatusMenu/Container/User"), c.shown);
    EXPECT_EQ(Text("StatusMenu/Container/Title"), "Farm day");
    EXPECT_EQ(Text("StatusMenu/Container/Subtitle"), "") << "an empty header text leaves the scene's";
  }
}

TEST_F(StatusMenuTest, ProgressBelowOneShowsTheHeadUpDisplayForItsTime) {
  Open("Ada");
  menu->OnQuestsProgressChanged(CompletedQuestsDTO(0.5f, 4, 2));
  for (const char* bar : {"StatusMenu/Container/Bar/Fill", "StatusMenu/Face/Bar/Fill"}) EXPECT_FLOAT_EQ(Fill(bar), 0.5f);
  EXPECT_EQ(Text("StatusMenu/Container/ProgressText"), "Progress 2/4");
  EXPECT_EQ(Text("StatusMenu/Face/ProgressText"), "Progress 2/4");
  EXPECT_TRUE(FaceShown());
  EXPECT_FALSE(Shown()) << "the menu stays as it was";
  harness.AdvanceTime(1);
  menu->OnQuestsProgressChanged(CompletedQuestsDTO(0.75f, 4, 3));
  harness.AdvanceTime(1.9);
  EXPECT_TRUE(FaceShown());
  // Counted from the first change, the checks fall at 2.9 s and 3.1 s, on both sides of a display
  // time of 3 s. The second change came at 1 s, so a display restarted by it would have lasted
  // until 4 s.
  harness.AdvanceTime(0.2);
  EXPECT_FALSE(FaceShown()) << "the first change's display ends the second's early";
  EXPECT_EQ(completions, 0);
}

TEST_F(StatusMenuTest, FullProgressOpensTheMenuInFrontOfThePlayer) {
  Open("Ada");
  Head().SetRotation(engine::Quaternion::Euler(60, 90, 0));  // looking down, to the right
  menu->OnQuestsProgressChanged(CompletedQuestsDTO(1.0f, 4, 4));
  EXPECT_EQ(Text("StatusMenu/Container/ProgressText"), "Progress 4/4");
  EXPECT_TRUE(harness.Log().Contains("GameCompleted"));
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(Shown());
  const engine::Transform& container = Find("StatusMenu/Container").transform();
  // The forward vector is not flattened first: pitched down by 60 degrees, its level part is cos
  // 60 = 0.5, so the menu stands 1.2 * 0.5 = 0.6 along x from the head. Its height is fixed and
  // its own direction stays level, which the checks of up and forward cover.
  const Vector3 ahead = Head().position() + Head().forward() * ActivityStatusMenu::kDistance;
  ExpectNear(container.position(), {ahead.x, ActivityStatusMenu::kHeight, ahead.z}, 1e-4f);
  ExpectNear(container.up(), Vector3::up(), 1e-4f);
  ExpectNear(container.forward(), {1, 0, 0}, 1e-4f);
}

TEST_F(StatusMenuTest, BackOpensAndClosesATeleportOrWalkingAwayCloses) {
  Open("Ada");
  const struct {
    const char* what;
    std::function<void()> close;
  } cases[] = {
      {"back again", [] { Controls::JoystickInputController::OnBackPressed.Invoke(); }},
      {"a teleport", [] { Controls::TeleportController::ForceTeleport({0, 0, 1}, {}); }},
      {"aiming a teleport", [] { Controls::TeleportController::OnStartTeleport.Invoke(); }},
      {"walking 2 m away",
       [this] {
         // With the head looking along +z the menu opens 1.2 ahead, so moving back by 1 makes the
         // gap 2.2, past kHideDistance.
         Find("PlayerRig").transform().SetPosition({0, 0, -1});
         // The walk raises no event, so it takes a frame to be noticed; the other cases close the
         // menu within the call itself.
         harness.Step();
       }},
  };
  for (const auto& c : cases) {
    // Puts the rig back at the origin, so that the move made by one case cannot affect the
    // distance in another.
    Find("PlayerRig").transform().SetPosition({});
    Controls::JoystickInputController::OnBackPressed.Invoke();
    harness.Step();
    ASSERT_TRUE(Shown()) << c.what;
    c.close();
    EXPECT_FALSE(Shown()) << c.what;
  }
}

}  // namespace
}  // namespace KestrionCommons::Vr
