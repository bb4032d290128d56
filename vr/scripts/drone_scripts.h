// The drone of the assembly scene: spinning propellers, the take-off and the circling flight.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/fields.h"
#include "engine/world/animator.h"

// Turns the propellers about their own z; the one shared angle grows once per propeller per frame.
class propeller : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 600;

  std::vector<engine::Ref<engine::SceneObject>> propellers;
  bool startspinning = false;
  float rotation = 0;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

// Once ready, circles its target at `orbitDistance`, turning about the world's up axis.
class DroneRandomFly : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  float orbitDistance = 10;
  float orbitDegreesPerSec = 60;
  bool readytofly = false;
  engine::Ref<engine::SceneObject> water;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
  void LateUpdate() override;
};

// The take-off when the assembly is complete.
class PropellerspinFly : public engine::Component {
 public:
  static constexpr float kSpinUpSeconds = 2.5f;
  static constexpr float kFlyUpSeconds = 8;
  static constexpr float kSettleSeconds = 1;

  engine::Ref<DroneRandomFly> dronestartfly;
  engine::Ref<engine::Animator> drone;
  engine::Ref<engine::SceneObject> dronesnap;
  engine::Ref<engine::SceneObject> droneobject;
  engine::Ref<::propeller> propeller;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void OnCompleted();
  engine::Routine Fly();
};
