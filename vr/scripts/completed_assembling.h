// Notices when every part of an assembly is in place and celebrates, once per scene.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/fields.h"
#include "foundation/custom_event.h"
#include "vr/interactables/grabbable.h"

using GrabbableList = std::vector<engine::Ref<KestrionCommons::Vr::Interactables::Grabbable>>;

// The first `count` parts of the list are solved. A shorter list counts as unsolved, never read past its end.
bool FirstPartsSolved(const GrabbableList& parts, std::size_t count);

class CompletedAssembling : public engine::Component {
 public:
  static constexpr std::size_t kParts = 7;
  static constexpr float kPanelSeconds = 3;

  static inline engine::Ref<CompletedAssembling> instance;

  GrabbableList activitiesDrop;
  bool gamecompletednotified = false;
  CustomEvent<> completed;
  engine::Ref<engine::SceneObject> completedUI;
  engine::Ref<engine::SceneObject> celebration;

  void Completed() {}

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;
};

class CompletedAssemblingRover : public engine::Component {
 public:
  static constexpr std::size_t kParts = 9;
  static constexpr float kPanelSeconds = 4;

  static inline engine::Ref<CompletedAssemblingRover> instance;

  GrabbableList activitiesDrop;
  bool gamecompletednotified = false;
  CustomEvent<> Rovercompleted;
  engine::Ref<engine::SceneObject> completedUI;
  engine::Ref<engine::SceneObject> celebration;

  void Completed() {}

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;
};
