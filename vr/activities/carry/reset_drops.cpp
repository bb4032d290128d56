/*
 * Resets the listed carry tasks in one operation that scene data can call, skipping empty
 * references.
 */
#include "vr/activities/carry/reset_drops.h"

void Reset::Fields(engine::FieldVisitor& v) {
  v.Field("activitiesDrop", activitiesDrop);
  v.Operation("ReturnToOriginalPos", this, &Reset::ReturnToOriginalPos);
}

void Reset::ReturnToOriginalPos() {
  for (const auto& drop : activitiesDrop) {
    if (drop) drop->Reset();
  }
}
