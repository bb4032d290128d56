/*
 * While the select button is held, follows the camera's ray hit by hit and lets Visit act on each
 * object. Visit's result steers the search: interface objects are operated and passed through, an
 * object in a layer mask is selected and ends the frame's search, and others are skipped.
 */
#include "vr/first_person/first_person_pointer.h"

#include "engine/core/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "engine/world/camera.h"

namespace KestrionCommons::Vr::FirstPerson {

void FirstPersonPointer::Fields(engine::FieldVisitor& v) {
  v.Field("rayLength", rayLength);
  v.Field("layers", layers);
  v.Field("select", select);
}

void FirstPersonPointer::Update() {
  if (!select || !select->Pressed) return;
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Transform& view = camera->transform();
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(view.position(), view.forward(), rayLength)) {
    engine::Collider* collider = hit.collider.Get();
    if (collider && Visit(collider->sceneObject())) return;
  }
}

bool FirstPersonPointer::Visit(engine::SceneObject& object) {
  if (object.layer == engine::LayerMask::NameToLayer("UI")) {
    if (auto* button = object.GetComponent<engine::Button>()) {
      button->onClick.Invoke();
    } else if (auto* field = object.GetComponent<engine::InputField>()) {
      field->DeactivateInputField();
      field->Select();
    }
    // Checked apart from the button and input field, so an object with both a button and a toggle
    // has both operated.
    if (auto* toggle = object.GetComponent<engine::Toggle>()) toggle->SetIsOn(!toggle->isOn());
    return false;
  }
  for (std::int32_t mask : layers) {
    if (!engine::LayerMask{static_cast<std::uint32_t>(mask)}.Contains(object.layer)) continue;
    // Stored before the event so that listeners can already read the new selection.
    selectedObject = &object;
    Selected.Invoke(object.transform());
    return true;
  }
  return false;
}

}  // namespace KestrionCommons::Vr::FirstPerson
