/*
 * Tests small widgets in scenes written as text, so that their fields and references are set the
 * way a scene sets them. A test loads one widget under a canvas, runs frames or moves the clock,
 * and then reads the label or scale by its path. The speed test adds a probe by hand, and the link
 * test puts a shell script in place of the browser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/ui/rect_transform.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "foundation/internet_controller.h"
#include "playback/ui_kit/popup_types.h"
#include "playback/ui_kit/progress_bar.h"
#include "playback/ui_kit/widget_link.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

class SmallWidgets : public ::testing::Test {
 protected:
  // Types are registered before a Load, since the scene text names components by type.
  SmallWidgets() : ui_(harness_, {1000, 1000}) { RegisterPopupTypes(engine::TypeRegistry::Current()); }

  void Load(const std::string& children) {
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [)" + children + "]}]}"));
    // One frame runs so that labels written in Start can be read right after Load.
    ui_.Frame();
  }
  std::string Label(const std::string& path) { return ui_.Find<engine::StyledText>(path)->text(); }
  engine::Vector2 ScaleOf(const std::string& path) { return ui_.Find<engine::RectTransform>(path)->localScale(); }

  // Declared before ui_, whose constructor takes it.
  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
};

TEST_F(SmallWidgets, ProgressBarIgnoresValuesOfZeroOrLess) {
  Load(R"({"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "ProgressBar", "fields": {"target": "Canvas/Bar/Fill"}}],
           "children": [{"name": "Fill", "components": [{"type": "RectTransform", "fields": {"localScale": [0, 3]}}]}]})");
  auto& bar = *ui_.Find<ProgressBar>("Canvas/Bar");
  bar.SetProgress(0.5f);
  EXPECT_EQ(ScaleOf("Canvas/Bar/Fill"), (engine::Vector2{0.5f, 3}));
  // Zero is ignored too, so the fill keeps 0.5 until ResetProgress brings it back to 0. The y
  // scale of 3 stays untouched throughout.
  for (float ignored : {0.0f, -1.0f}) {
    bar.SetProgress(ignored);
    EXPECT_EQ(ScaleOf("Canvas/Bar/Fill"), (engine::Vector2{0.5f, 3})) << ignored;
  }
  bar.ResetProgress();
  EXPECT_EQ(ScaleOf("Canvas/Bar/Fill"), (engine::Vector2{0, 3}));
}

TEST_F(SmallWidgets, VersionLabelAppendsTheApplicationVersion) {
  Load(R"({"name": "Version", "components": [{"type": "RectTransform"}, {"type": "StyledText", "fields": {"text": "Version "}},
           {"type": "AppVersion", "fields": {"version": "Canvas/Version"}}]})");
  EXPECT_EQ(Label("Canvas/Version"), "Version v" + engine::Application::version());
}

constexpr const char* kSpeedLabel = R"({"name": "Speed", "components": [{"type": "RectTransform"}, {"type": "StyledText"},
    {"type": "ShowKbps", "fields": {"kbps": "Canvas/Speed"}}]})";

TEST_F(SmallWidgets, SpeedLabelWithoutAProbeStaysAtZero) {
  Load(kSpeedLabel);
  EXPECT_EQ(Label("Canvas/Speed"), "0 kb/s");
  ui_.Frame(3);
  EXPECT_EQ(Label("Canvas/Speed"), "0 kb/s");
}

TEST_F(SmallWidgets, SpeedLabelShowsEachProbeReport) {
  auto& services = harness_.scene().CreateObject("Probe");
  // Inactive while it is set up, so the probe has its address before its object becomes active.
  services.SetActive(false);
  auto& probe = services.AddComponent<KestrionCommons::Utils::InternetController>();
  probe.ProbeUrl = "http://127.0.0.1:9/";
  services.SetActive(true);
  // Loaded after the probe exists: ShowKbps looks for it once, in Start.
  Load(kSpeedLabel);
  EXPECT_EQ(Label("Canvas/Speed"), "0 kb/s");
  probe.NotifySpeed.Invoke(812.25);
  EXPECT_EQ(Label("Canvas/Speed"), "812.25 kb/s");
}

TEST_F(SmallWidgets, LinkButtonOpensTheAddressItHoldsAtTheClick) {
  const auto opened = harness_.dataFolder() / "opened.txt";
  const auto opener = harness_.dataFolder() / "browser.sh";
  // The script writes its first argument without a newline, so the file's text can be compared as
  // it is.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Load(R"({"name": "Link", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}}, {"type": "Image"},
           {"type": "Button"}, {"type": "GoToURL", "fields": {"button": "Canvas/Link"}}]})");
  auto& link = *ui_.Find<GoToURL>("Canvas/Link");
  EXPECT_EQ(link.Url(), GoToURL::DEFAULT_URL);
  // Both values change after Start has hooked the button; the click must still use the new ones.
  link.browser = opener.string();
  link.SetUrl("https://example.org/privacy");
  ui_.Tap("Canvas/Link");
  // The shell creates the file before printf fills it, so existence alone is not enough.
  ASSERT_TRUE(harness_.RunUntil([&] { return std::filesystem::exists(opened) && std::filesystem::file_size(opened) > 0; }));
  std::ifstream in(opened);
  std::string address((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(address, "https://example.org/privacy");
}

TEST_F(SmallWidgets, ScaleTweenPulsesAfterItsDelay) {
  Load(R"({"name": "Dot", "components": [{"type": "RectTransform"},
           {"type": "FLScaleTween", "fields": {"delay": 1, "scaleSize": [2, 3], "animatTime": 0.5}}]})");
  harness_.AdvanceTime(0.9);
  EXPECT_EQ(ScaleOf("Canvas/Dot"), (engine::Vector2{1, 1})) << "still waiting";
  // This is 0.25 s into a way of 0.5 s: eased is 1 - cos(pi/4) = 0.29, where a linear move would
  // give 0.5.
  harness_.AdvanceTime(0.1 + 0.25);
  const float eased = ScaleOf("Canvas/Dot").x - 1;
  EXPECT_NEAR(eased, 1 - std::cos(3.14159f / 4), 0.05f) << "a sine ease-in: slow at first";
  harness_.AdvanceTime(0.25);
  EXPECT_NEAR(ScaleOf("Canvas/Dot").x, 2, 0.05f);
  EXPECT_NEAR(ScaleOf("Canvas/Dot").y, 3, 0.1f);
  harness_.AdvanceTime(0.5);
  EXPECT_NEAR(ScaleOf("Canvas/Dot").x, 1, 0.05f) << "and back";
  harness_.AdvanceTime(0.5);
  EXPECT_NEAR(ScaleOf("Canvas/Dot").x, 2, 0.05f) << "without end";
}

}  // namespace
