/*
 * Checks when focus and pause changes arrive and who hears them. Each test reports changes, steps
 * the harness one frame and compares a shared journal, to which the components and the two
 * listeners add a line per call. Because they all write to one list, the comparison covers the
 * order of calls as well as their number. The journal is cleared before the frame under test, so
 * calls from the setup frame don't count.
 */
#include "engine/core/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

std::string Word(bool value) { return value ? "true" : "false"; }

class Watcher : public Component {
 public:
  explicit Watcher(Journal* journal) : journal_(journal) {}

 protected:
  void Start() override { journal_->push_back(name() + ".Start"); }
  void Update() override { journal_->push_back(name() + ".Update"); }
  void OnApplicationFocus(bool hasFocus) override { journal_->push_back(name() + ".focus " + Word(hasFocus)); }
  void OnApplicationPause(bool paused) override { journal_->push_back(name() + ".pause " + Word(paused)); }

 private:
  Journal* journal_;
};

// Stands for the window, which reports what its event queue says in its pre-frame step.
class ReportingWindow : public EngineExtension {
 public:
  void PreFrame() override {
    if (loseFocus) Application::SetFocus(false);
    loseFocus = false;
  }
  bool loseFocus = false;
};

class ApplicationEventsTest : public ::testing::Test {
 protected:
  // The harness member is already built when this body runs, so there is a current engine to take
  // the listeners.
  ApplicationEventsTest() {
    Application::focusChanged().AddListener([this](bool v) { journal.push_back("listener focus " + Word(v)); });
    Application::pauseChanged().AddListener([this](bool v) { journal.push_back("listener pause " + Word(v)); });
  }
  Watcher& Add(const std::string& name) { return harness.scene().CreateObject(name).AddComponent<Watcher>(&journal); }

  // Declared before the harness and so destroyed after it: the watchers' pointers stay valid while
  // the harness shuts down.
  Journal journal;
  testing_support::EngineHarness harness;
};

TEST_F(ApplicationEventsTest, ChangesReachComponentsThenListenersAtTheStartOfTheNextFrame) {
  Add("Running");
  harness.Step();
  // Added after the step, so its Start is still due in the next frame and the focus call must come
  // before it.
  Add("Fresh");
  journal.clear();

  Application::SetFocus(false);
  EXPECT_TRUE(journal.empty()) << "delivered by the frame, not by the report";
  EXPECT_TRUE(Application::isFocused());
  harness.Step();
  EXPECT_EQ(journal, (Journal{"Running.focus false", "Fresh.focus false", "listener focus false", "Fresh.Start",
                              "Running.Update", "Fresh.Update"}))
      << "before Start and Update; a component enabled but not started yet hears it too";
  EXPECT_FALSE(Application::isFocused());
}

TEST_F(ApplicationEventsTest, ChangesComeInTheOrderReportedAndRepeatsAreNoChange) {
  Add("Only").SetEnabled(false);
  harness.Step();
  journal.clear();
  // Six reports make four changes: the second of two equal ones is dropped, but focus false then
  // true stays as two, although it ends where it began.
  Application::SetPaused(true);
  Application::SetFocus(false);
  Application::SetFocus(false);
  Application::SetFocus(true);
  Application::SetPaused(false);
  Application::SetPaused(false);
  harness.Step();
  EXPECT_EQ(journal, (Journal{"listener pause true", "listener focus false", "listener focus true",
                              "listener pause false"}))
      << "a disabled component hears nothing";
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
}

TEST_F(ApplicationEventsTest, OnlyActiveAndEnabledComponentsHear) {
  Add("Shown");
  SceneObject& hidden = harness.scene().CreateObject("Parent");
  // Enabled itself, but silenced by its parent, which is made inactive below.
  hidden.CreateChild("Hidden").AddComponent<Watcher>(&journal);
  hidden.SetActive(false);
  Ref<Watcher> gone(Add("Gone"));
  harness.Step();
  Destroy(*gone);
  journal.clear();
  Application::SetPaused(true);
  harness.Step();
  EXPECT_EQ(journal, (Journal{"Shown.pause true", "listener pause true", "Shown.Update"}));
}

TEST_F(ApplicationEventsTest, AReportFromThePreFrameStepIsDeliveredInThatFrame) {
  auto& window = harness.engine().Extension<ReportingWindow>();
  Add("Player");
  harness.Step();
  journal.clear();
  // The report is made inside the step, ahead of delivery, so a single frame is enough.
  window.loseFocus = true;
  harness.Step();
  EXPECT_EQ(journal, (Journal{"Player.focus false", "listener focus false", "Player.Update"}));
}

}  // namespace
}  // namespace engine
