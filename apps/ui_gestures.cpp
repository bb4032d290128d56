/*
 * Finds scene objects that are shown now and acts on them as a person would, through the engine's
 * input state or the simulated headset. A script looks an object up by path, name or text and
 * hands it to a tap or an aim, which work out its place from the canvases as laid out at that
 * moment. The ray gestures share one hand: aiming sets its pose, the trigger acts on the same
 * controller, and releasing the aim clears the pose alone. A held back key or a pulled trigger
 * stays so until the matching call with false.
 */
#include "apps/ui_gestures.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/system.h"
#include "engine/world/camera.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_system.h"

namespace orvovr::app {

namespace {

constexpr int kFinger = 0;
// Pose, trigger and release must name the same hand, or the pull would come from a controller that
// is not aimed.
constexpr auto kHand = engine::XRNode::RightHand;
// Where a person holds the controller, from the rig: a little right of and below the eyes.
constexpr engine::Vector3 kHandFromRig{0.2f, 0.2f, 0.3f};

bool Shown(const engine::SceneObject& object) {
  return object.activeInHierarchy() && !engine::IsMarkedForDestroy(object);
}

// Depth first, the object before its children. A hidden object ends the search of its whole
// branch.
engine::SceneObject* FindByName(engine::SceneObject& object, std::string_view name) {
  if (!Shown(object)) return nullptr;
  if (object.name() == name) return &object;
  for (engine::SceneObject* child : object.transform().children()) {
    if (auto* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

// The simulated headset when it is the device that runs.
engine::SimulatedHeadset* Headset() {
  return dynamic_cast<engine::SimulatedHeadset*>(engine::XRSystem::Current().loadedDevice());
}

}  // namespace

engine::SceneObject* FindShown(std::string_view pathOrName) {
  // "Canvas/MainUI/Back" splits into the root "Canvas" and the rest "MainUI/Back". Without a
  // slash, `slash` is npos and the whole text is a bare name.
  const std::size_t slash = pathOrName.find('/');
  const std::string_view rootName = pathOrName.substr(0, slash);
  for (engine::Scene* scene : engine::SceneManager::AllScenes()) {
    for (engine::SceneObject* root : scene->GetRootObjects()) {
      if (slash == std::string_view::npos) {
        if (auto* found = FindByName(*root, pathOrName)) return found;
        continue;
      }
      // Roots may share a name, so a miss or a hidden match under one root goes on to the next.
      if (root->name() != rootName) continue;
      if (engine::Transform* t = root->transform().Find(pathOrName.substr(slash + 1))) {
        if (Shown(t->sceneObject())) return &t->sceneObject();
      }
    }
  }
  return nullptr;
}

engine::SceneObject* FindShownText(std::string_view text) {
  for (const engine::DrawnGraphic* drawn : engine::UiSystem::Current().VisibleTexts()) {
    // The cast is unchecked: it relies on VisibleTexts listing text graphics alone.
    const auto* graphic = static_cast<const engine::TextGraphic*>(drawn->graphic);
    if (graphic->text() == text) return &graphic->sceneObject();
  }
  return nullptr;
}

std::string ScreenText() {
  std::string lines;
  for (const engine::DrawnGraphic* drawn : engine::UiSystem::Current().VisibleTexts()) {
    lines += static_cast<const engine::TextGraphic*>(drawn->graphic)->text() + "\n";
  }
  return lines;
}

void TapOn(const engine::SceneObject& target) {
  engine::UiSystem::Current().UpdateCanvases();  // where it is after this frame's changes
  const engine::Vector2 point = engine::ComputeSpaceOf(target).Screen().center();
  // Down and up are entered in one call, with no frame between them, at the same point.
  engine::Input::state().BeginTouch(kFinger, point);
  engine::Input::state().EndTouch(kFinger);
}

void HoldBack(bool held) {
  if (held) {
    engine::Input::state().PressKey(engine::KeyCode::Escape);
  } else {
    engine::Input::state().ReleaseKey(engine::KeyCode::Escape);
  }
}

void TypeText(const std::string& text) { engine::Input::state().TypeText(text); }

bool AimAt(const engine::SceneObject& target) {
  engine::SimulatedHeadset* headset = Headset();
  auto* canvas = target.GetComponentInParent<engine::Canvas>();
  // A nested canvas is replaced by its root, whose render mode and transform decide where the
  // target is in the world.
  if (canvas != nullptr) canvas = canvas->rootCanvas();
  // Tested before any pose is set, so a false return leaves the controller as it was.
  if (headset == nullptr || canvas == nullptr || canvas->renderMode != engine::Canvas::RenderMode::WorldSpace) return false;
  engine::UiSystem::Current().UpdateCanvases();
  // A world-space canvas lays its rectangles out in its own units; its transform places them.
  const engine::Vector2 offset =
      engine::ComputeSpaceOf(target).Screen().center() - engine::ComputeSpaceOf(canvas->sceneObject()).Screen().center();
  // With the target's centre at (300, 200) and the canvas's at (200, 150), the offset is (100,
  // 50), which the transform scales, turns and moves into the world. The canvas's origin is taken
  // as its centre.
  const engine::Vector3 at = canvas->transform().TransformPoint({offset.x, offset.y, 0});
  // Controller poses are the rig's: the main camera's parent.
  engine::Camera* head = engine::Camera::main();
  engine::Transform* rig = head ? head->transform().parent() : nullptr;
  const engine::Vector3 rigPosition = rig ? rig->position() : engine::Vector3{};
  const engine::Quaternion rigRotation = rig ? rig->rotation() : engine::Quaternion::identity();
  const engine::Vector3 hand = rigPosition + rigRotation * kHandFromRig;
  const engine::Quaternion toRig = engine::Quaternion::Inverse(rigRotation);
  // LookRotation gives a world rotation, while the pose is relative to the rig, so the rig's turn
  // is taken out: with the rig turned 90 degrees and a target at 90 degrees, the hand's own turn
  // is 0.
  headset->SetControllerPose(kHand, engine::Pose{kHandFromRig, toRig * engine::Quaternion::LookRotation(at - hand)});
  return true;
}

void PullTrigger(bool pulled) {
  if (auto* headset = Headset()) headset->SetTrigger(kHand, pulled ? 1.0f : 0.0f);
}

void ReleaseAim() {
  // The trigger keeps its value here; let it go with PullTrigger(false).
  if (auto* headset = Headset()) headset->SetControllerPose(kHand, std::nullopt);
}

}  // namespace orvovr::app
