// The pointer-selection class: selects what the controller's ray points at.
#pragma once

#include "vr/controls/pointer_select_controller.h"

namespace KestrionCommons::Vr::Controls {

// Casts from `rayTransform` (its own object when not set) along its forward; the nearest hit on a layer of
// `layers` is announced through Selected, and a button on it is clicked.
class RayPointerSelect : public PointerSelectController {
 public:
  engine::Ref<engine::SceneObject> rayTransform;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void TrySelect() override;
};

}  // namespace KestrionCommons::Vr::Controls
