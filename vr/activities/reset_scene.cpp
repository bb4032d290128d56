/*
 * Moves each listed object to the pose it holds as its original and clears its solved flag,
 * skipping empty references; the status menu's reset calls this.
 */
#include "vr/activities/reset_scene.h"

void resetscene::Fields(engine::FieldVisitor& v) {
  v.Field("activitiesDrop", activitiesDrop);
  v.Operation("ReturnToOriginalPos", this, &resetscene::ReturnToOriginalPos);
}

void resetscene::ReturnToOriginalPos() {
  for (const auto& ref : activitiesDrop) {
    KestrionCommons::Vr::Interactables::Grabbable* item = ref.Get();
    if (item == nullptr) continue;
    item->transform().SetPositionAndRotation(item->OrigPosition(), item->OrigRotation());
    item->SetSolved(false);
  }
}
