/*
 * Checks which page list the tutorial picks for a headset model and how clicks move through it. A
 * simulated headset supplies the model name, Make builds a tutorialUI with short lists whose
 * titles name their device, and a harness step starts the scene. The tests then read the texts,
 * the slider and actualLooking. The variant test needs no headset, because that component brings
 * its own list.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "engine/xr/xr_system.h"
#include "playback/xr_tutorial.h"
#include "testing/engine_harness.h"

namespace {

// Titles count from 1 like the pager does: Pages("quest", 3) gives "quest 1" to "quest 3". The
// images are null, so updateUIinfo leaves the picture alone.
std::vector<tutorialParameter> Pages(const std::string& name, int count) {
  std::vector<tutorialParameter> pages;
  for (int i = 1; i <= count; ++i) pages.push_back({name + " " + std::to_string(i), "about " + std::to_string(i), nullptr});
  return pages;
}

// Connect goes before Make in the tests that use both, because tutorialUI reads the model name
// once, in Awake.
class XrTutorial : public ::testing::Test {
 protected:
  // A headset of the model (none: no headset; an empty optional: the model cannot be read).
  void Connect(std::optional<std::string> model) {
    engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
    harness.Step();
    engine::XRSystem::Current().Device<engine::SimulatedHeadset>()->SetModelName(std::move(model));
  }
  // Lists and references must be in place before the step that runs Start, which picks a list and
  // draws page 1 at once. UI_imageReference stays unset, which the pager allows.
  tutorialUI& Make() {
    engine::SceneObject& root = harness.scene().CreateObject("Tutorial");
    engine::CreationBatch batch;
    auto& ui = root.AddComponent<tutorialUI>();
    ui.defaultDevice = tutorialUI::DefaultDevice::OculusQuest;
    ui.tutorialDevice.htcVive.tutorialParameters = Pages("vive", 2);
    ui.tutorialDevice.oculusQuest.tutorialParameters = Pages("quest", 3);
    ui.tutorialDevice.oculusRift.tutorialParameters = Pages("rift", 2);
    ui.tutorialDevice.oculusRiftS.tutorialParameters = Pages("rift s", 2);
    // Left empty on purpose, so that a Go headset has to fall back to the default list.
    ui.tutorialDevice.oculusGo.tutorialParameters = {};
    auto add = [&](const char* name) { return engine::Ref<engine::StyledText>(&root.CreateChild(name).AddComponent<engine::StyledText>()); };
    ui.sceneReferences.UI_title = add("Title");
    ui.sceneReferences.UI_description = add("Description");
    ui.sceneReferences.UI_buttonTitle = add("ButtonTitle");
    ui.sceneReferences.UI_buttonProgress = add("Progress");
    ui.sceneReferences.UI_mainButton = engine::Ref<engine::Button>(&root.CreateChild("Button").AddComponent<engine::Button>());
    ui.sceneReferences.UI_sliderButton = engine::Ref<engine::Slider>(&root.CreateChild("Slider").AddComponent<engine::Slider>());
    return ui;
  }
  testing_support::EngineHarness harness;
};

// One headset model and the title expected on page 1. The name becomes the test's suffix, and
// GoogleTest accepts only letters, digits and underscores there.
struct ModelCase {
  const char* name;
  std::optional<std::string> model;
  const char* firstTitle;
};

class TutorialModels : public XrTutorial, public testing::WithParamInterface<ModelCase> {};

// The first title alone tells which list was taken: "HTC Vive Pro" is lowered, contains "vive" and
// so must show "vive 1".
TEST_P(TutorialModels, ThePageListFollowsTheHeadsetModel) {
  Connect(GetParam().model);
  tutorialUI& ui = Make();
  harness.Step();
  EXPECT_EQ(ui.sceneReferences.UI_title->text(), GetParam().firstTitle);
  EXPECT_EQ(ui.actualLooking, 1);
}

// "Oculus" alone passes the brand check but names no product, so it ends at the Quest default just
// like the empty and the unreadable name.
INSTANTIATE_TEST_SUITE_P(
    Models, TutorialModels,
    testing::Values(ModelCase{"RiftS", "Oculus Rift S", "rift s 1"}, ModelCase{"RiftCV1", "Oculus Rift CV1", "rift 1"},
                    ModelCase{"Quest", "Oculus Quest", "quest 1"}, ModelCase{"VivePro", "HTC Vive Pro", "vive 1"},
                    ModelCase{"OculusAlone", "Oculus", "quest 1"}, ModelCase{"Empty", "", "quest 1"},
                    ModelCase{"Unreadable", std::nullopt, "quest 1"},
                    // The Go's own list is empty: the default model's list instead.
                    ModelCase{"GoWithoutPages", "Oculus Go", "quest 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XrTutorial, ClicksStepThroughThePagesAndStartOver) {
  Connect("Oculus Quest");
  tutorialUI& ui = Make();
  harness.Step();
  auto& refs = ui.sceneReferences;
  EXPECT_FLOAT_EQ(refs.UI_sliderButton->maxValue(), 3);
  struct Step {
    const char* title;
    const char* progress;
    const char* button;
  };
  // Page 1 is already showing, so the first click gives page 2. On page 3 the counter is set back
  // to 0, and the third click therefore shows page 1 with "1/3" and the "Next" title.
  for (Step s : {Step{"quest 2", "2/3", "Next"}, Step{"quest 3", "3/3", "Start Over"}, Step{"quest 1", "1/3", "Next"}}) {
    refs.UI_mainButton->onClick.Invoke();
    EXPECT_EQ(refs.UI_title->text(), s.title);
    EXPECT_EQ(refs.UI_buttonProgress->text(), s.progress);
    EXPECT_EQ(refs.UI_buttonTitle->text(), s.button);
  }
}

// The second page has a description but no title, so only the description may change. Button,
// slider and progress label are unset, so changeItem is called directly and must cope without
// them.
TEST_F(XrTutorial, AnEmptyTitleKeepsThePreviousOne) {
  engine::SceneObject& root = harness.scene().CreateObject("Variant");
  auto& ui = root.AddComponent<tutorialUI_Variant>();
  ui.TutorialParameters = {{"First", "one", nullptr}, {"", "two", nullptr}};
  ui.sceneReferences.UI_title = engine::Ref<engine::StyledText>(&root.CreateChild("T").AddComponent<engine::StyledText>());
  ui.sceneReferences.UI_description = engine::Ref<engine::StyledText>(&root.CreateChild("D").AddComponent<engine::StyledText>());
  harness.Step();  // the scene starts: page 1
  ui.changeItem();
  EXPECT_EQ(ui.sceneReferences.UI_title->text(), "First");
  EXPECT_EQ(ui.sceneReferences.UI_description->text(), "two");
}

}  // namespace
