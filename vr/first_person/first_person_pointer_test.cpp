/*
 * Checks the gaze pointer by placing boxes on the camera's line of sight, setting the select
 * button's state directly and stepping frames. The fixture collects the name of each selected
 * object in order, so the cases can check both what was selected and how often.
 */
#include "vr/first_person/first_person_pointer.h"

#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "vr/testing/vr_test_world.h"

namespace KestrionCommons::Vr::FirstPerson {
namespace {

// The pointer finds the interface layer by its name, so this number must be the one named UI.
constexpr int kUiLayer = 5;
constexpr int kProps = 8;
constexpr int kScenery = 9;

// The camera at the origin looks along +Z at whatever the case puts on that line.
class FirstPersonPointerTest : public vr_test::VrTest {
 protected:
  FirstPersonPointerTest() {
    MainCamera({0, 0, 0});
    engine::SceneObject& rig = Object("Rig");
    button = &rig.AddComponent<FixedButton>();
    pointer = &rig.AddComponent<FirstPersonPointer>();
    pointer->select = button;
    // The entries are bit masks, not layer numbers: 1 << 8 is 256. Having the matching mask second
    // shows that the whole list is searched.
    pointer->layers = {1 << 3, 1 << kProps};  // nothing of the scene is on layer 3
    FirstPersonPointer::Selected.AddListener([this](engine::Transform& t) { selected.push_back(t.sceneObject().name()); });
  }
  engine::SceneObject& On(const std::string& name, float z, int layer) {
    engine::SceneObject& object = Box(name, {0, 0, z}, {1, 1, 0.2f});
    object.layer = layer;
    return object;
  }

  FixedButton* button = nullptr;
  FirstPersonPointer* pointer = nullptr;
  std::vector<std::string> selected;
};

TEST_F(FirstPersonPointerTest, HoldingSelectPressesWorldButtonsAndTogglesOnEveryFrame) {
  int clicks = 0;
  On("Ok", 2, kUiLayer).AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });
  // Stands behind the button on the same line, so its flips show that the ray goes on through
  // interface objects.
  engine::Toggle& toggle = On("Sound", 3, kUiLayer).AddComponent<engine::Toggle>();
  harness.Step();
  const bool start = toggle.isOn();
  harness.Step(2);
  EXPECT_EQ(clicks, 0) << "not held";

  button->Pressed = true;
  harness.Step(3);
  EXPECT_EQ(clicks, 3) << "once per frame while held";
  EXPECT_EQ(toggle.isOn(), !start) << "flipped three times";
  EXPECT_TRUE(selected.empty());
  EXPECT_FALSE(FirstPersonPointer::selectedObject);
}

TEST_F(FirstPersonPointerTest, TheFirstHitInAMaskIsSelectedAfterSkippingOthers) {
  // Nearest to the camera but on a layer in neither mask, so it must not block the box behind it.
  On("Wall panel", 2, kScenery);
  On("Cap", 4, kProps);
  On("Behind", 6, kProps);
  button->Pressed = true;
  harness.Step(2);
  EXPECT_EQ(selected, (std::vector<std::string>{"Cap", "Cap"})) << "once per frame, and only the first";
  ASSERT_TRUE(FirstPersonPointer::selectedObject);
  EXPECT_EQ(FirstPersonPointer::selectedObject->name(), "Cap");

  button->Pressed = false;
  harness.Step();
  EXPECT_EQ(FirstPersonPointer::selectedObject->name(), "Cap") << "never cleared";
  // Destroying the object is what empties the static reference; letting go of the button did not.
  engine::DestroyImmediate(*FirstPersonPointer::selectedObject);
  EXPECT_FALSE(FirstPersonPointer::selectedObject) << "a weak handle";
}

TEST_F(FirstPersonPointerTest, NothingWithinReachOrBeyondTheRayLength) {
  // At 12 units the box is beyond the default ray length of 10, and comes within reach once that
  // is 15.
  On("Far", 12, kProps);
  button->Pressed = true;
  harness.Step();
  EXPECT_TRUE(selected.empty());
  pointer->rayLength = 15;
  harness.Step();
  EXPECT_EQ(selected, std::vector<std::string>{"Far"});
}

}  // namespace
}  // namespace KestrionCommons::Vr::FirstPerson
