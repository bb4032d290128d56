// Puts the listed carry-and-drop objects back to their start, open again.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "vr/activities/carry/activity_drop.h"

class Reset : public engine::Component {
 public:
  std::vector<engine::Ref<ActivityDrop>> activitiesDrop;

  void ReturnToOriginalPos();

  void Fields(engine::FieldVisitor& v) override;
};
