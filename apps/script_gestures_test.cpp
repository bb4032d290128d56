// The script's person-like steps on real widgets: taps on a screen canvas, the controller ray on a
// world-space one, typing into the selected field, and a step that finds nothing failing the script.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "apps/app_lifetime.h"
#include "apps/console_output.h"
#include "apps/script_driver.h"
#include "engine/core/engine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/xr/xr_settings.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace orvovr::app {
namespace {

std::string Widget(const std::string& canvas, const std::string& name, int y, const std::string& type,
                   const std::string& label, bool active = true) {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, )" + std::to_string(y) +
         R"(], "sizeDelta": [300, 80]}}, {"type": "Image"}, {"type": ")" + type + R"(")" +
         (type == "InputField" ? R"(, "fields": {"textComponent": ")" + canvas + "/" + name + R"(/Label"})" : "") +
         R"(}], "children": [{"name": "Label", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 80]}},
           {"type": "Text", "fields": {"text": ")" + label + R"(", "raycastTarget": false}}]}]})";
}

// The widgets "Ok" (a button reading "Sign in"), "Cancel" (a button reading "Cancel"), "Field" (an
// input field) and "Hidden" (an inactive button), as the children of the canvas `canvas`.
std::string Widgets(const std::string& canvas) {
  return Widget(canvas, "Ok", 200, "Button", "Sign in") + "," + Widget(canvas, "Cancel", 0, "Button", "Cancel") + "," +
         Widget(canvas, "Field", -200, "InputField", "") + "," +
         Widget(canvas, "Hidden", -400, "Button", "Hidden", false);
}

class ScriptGestures : public ::testing::Test {
 protected:
  ScriptGestures() : ui_(harness_, {1000, 1000}) {
    output_ = std::tmpfile();
    harness_.engine().Extension<ConsoleOutput>().Attach(output_, false);
  }
  ~ScriptGestures() override { std::fclose(output_); }

  void LoadScreen() {
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [{"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [)" + Widgets("Screen") + "]}]}"));
  }
  // A rig one metre up and a world-space board 2 m ahead at eye height, 0.002 m a canvas unit.
  void LoadWorld() {
    engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
    engine::XRSettings::SetEnabled(true);
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Rig", "position": [0, 1, 0], "children": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera"}]}]},
      {"name": "Events", "components": [{"type": "EventSystem"}, {"type": "RayPointerInputModule", "fields": {"hand": 2}}]},
      {"name": "Board", "position": [0, 1.2, 2], "scale": [0.002, 0.002, 0.002], "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [1000, 1000]}}, {"type": "Canvas", "fields": {"renderMode": 2}},
        {"type": "GraphicRaycaster"}], "children": [)" + Widgets("Board") + "]}]}"));
  }
  void Count(const std::string& path, int& clicks) {
    ui_.Find<engine::Button>(path)->onClick.AddListener([&clicks] { ++clicks; });
  }
  // Runs the script to its end; its exit code.
  int Run(const std::string& text) {
    std::string error;
    auto script = Script::Parse(text, error);
    EXPECT_TRUE(script) << error;
    harness_.scene().CreateObject("Script").AddComponent<ScriptDriver>(*script);
    auto& lifetime = harness_.engine().Extension<AppLifetime>();
    for (int frame = 0; frame < 6000 && !lifetime.quitting(); ++frame) harness_.Step();
    return lifetime.quitting() ? lifetime.exitCode() : -1;
  }
  std::string Output() {
    std::fflush(output_);
    std::rewind(output_);
    std::string text;
    for (int c; (c = std::fgetc(output_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
  std::FILE* output_ = nullptr;
  int ok_ = 0, cancel_ = 0, hidden_ = 0;
};

TEST_F(ScriptGestures, AFingerTapsByPathNameAndTextAndTypesIntoTheTappedField) {
  LoadScreen();
  Count("Screen/Ok", ok_);
  Count("Screen/Cancel", cancel_);
  EXPECT_EQ(Run("tap Screen/Ok\ntap-text Cancel\ntap Field\ntype reef dive\nwait-text reef dive\nquit\n"), 0) << Output();
  EXPECT_EQ(ok_, 1);
  EXPECT_EQ(cancel_, 1);
  EXPECT_EQ(ui_.Find<engine::InputField>("Screen/Field")->text(), "reef dive");
}

TEST_F(ScriptGestures, TheControllerRayPointsByPathAndTextAndTypesIntoThePointedField) {
  LoadWorld();
  Count("Board/Ok", ok_);
  Count("Board/Cancel", cancel_);
  EXPECT_EQ(Run("point Board/Ok\npoint-text Cancel\npoint Field\ntype reef\nquit\n"), 0) << Output();
  EXPECT_EQ(ok_, 1);
  EXPECT_EQ(cancel_, 1);
  EXPECT_EQ(ui_.Find<engine::InputField>("Board/Field")->text(), "reef");
}

// What is not shown cannot be tapped: the step fails naming it and what the screen shows, the
// script ends with exit code 1 and the steps after it do not run.
TEST_F(ScriptGestures, AStepThatFindsNothingShownFailsTheScript) {
  LoadScreen();
  Count("Screen/Hidden", hidden_);
  Count("Screen/Ok", ok_);
  const struct {
    const char* step;
    const char* shown;
  } cases[] = {
      {"tap Screen/Hidden 0.5", "failed at line 1: Screen/Hidden is not shown after 1 s; it shows:\nSign in\nCancel\n"},
      {"tap-text Hidden", "failed at line 1: the screen does not show \"Hidden\" after 10 s"},
      {"point Screen/Ok", "failed at line 1: Screen/Ok: there is no headset controller to point with, or it is on "
                          "no world-space canvas"},
      {"wait-text Welcome", "failed at line 1: the screen does not show \"Welcome\" after 30 s"},
      {"screenshot shot.png", "failed at line 1: no window to take a screenshot of"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    harness_.engine().Extension<AppLifetime>() = AppLifetime();
    EXPECT_EQ(Run(std::string(c.step) + "\ntap Screen/Ok\nquit\n"), 1);
    EXPECT_NE(Output().find(c.shown), std::string::npos) << Output();
  }
  EXPECT_EQ(hidden_, 0);
  EXPECT_EQ(ok_, 0);
}

}  // namespace
}  // namespace orvovr::app
