/*
 * Small helpers that scenes put on objects: they keep the screen awake, copy the camera's yaw,
 * show a scrollbar for a while and switch a canvas component. References are looked up once in
 * Start, and an empty one is skipped when used.
 */
#include "foundation/behaviours/scene_helpers.h"

#include "engine/data/type_registry.h"
#include "engine/ui/screen.h"

namespace KestrionCommons::Utils {

void NeverSleep::Awake() { engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep); }

void LookAtCameraY::Start() { mainCamera = engine::Ref<engine::Camera>(engine::Camera::main()); }

void LookAtCameraY::Update() {
  if (!mainCamera) return;
  const float yaw = mainCamera->transform().eulerAngles().y;
  // Sets the world rotation from the yaw alone, so the object stays upright when the camera tilts.
  // It takes the camera's heading and does not aim at its position.
  transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}

void ScrollbarAnim::Start() {
  scrollbar = engine::Ref<engine::Scrollbar>(GetComponent<engine::Scrollbar>());
  scrollbaranimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  HideScrollbar();
}

void ScrollbarAnim::HideScrollbar() {
  showingScrollBar = false;
  if (scrollbaranimator) scrollbaranimator->Play("ScrollbarHide");
}

void ScrollbarAnim::ShowScrollbar() {
  if (showingScrollBar) return;  // a call while showing does not extend the 3 s
  showingScrollBar = true;
  if (scrollbaranimator) scrollbaranimator->Play("ScrollbarShow");
  StartRoutine(HideLater());
}

// Runs beside the frames: it waits without blocking, then clears the flag so that ShowScrollbar
// works again.
engine::Routine ScrollbarAnim::HideLater() {
  co_await engine::Seconds(SHOW_SECONDS);
  HideScrollbar();
}

void ScrollbarAnim::Fields(engine::FieldVisitor& v) {
  v.Operation("ShowScrollbar", this, &ScrollbarAnim::ShowScrollbar);
  v.Operation("HideScrollbar", this, &ScrollbarAnim::HideScrollbar);
}

void VrCanvasEnabler::Start() {
  // The class is found by its registered name, so this code needs no header of it. If the name is
  // not registered, the reference stays empty and SetEnabled does nothing.
  const engine::ComponentType* type = engine::TypeRegistry::Current().FindComponent(VR_CANVAS_TYPE);
  if (type == nullptr || type->isInstance == nullptr) return;
  for (engine::Component* component : sceneObject().components()) {
    if (type->isInstance(*component)) {
      vrCanvasComponent = engine::Ref<engine::Component>(component);
      return;
    }
  }
}

void VrCanvasEnabler::SetEnabled(bool enabled) {
  if (vrCanvasComponent) vrCanvasComponent->SetEnabled(enabled);
}

}  // namespace KestrionCommons::Utils
