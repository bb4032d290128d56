/*
 * Turns a board's ball away from the main camera on each update and flips its opened state on each
 * click.
 */
#include "vr/activities/boards/menu.h"

#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"
#include "engine/world/camera.h"

void Menu::Fields(engine::FieldVisitor& v) {
  v.Field("_clickEvent", _clickEvent);
  v.Operation("ClickHandler", this, &Menu::ClickHandler);
}

void Menu::Awake() {
  if (auto* button = sceneObject().GetComponentInChildren<engine::Button>(true)) {
    button->onClick.AddListener(*this, [this] { ClickHandler(); });
  }
}

void Menu::Update() {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Vector3 eye = camera->transform().position();
  // Aims at the eye mirrored through the ball: with the eye at z 0 and the ball at z 3, the target
  // is z 6.
  transform().LookAt(eye + (transform().position() - eye) * 2.0f);
}

void Menu::ClickHandler() {
  // Runs before the flip, so listeners still read the old IsOpened.
  _clickEvent.Invoke();
  isOpened = !isOpened;
}
