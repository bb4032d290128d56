// The script driver's steps that act as a person would on what the screen shows, and its screenshots.
#include <algorithm>

#include "apps/app_window.h"
#include "apps/console_output.h"
#include "apps/script_driver.h"
#include "apps/ui_gestures.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/window/window.h"

namespace orvovr::app {

namespace {

// Frames for a press to be seen and its page animations to end.
constexpr int kSettleFrames = 15;

}  // namespace

// Polls for the target by path or name, or by the text it shows, until it is found or the step's
// seconds run out. A tap then acts at once, while pointing moves the controller ray through aim,
// press and release over several frames.
engine::Routine ScriptDriver::Gesture(ScriptStep step) {
  using Kind = ScriptStep::Kind;
  const bool byText = step.kind == Kind::TapText || step.kind == Kind::PointText;
  const bool point = step.kind == Kind::Point || step.kind == Kind::PointText;
  const std::string wanted = step.words[0];
  // Captures `wanted` by reference, which holds across the waits below because both live in the
  // coroutine's frame.
  const auto find = [byText, &wanted] { return byText ? FindShownText(wanted) : FindShown(wanted); };
  const double deadline = Now() + step.seconds;
  co_await engine::Until([&] { return find() != nullptr || Expired(deadline); });
  // The wait ends on a find or on the deadline, so the search runs once more to tell which. A
  // target that appears in the very frame the time runs out still counts.
  engine::SceneObject* target = find();
  if (target == nullptr) {
    Fail((byText ? "the screen does not show \"" + wanted + "\"" : wanted + " is not shown") + " after " +
         SecondsText(step.seconds) + "; it shows:\n" + ScreenText());
    co_return;
  }
  if (!point) {
    TapOn(*target);
    co_await engine::Frames(kSettleFrames);
    co_return;
  }
  if (!AimAt(*target)) {
    Fail(wanted + ": there is no headset controller to point with, or it is on no world-space canvas");
    co_return;
  }
  // The ray rests on the target for a frame before the trigger goes down, and the trigger stays
  // down for a frame, so that hover, press and release are each there for a frame's update to
  // read. The aim is let go only after the settling frames.
  co_await engine::NextFrame();
  PullTrigger(true);
  co_await engine::NextFrame();
  PullTrigger(false);
  co_await engine::Frames(kSettleFrames);
  ReleaseAim();
}

engine::Routine ScriptDriver::Type(std::string text) {
  TypeText(text);
  co_await engine::Frames(2);
}

engine::Routine ScriptDriver::WaitText(std::string text, float seconds) {
  const double deadline = Now() + seconds;
  co_await engine::Until([&] { return FindShownText(text) != nullptr || Expired(deadline); });
  if (FindShownText(text) == nullptr) {
    Fail("the screen does not show \"" + text + "\" after " + SecondsText(seconds) + "; it shows:\n" + ScreenText());
  }
}

engine::Routine ScriptDriver::Back() {
  HoldBack(true);
  co_await engine::NextFrame();
  HoldBack(false);
  co_await engine::Frames(kSettleFrames);
}

// The scene counts as shown once it is the active one and each of its roots is on. Roots listed in
// startedOff_ may stay off, otherwise a first scene that holds such objects would never pass.
engine::Routine ScriptDriver::WaitScene(std::string name, float seconds) {
  const auto shown = [this, &name] {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
    if (scene == nullptr || scene != &engine::SceneManager::GetActiveScene()) return false;
    const std::vector<engine::SceneObject*> roots = scene->GetRootObjects();
    return std::all_of(roots.begin(), roots.end(), [this](const engine::SceneObject* root) {
      return root->activeSelf() || std::any_of(startedOff_.begin(), startedOff_.end(),
                                               [root](const auto& off) { return off.Get() == root; });
    });
  };
  const double deadline = Now() + seconds;
  co_await engine::Until([&] { return shown() || Expired(deadline); });
  if (!shown()) {
    Fail("the scene " + name + " is not the active one with its objects on after " + SecondsText(seconds) +
         " (the active scene is " + engine::SceneManager::GetActiveScene().name() + "); the screen shows:\n" + ScreenText());
  }
}

engine::Routine ScriptDriver::Screenshot(std::string file) {
  engine::Window* window = engine::Engine::Current().Extension<AppWindow>().window;
  if (window == nullptr || !window->isOpen()) {
    Fail("no window to take a screenshot of");
    co_return;
  }
  co_await engine::Frames(2);  // what the last steps changed is drawn
  std::string error;
  if (!window->SaveScreenshot(file, &error)) {
    Fail("screenshot: " + error);
  } else {
    Console().Line("script: screenshot written to " + file);
  }
}

}  // namespace orvovr::app
