/*
 * Checks the classifiers, the setting group, the entry-driven scripts and the layout rebuild
 * against a simulated engine and screen. Most scene tests load JSON text, advance frames so that
 * Awake, Start and the routines run, and then read the components back. The controllers keep their
 * results in statics that outlive a test, so the fixture resets them on both sides. DeviceInfo
 * caches its aspect class for the whole process, so a test that triggers it first at another
 * resolution would change what later ones see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/data/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "playback/ui_kit/responsive_canvas_scaler.h"
#include "playback/ui_kit/responsive_device_controller.h"
#include "playback/ui_kit/responsive_device_info.h"
#include "playback/ui_kit/responsive_layout_helpers.h"
#include "playback/ui_kit/responsive_scripts.h"
#include "playback/ui_kit/responsive_types.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using KestrionCommons::Utils::adjustByAspectRatio;
using KestrionCommons::Utils::deviceInfoController;
using KRResponsiveLib::AspectRatioType;
using KRResponsiveLib::ResponsiveCanvasScaler;
using engine::Vector2;

// The type is filled in only where the enum itself is compared; the controller test leaves it
// empty and keeps its expected numbers in a separate array.
struct ScreenCase {
  int width, height;
  AspectRatioType type;
};

// Several cases sit on a border: 1200 by 2000 rounds to just above 0.6 and stays in the upper
// class, while 1080 by 2160 is exactly 0.5 and still counts as _9x16.
TEST(AspectClass, BordersFallAsTheQuotientsPrecisionPutsThem) {
  const ScreenCase cases[] = {
      {1536, 2048, AspectRatioType::_3x4},        {1080, 1920, AspectRatioType::_9x16},
      {1080, 2340, AspectRatioType::_9x19_5},     {1200, 1920, AspectRatioType::_2x3__10x16},
      {1400, 2000, AspectRatioType::_2x3__10x16},  // exactly 7:10 is just below 0.7 in single precision
      {1080, 2160, AspectRatioType::_9x16},       {1200, 2000, AspectRatioType::_2x3__10x16},
      {1000, 1000, AspectRatioType::_3x4},
  };
  for (const ScreenCase& c : cases) {
    EXPECT_EQ(KRResponsiveLib::ClassifyQuotient(KRResponsiveLib::ShortOverLong(c.width, c.height)), c.type) << c.width << "x" << c.height;
    // Swapped sides must give the same class, since the quotient is always short over long.
    EXPECT_EQ(KRResponsiveLib::ClassifyQuotient(KRResponsiveLib::ShortOverLong(c.height, c.width)), c.type) << "landscape";
  }
}

// The older statics start as before any controller ran.
void ResetControllerStatics() {
  // Clearing the instance matters most: a leftover one would make the next test's controller a
  // duplicate. memorySize and deviceType are left as they are.
  deviceInfoController::instance.Reset();
  deviceInfoController::goResponsive.RemoveAllListeners();
  deviceInfoController::deviceIs_android = false;
  deviceInfoController::portraitMode = true;
  deviceInfoController::aspectRatio = 1;
  adjustByAspectRatio::Instance.Reset();
}

class Responsive : public ::testing::Test {
 protected:
  // The 1080 by 1920 screen is class 3, which is why the scenes below put their expected values
  // under devices169. The types must be registered before scene text can name them.
  Responsive() : ui_(harness_, {1080, 1920}) {
    RegisterResponsiveTypes(engine::TypeRegistry::Current());
    ResetControllerStatics();
  }
  // Runs before the members are destroyed, so the static references are cleared while the harness
  // still exists.
  ~Responsive() override { ResetControllerStatics(); }

  // Declared before ui_, which is constructed from it.
  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
};

TEST_F(Responsive, ControllerClassifiesBothOrientationsAlike) {
  const ScreenCase cases[] = {{1536, 2048, {}}, {1080, 1920, {}}, {1080, 2340, {}}, {1200, 1920, {}}, {1400, 2000, {}}};
  // From the quotients 0.75, 0.5625, about 0.46, 0.625 and 0.7 in single precision, the last
  // falling just under the border.
  const int expected[] = {1, 3, 4, 2, 2};
  for (int i = 0; i < 5; ++i) {
    for (bool landscape : {false, true}) {
      // Needed on every pass: Awake only ever turns portraitMode off, so one landscape pass would
      // otherwise spoil the next portrait one.
      ResetControllerStatics();
      const ScreenCase& c = cases[i];
      landscape ? engine::Screen::SetResolution(c.height, c.width) : engine::Screen::SetResolution(c.width, c.height);
      auto& object = harness_.scene().CreateObject("Device");
      object.AddComponent<deviceInfoController>();
      EXPECT_EQ(deviceInfoController::aspectRatio, expected[i]) << c.width << "x" << c.height << (landscape ? " landscape" : "");
      EXPECT_EQ(deviceInfoController::portraitMode, !landscape);
      EXPECT_TRUE(deviceInfoController::deviceIs_android);
      EXPECT_GT(deviceInfoController::memorySize, 0);
      EXPECT_EQ(deviceInfoController::deviceType, 1);
      // Removes the object at once, so that no earlier controller is left in the scene for the
      // next pass.
      engine::DestroyImmediate(object);
    }
  }
  // The loop ends in landscape, so the screen is turned back before the logged line is checked.
  // 1080 / 1920 is exactly 0.5625, which makes the text predictable.
  engine::Screen::SetResolution(1080, 1920);
  ResetControllerStatics();
  harness_.Log().Clear();
  harness_.scene().CreateObject("Device").AddComponent<deviceInfoController>();
  EXPECT_TRUE(harness_.Log().Contains("0.5625 aspect ratio: 3 Portrait Mode: True")) << harness_.Log().Joined();
}

TEST_F(Responsive, SecondControllerIsDestroyedButStillClassifies) {
  auto& first = harness_.scene().CreateObject("First").AddComponent<deviceInfoController>();
  // Changed between the two controllers so that the class tells which one wrote last: the first
  // gives 3, the second, at about 0.46, gives 4.
  engine::Screen::SetResolution(1080, 2340);
  auto& second = harness_.scene().CreateObject("Second");
  second.AddComponent<deviceInfoController>();
  EXPECT_EQ(deviceInfoController::instance.Get(), &first);
  EXPECT_TRUE(engine::IsMarkedForDestroy(second));
  EXPECT_TRUE(harness_.Log().Contains("Error: attemp to create another instance of "));
  EXPECT_EQ(deviceInfoController::aspectRatio, 4);
}

TEST_F(Responsive, AdjustByAspectRatioPutsEveryLandscapeInClassOne) {
  engine::Screen::SetResolution(1920, 1080);
  auto& first = harness_.scene().CreateObject("Adjust").AddComponent<adjustByAspectRatio>();
  int announced = 0;
  adjustByAspectRatio::goResponsive.AddListener([&announced] { ++announced; });
  // Start runs in this step, after the listener was added; the Awake of the component already ran
  // when it was added.
  harness_.Step();
  EXPECT_EQ(first.aspectRatio, 1);
  // The class alone would prove little, because 1 is also its default; this flag shows that Start
  // ran.
  EXPECT_TRUE(first.deviceIs_android);
  EXPECT_EQ(announced, 1);

  auto& again = harness_.scene().CreateObject("Again");
  again.AddComponent<adjustByAspectRatio>();
  EXPECT_TRUE(engine::IsMarkedForDestroy(again));
  EXPECT_EQ(adjustByAspectRatio::Instance.Get(), &first);
  // The listener captures a local variable by reference and the event is static, so it must not
  // outlive this test. The fixture's reset does not clear this event.
  adjustByAspectRatio::goResponsive.RemoveAllListeners();
}

// The group's steps on a scaler, for a given class.
TEST(ResponsiveSettingGroup, DefaultAlwaysThenOnlyEnabledClassValues) {
  // Calls the overload that takes the class and device flags directly, so neither the screen nor
  // the cached class matters.
  testing_support::EngineHarness harness;
  auto& scaler = harness.scene().CreateObject("Scaler").AddComponent<engine::CanvasScaler>();
  ResponsiveCanvasScaler::SettingGroup group;
  group.Default.ReferenceResolution.Value = {1080, 1920};
  group.Default.MatchWidthOrHeight.Value = 0.25f;  // values of the default apply though disabled
  group.AspectRatios.resize(4);
  // Position 2 is _9x16. Both the setting and a value inside it must be enabled before that value
  // is written.
  group.AspectRatios[2].Enabled = true;
  group.AspectRatios[2].ReferenceResolution = {};
  group.AspectRatios[2].ReferenceResolution.Value = {1, 1};  // not enabled: skipped
  group.AspectRatios[2].MatchWidthOrHeight.Enabled = true;
  group.AspectRatios[2].MatchWidthOrHeight.Value = 1;
  group.AspectRatios[3].ReferenceResolution.Enabled = true;  // the class setting itself is off
  group.AspectRatios[3].ReferenceResolution.Value = {2, 2};

  // The default writes 1080 by 1920 and 0.25; the class setting then replaces only the match with
  // 1.
  group.Apply(scaler, AspectRatioType::_9x16, false, false);
  EXPECT_EQ(scaler.referenceResolution, (Vector2{1080, 1920}));
  EXPECT_EQ(scaler.matchWidthOrHeight, 1);

  // The match returns from 1 to 0.25 because each Apply starts by writing the whole default again.
  group.Apply(scaler, AspectRatioType::_9x19_5, false, false);
  EXPECT_EQ(scaler.referenceResolution, (Vector2{1080, 1920}));
  EXPECT_EQ(scaler.matchWidthOrHeight, 0.25f);

  group.AspectRatios.resize(2);
  group.Apply(scaler, AspectRatioType::_9x16, false, false);
  EXPECT_EQ(scaler.matchWidthOrHeight, 0.25f) << "a list shorter than the index leaves the default";

  group.IPad.Enabled = true;
  group.IPad.MatchWidthOrHeight.Enabled = true;
  group.IPad.MatchWidthOrHeight.Value = 0.75f;
  // Position 0 exists but is not enabled, so only the default and then the iPad setting write.
  group.Apply(scaler, AspectRatioType::_3x4, false, true);
  EXPECT_EQ(scaler.matchWidthOrHeight, 0.75f) << "the device setting comes last";
}

TEST_F(Responsive, ScalerFromSceneDataAppliesItsGroupAtCreation) {
  // The scaler's own 800 by 600 is there to be overwritten. The default carries no enabled flags,
  // and the list stops at position 2, the one this screen needs.
  ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "ResponsiveCanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [800, 600], "_settingGroup": {
        "Default": {"ReferenceResolution": {"Value": [1080, 1920]}, "MatchWidthOrHeight": {"Value": 0}},
        "AspectRatios": [{}, {}, {"Enabled": true, "MatchWidthOrHeight": {"Enabled": true, "Value": 1}}]}}}]}]})"));
  auto* scaler = ui_.Find<ResponsiveCanvasScaler>("Canvas");
  ASSERT_NE(scaler, nullptr);
  // Relies on the first use of the cached class in this process happening on a 9:16 screen.
  EXPECT_EQ(KRResponsiveLib::DeviceInfo::AspectRatio(), AspectRatioType::_9x16);
  EXPECT_EQ(scaler->referenceResolution, (Vector2{1080, 1920}));
  EXPECT_EQ(scaler->matchWidthOrHeight, 1);

  auto& plain = harness_.scene().CreateObject("Plain").AddComponent<ResponsiveCanvasScaler>();
  EXPECT_EQ(plain.referenceResolution, (Vector2{800, 600})) << "without a group the scaler keeps its values";
}

class OlderScripts : public Responsive {
 protected:
  // Builds one scene with a controller, a target for each script and an object lacking all the
  // targets. The rectangle entry goes under devices169; the devices43 and devices42 values are
  // decoys that would show up if the wrong class were picked.
  void Load(const std::string& rectEntry, bool fullScreen) {
    // With a centred pivot, the stretched form has offsets (20, 30) and (-20, -30), and the
    // anchored one (-150, -100) and (150, 100). The margin tests count on these numbers.
    const std::string anchors = fullScreen ? R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -60])"
                                           : R"("anchoredPosition": [0, 0], "sizeDelta": [300, 200])";
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Device", "components": [{"type": "deviceInfoController"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [800, 600], "matchWidthOrHeight": 0.5}},
        {"type": "responsive_canvasScaler", "fields": {
          "devices43": {"changeResolutionReferences": true, "referenceResolution": [1, 1]},
          "devices169": {"changeResolutionReferences": true, "referenceResolution": [1080, 1920], "changeMatch": false, "match": 1}}}],
       "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "fields": {)" + anchors + R"(}},
           {"type": "responsive_rectTransform", "fields": {"devices169": )" + rectEntry + R"(}}]},
        {"name": "Label", "components": [{"type": "Text", "fields": {"fontSize": 20}},
           {"type": "responsive_text", "fields": {"devices169": {"changeFontSize": true, "fontSize": 0}}}]},
        {"name": "Styled", "components": [{"type": "StyledText", "fields": {"fontSize": 30}},
           {"type": "responsive_styledText", "fields": {"devices42": {"changeFontSize": true, "fontSize": 5},
              "devices169": {"changeFontSize": true, "fontSize": 44}}}]},
        {"name": "Bare", "components": [{"type": "responsive_text"}, {"type": "responsive_styledText"}, {"type": "responsive_canvasScaler"}]}]}]})"));
    // One frame lets the Start methods run, after which the entries have been applied.
    ui_.Frame();
  }
  engine::RectTransform& Panel() { return *ui_.Find<engine::RectTransform>("Canvas/Panel"); }
};

TEST_F(OlderScripts, TheControllersClassPicksTheEntries) {
  Load(R"({"changeSize": true, "widthHeightSize": [500, 0]})", false);
  EXPECT_EQ(deviceInfoController::aspectRatio, 3);
  auto* scaler = ui_.Find<engine::CanvasScaler>("Canvas");
  EXPECT_EQ(scaler->referenceResolution, (Vector2{1080, 1920}));
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.5f) << "match not asked for";
  EXPECT_EQ(ui_.Find<engine::Text>("Canvas/Label")->fontSize, 20) << "a size of 0 changes nothing";
  EXPECT_EQ(ui_.Find<engine::StyledText>("Canvas/Styled")->fontSize, 44);
  EXPECT_EQ(Panel().sizeDelta(), (Vector2{500, 200})) << "a 0 keeps the size captured at creation";
  // The two left are the bare text and the bare scaler; the bare styled text never subscribed.
  EXPECT_EQ(deviceInfoController::goResponsive.ListenerCount(), 2u)
      << "applied scripts stop listening; the bare text and scaler scripts, which skip every step, stay subscribed";
  for (const char* missing : {"There is not text in this object", "There is not Canvas Scaler in this object"}) {
    EXPECT_TRUE(harness_.Log().Contains(missing)) << missing;
  }

  // By now the script is no longer subscribed, so this also covers a call with no listener to
  // remove. The 0 again resolves to the captured height of 200, not to the current one.
  ui_.Find<KestrionCommons::Utils::Responsive::responsive_rectTransform>("Canvas/Panel")->updateUI();
  EXPECT_EQ(Panel().sizeDelta(), (Vector2{500, 200})) << "entries are absolute";
}

TEST_F(OlderScripts, MarginsOfZeroRestoreTheOffsetsCapturedAtCreation) {
  Load(R"({"changeMargins": true, "topBottonMargin": [0, 0], "leftRightMargin": [0, 0]})", false);
  // Half of 300 by 200 on each side of the centre, exactly as captured.
  EXPECT_EQ(Panel().offsetMin(), (Vector2{-150, -100}));
  EXPECT_EQ(Panel().offsetMax(), (Vector2{150, 100}));
  EXPECT_EQ(Panel().sizeDelta(), (Vector2{300, 200}));
}

TEST_F(OlderScripts, MarginsSetTheOffsetsAndAFullScreenRectKeepsItsNewSize) {
  Load(R"({"changeMargins": true, "topBottonMargin": [10, 0], "leftRightMargin": [5, 7]})", true);
  // Left is the given 5; 30 is the captured half of the 60 in sizeDelta.
  EXPECT_EQ(Panel().offsetMin(), (Vector2{5, 30})) << "bottom 0 keeps the captured bottom offset";
  EXPECT_EQ(Panel().offsetMax(), (Vector2{-7, -10}));
  // offsetMax minus offsetMin: -7 - 5 is -12 and -10 - 30 is -40.
  EXPECT_EQ(Panel().sizeDelta(), (Vector2{-12, -40})) << "not reset to the size captured at creation";
}

TEST_F(OlderScripts, AMarginChangeResetsTheSizeOfAnAnchoredRect) {
  Load(R"({"changeMargins": true, "topBottonMargin": [10, 20], "leftRightMargin": [5, 7]})", false);
  // The margins alone would leave (-12, -30), from offsets (5, 20) and (-7, -10); the captured
  // size is then put back.
  EXPECT_EQ(Panel().sizeDelta(), (Vector2{300, 200}));
}

TEST_F(Responsive, UpdateRenderLayoutRebuildsOneGroupAtATime) {
  // Hidden is inactive by its own flag, so it is not collected and only List and Row take turns.
  ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "List", "components": [{"type": "RectTransform"}, {"type": "VerticalLayoutGroup"}, {"type": "UpdateRenderLayout"}],
       "children": [{"name": "Row", "components": [{"type": "RectTransform"}, {"type": "HorizontalLayoutGroup"}]},
                    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "HorizontalLayoutGroup"}]}]}]}]})"));
  auto* list = ui_.Find<engine::LayoutGroup>("Canvas/List");
  auto* row = ui_.Find<engine::LayoutGroup>("Canvas/List/Row");
  std::vector<std::string> states;
  for (int frame = 0; frame < 6; ++frame) {
    ui_.Frame();
    // A capital letter means enabled: L for List, R for Row.
    states.push_back(std::string(list->enabled() ? "L" : "l") + (row->enabled() ? "R" : "r"));
  }
  // Each group is off for one frame and back on before the next begins, so two groups need four
  // frames; the last two show that nothing further happens.
  EXPECT_EQ(states, (std::vector<std::string>{"lR", "LR", "Lr", "LR", "LR", "LR"}));
}

}  // namespace
