/*
 * Runs the small behaviours inside a test engine and checks their effect frame by frame. The text
 * helpers are tested directly or through a routine, the scroll buttons and the raycast target
 * through scenes loaded from text and driven with a simulated pointer, and the rotations on bare
 * objects. Scenes name their component types, so the types are registered before the scene text is
 * loaded. Input set on the driver takes effect in the frames stepped after it.
 */
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "foundation/behaviours/behaviour_types.h"
#include "foundation/behaviours/raycast_target.h"
#include "foundation/behaviours/rotations.h"
#include "foundation/behaviours/scroll_rect_script.h"
#include "foundation/behaviours/util_texts.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace KestrionCommons::Utils {
namespace {

// The limit counts characters, not bytes, and the three dots come on top of it.
struct LimitCase {
  const char* text;
  int limit;
  const char* expected;
};

// "Twelve chars" has 12 characters: a limit of 10 keeps "Twelve cha" and adds the dots, while 12
// and 13 leave it whole. The last case has 3 characters in 5 bytes; a limit of 2 must keep the
// first 3 bytes, so a cut by bytes would split or lose a character.
TEST(UtilTextsTest, SetTextWithLimitCutsOnlyLongerTexts) {
  for (const LimitCase& c : {LimitCase{"Twelve chars", 10, "Twelve cha..."}, LimitCase{"Twelve chars", 12, "Twelve chars"},
                             LimitCase{"Twelve chars", 13, "Twelve chars"}, LimitCase{"", 0, ""},
                             LimitCase{"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t..."}}) {
    EXPECT_EQ(UtilTexts::SetTextWithLimit(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
  }
}

// Gives the routine a component to run on; it has no behaviour of its own, so the label changes
// only through WriteText.
class Typist : public engine::Component {};

TEST(UtilTextsTest, WriteTextTypesOneCharacterPerDelay) {
  testing_support::EngineHarness harness;
  engine::SceneObject& object = harness.scene().CreateObject("Label");
  auto& label = object.AddComponent<engine::StyledText>();
  label.SetText("old");
  auto& typist = object.AddComponent<Typist>();
  // The old text is replaced and the first character typed within StartRoutine itself, before any
  // frame is stepped.
  typist.StartRoutine(UtilTexts::WriteText(engine::Ref<engine::StyledText>(&label), "Hi!", 0.1f));
  EXPECT_EQ(label.text(), "H");
  // Steps of 0.021 s pass the 0.1 s delay clearly in the fifth one. Five steps of 0.02 s would end
  // on the delay itself, where rounding would decide the result.
  harness.Step(5, 0.021);  // 0.105 s
  EXPECT_EQ(label.text(), "Hi");
  harness.Step(5, 0.021);
  EXPECT_EQ(label.text(), "Hi!");
  // More than two further delays pass, to show that the routine has ended and adds nothing after
  // the last character.
  harness.Step(10, 0.021);
  EXPECT_EQ(label.text(), "Hi!");
}

class ScrollButtons : public ::testing::Test {
 protected:
  ScrollButtons() : ui_(harness_, {1000, 1000}) {
    RegisterBehaviourTypes(engine::TypeRegistry::Current());
    // A 400-wide viewport over 1400 of content; the right button below it.
    EXPECT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [
        {"name": "View", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}}, {"type": "Image"},
           {"type": "RectMask2D"}, {"type": "ScrollRect", "fields": {"content": "Canvas/View/Content", "vertical": false,
            "movementType": 2, "inertia": false}}, {"type": "ScrollRectScript"}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
            "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [1400, 0]}}]}]},
        {"name": "Right", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -300], "sizeDelta": [100, 100]}},
           {"type": "Image"}, {"type": "ScrollButton", "fields": {"scrollRectScript": "Canvas/View:ScrollRectScript", "isRightButton": true}}]}]}]})"));
    ui_.Frame();
  }
  // Declared before ui_, which is built from it: members are constructed in the order of
  // declaration.
  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
};

