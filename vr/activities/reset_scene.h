// Puts the listed grabbable objects back where they started.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "vr/interactables/grabbable.h"

class resetscene : public engine::Component {
 public:
  std::vector<engine::Ref<KestrionCommons::Vr::Interactables::Grabbable>> activitiesDrop;

  // Back to the starting world pose, no longer solved.
  void ReturnToOriginalPos();

  void Fields(engine::FieldVisitor& v) override;
};
