// A carry-and-drop task on a grabbable object: reports itself once when the object snaps onto its target.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/ui/event.h"
#include "foundation/custom_event.h"
#include "vr/interactables/grabbable.h"

class ActivityDrop : public engine::Component {
 public:
  std::string actionId;
  std::string questId;
  bool completed = false;
  CustomEvent<ActivityDrop*> ActivityDropped;
  engine::UiEvent<> OnGrabbing;

  const std::string& ActionId() const { return actionId; }
  const std::string& QuestId() const { return questId; }
  KestrionCommons::Vr::Interactables::Grabbable* grabbable() const { return grabbable_.Get(); }

  void OnDropSnap() { ActivityDropped.Invoke(this); }
  // Placed as if dropped, from stored progress: on its target, no longer grabbable there.
  void SetCompleted();
  void Enable(bool enable);
  // Back where it started and open again, grabbable once more.
  void Reset();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<KestrionCommons::Vr::Interactables::Grabbable> grabbable_;
};
