// The base of controller-ray selection: selects on the trigger unless grabbing or teleporting.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "engine/math/vector3.h"
#include "foundation/custom_event.h"
#include "vr/controls/base_controller.h"
#include "vr/controls/pointer_grab_controller.h"

namespace KestrionCommons::Vr::Controls {

// Paused from the start of a teleport aim until the teleport.
class PointerSelectController : public BaseController {
 public:
  engine::Ref<PointerGrabController> grabController;
  std::vector<std::int32_t> layers;  // masks, one bit per layer of selectable objects
  float rayLength = 10;
  bool teleporting = false;

  static inline CustomEvent<engine::Transform&> Selected;

  virtual void OnTriggerFirstPressed(float value);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void RegisterInputEvents() override;
  void OnDestroy() override;
  virtual void TrySelect() = 0;

 private:
  void OnStartTeleport();
  void OnTeleport(engine::Vector3 point);
};

}  // namespace KestrionCommons::Vr::Controls
