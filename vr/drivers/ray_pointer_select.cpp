/*
 * Walks the hits along the controller's ray, passing over those outside the layer masks, and ends
 * at the first that matches. Listeners of Selected hear of the object before its button is
 * clicked.
 */
#include "vr/drivers/ray_pointer_select.h"

#include "engine/core/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/selectable.h"

namespace KestrionCommons::Vr::Controls {

void RayPointerSelect::Fields(engine::FieldVisitor& v) {
  PointerSelectController::Fields(v);
  v.Field("rayTransform", rayTransform);
}

void RayPointerSelect::TrySelect() {
  const engine::Transform& from = rayTransform ? rayTransform->transform() : transform();
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from.position(), from.forward(), rayLength)) {
    engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr) continue;
    engine::SceneObject& object = collider->sceneObject();
    for (std::int32_t mask : layers) {
      if (!engine::LayerMask{static_cast<std::uint32_t>(mask)}.Contains(object.layer)) continue;
      Selected.Invoke(object.transform());
      if (auto* button = object.GetComponent<engine::Button>()) button->onClick.Invoke();
      // Leaves both loops, so an object whose layer is in several masks is still announced once,
      // and nothing behind it is reached.
      return;
    }
  }
}

}  // namespace KestrionCommons::Vr::Controls
