// A reveal: tagged objects play their animation, then some groups switch off and others on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/fields.h"

class ObjectSpawner : public engine::Component {
 public:
  using Group = std::vector<engine::Ref<engine::SceneObject>>;

  engine::Ref<engine::SceneObject> Parent;
  float SpawnDelay = 1;
  std::string AnimTag = "Anim";
  std::string ObjectsTagToEnable;  // empty: nothing is switched on
  std::vector<std::string> ObjectsTagToDisable;
  std::vector<Group> ObjectsToDeactivate;
  Group ObjectsToActivate;
  std::string IgnoreTag = "Ignore";

  void SpawnObjects();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine Spawn();
};