TEST_F(ScrollButtons, HoldingScrollsOneStepPerFrameUntilRelease) {
  auto* scroll = ui_.Find<engine::ScrollRect>("Canvas/View");
  auto* script = ui_.Find<ScrollRectScript>("Canvas/View");
  ASSERT_TRUE(scroll && script);
  ASSERT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  // The pointer is moved first so that the press lands on the button.
  ui_.input().MovePointer(ui_.CenterOf("Canvas/Right"));
  ui_.input().PressPointer();
  ui_.Frame();  // the press reaches the button, and the script moves in the same frame
  EXPECT_TRUE(script->mouseDown && script->buttonRight);
  ui_.Frame(10);
  // One frame with the press and ten more make 11 steps of 0.01 each. Here that is 10 units a
  // frame, since 1400 of content in a 400-wide view leaves 1000 to scroll.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.11f, 1e-4) << "per frame, not per second";
  ui_.input().ReleasePointer();
  ui_.Frame();
  EXPECT_FALSE(script->mouseDown || script->buttonRight);
  // Read after the frame that handles the release, so the check covers just the five idle frames
  // that follow.
  const float stopped = scroll->horizontalNormalizedPosition();
  ui_.Frame(5);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), stopped);
}

// Records the clicks of the button it sits on.
class Clicks : public engine::Component {
 public:
  int count = 0;
  void Note() { ++count; }
  // Publishes Note under the name that the button's onClick entry in the scene text calls.
  void Fields(engine::FieldVisitor& v) override { v.Operation("Note", this, &Clicks::Note); }
};

// The shield is a later sibling of the button and larger, 400 x 400 over 200 x 100, so it lies on
// top and covers it fully. The second tap, with the shield's hit test off, shows that the button
// itself works and that the shield alone stopped the first one.
TEST(RaycastTargetTest, AnInvisibleTargetOverAButtonTakesTheClick) {
  testing_support::EngineHarness harness;
  testing_support::UiDriver ui(harness, {1000, 1000});
  RegisterBehaviourTypes(engine::TypeRegistry::Current());
  engine::TypeRegistry::Current().RegisterComponent<Clicks>("Clicks");
  ASSERT_TRUE(ui.LoadSceneText(R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [
      {"name": "Ok", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}}, {"type": "Image"},
         {"type": "Clicks"}, {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Ok", "method": "Note"}]}}]},
      {"name": "Shield", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "RaycastTarget"}]}]}]})"));
  ui.Frame();
  ui.Tap("Canvas/Ok");
  EXPECT_EQ(ui.Find<Clicks>("Canvas/Ok")->count, 0) << "the target on top caught the pointer";
  EXPECT_FALSE(ui.Find<KRCommonLib::RaycastTarget>("Canvas/Shield")->DrawsGeometry());
  ui.Find<KRCommonLib::RaycastTarget>("Canvas/Shield")->raycastTarget = false;
  ui.Tap("Canvas/Ok");
  EXPECT_EQ(ui.Find<Clicks>("Canvas/Ok")->count, 1);
}

// Start normalises the axis once, so the length of 2 must not double the turn: 30 frames x 1/60 s
// x 60 degrees a second is 30 degrees.
TEST(RotationsTest, AutoRotationTurnsAtItsSpeedAboutItsNormalisedAxis) {
  testing_support::EngineHarness harness;
  auto& spinner = harness.scene().CreateObject("Spinner").AddComponent<AutoRotation>();
  spinner.rotAxis = {0, 2, 0};
  harness.Step(30);  // thirty frames of 1/60 s at 60 degrees a second
  EXPECT_NEAR(spinner.transform().localEulerAngles().y, 30, 1e-2);
}

// The touch begins in a frame of its own, so the later move gives a known delta of 30 px. After
// the touch ends, Update returns before it turns anything, and the angle stays at 1 degree.
TEST(RotationsTest, TouchRotationYawsWithTheFirstFingersDrag) {
  testing_support::EngineHarness harness;
  testing_support::UiDriver ui(harness);
  auto& turner = harness.scene().CreateObject("Globe").AddComponent<TouchRotation>();
  turner._speed = 2;
  turner._rotation = {0, 0, 0};
  ui.input().BeginTouch(0, {100, 100});
  ui.Frame();
  ui.input().MoveTouch(0, {130, 100});
  ui.Frame();  // 30 px x 1/60 s x 2 = 1 degree
  EXPECT_NEAR(turner.transform().localEulerAngles().y, 1, 1e-3);
  ui.input().EndTouch(0);
  ui.Frame(2);
  EXPECT_NEAR(turner.transform().localEulerAngles().y, 1, 1e-3) << "no finger, no turn";
}

}  // namespace
}  // namespace KestrionCommons::Utils
