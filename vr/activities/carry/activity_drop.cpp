/*
 * Watches the Grabbable on the same object and turns its state into task events. While the item is
 * held, Update raises OnGrabbing; once it is solved, Update raises ActivityDropped and sets
 * completed, which stops further polling until Reset.
 */
#include "vr/activities/carry/activity_drop.h"

#include "engine/core/scene_object.h"

using KestrionCommons::Vr::Interactables::Grabbable;

void ActivityDrop::Fields(engine::FieldVisitor& v) {
  v.Field("actionId", actionId);
  v.Field("questId", questId);
  v.Field("OnGrabbing", OnGrabbing);
  v.Operation("Reset", this, &ActivityDrop::Reset);
}

void ActivityDrop::Awake() { grabbable_ = engine::Ref<Grabbable>(sceneObject().GetComponent<Grabbable>()); }

void ActivityDrop::Update() {
  Grabbable* item = grabbable_.Get();
  if (completed || item == nullptr) return;
  // Raised on every update while the item is in a hand, not just at pick-up.
  if (item->Enabled() && item->Hand() != nullptr) OnGrabbing.Invoke();
  if (item->Solved()) {
    ActivityDropped.Invoke(this);
    completed = true;
  }
}

void ActivityDrop::SetCompleted() {
  // Set before the item is marked solved, so Update stays quiet and a restored task isn't reported
  // as a new drop.
  completed = true;
  Grabbable* item = grabbable_.Get();
  if (item == nullptr) return;
  item->SetSolved(true);
  if (engine::SceneObject* target = item->SnapTarget.Get()) {
    transform().SetPosition(target->transform().position());
    transform().SetLocalRotation(target->transform().localRotation());
  }
  item->SetEnabled(false);
  item->SetIsEnabled(true);
}

void ActivityDrop::Enable(bool enable) {
  if (Grabbable* item = grabbable_.Get()) item->SetIsEnabled(enable);
}

void ActivityDrop::Reset() {
  completed = false;
  Grabbable* item = grabbable_.Get();
  if (item == nullptr) return;
  transform().SetPositionAndRotation(item->OrigPosition(), item->OrigRotation());
  // If this stayed set, the next Update would report a drop again, because completed is now false.
  item->SetSolved(false);
  // SetCompleted switched the component off; a reset object must be carried again.
  item->SetEnabled(true);
}
