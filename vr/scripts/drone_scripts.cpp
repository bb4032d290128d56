/*
 * Leads from a completed assembly to a circling drone. PropellerspinFly listens for the completion
 * event and runs the timed take-off, which sets startspinning for the propellers at its beginning
 * and readytofly for DroneRandomFly at its end.
 */
#include "vr/scripts/drone_scripts.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "vr/scripts/completed_assembling.h"

using engine::Vector3;

void propeller::Fields(engine::FieldVisitor& v) {
  v.Field("propellers", propellers);
  v.Field("startspinning", startspinning);
}

void propeller::Update() {
  if (!startspinning) return;
  for (const auto& blade : propellers) {
    if (!blade) continue;
    // With three blades and a 0.02 s frame, each adds 12 degrees, so the shared angle grows by 36
    // per frame. Empty entries add nothing.
    rotation += kDegreesPerSecond * engine::Time::deltaTime();
    const Vector3 angles = blade->transform().localEulerAngles();
    blade->transform().SetLocalEulerAngles({angles.x, angles.y, rotation});
  }
}

void DroneRandomFly::Fields(engine::FieldVisitor& v) {
  v.Field("target", target);
  v.Field("orbitDistance", orbitDistance);
  v.Field("orbitDegreesPerSec", orbitDegreesPerSec);
  v.Field("readytofly", readytofly);
  v.Field("water", water);
}

void DroneRandomFly::Update() {
  if (readytofly) sceneObject().SetActive(true);
}

void DroneRandomFly::LateUpdate() {
  if (!readytofly || !target) return;
  if (water) water->SetActive(true);
  engine::Log::Info("water");
  engine::Transform& self = transform();
  const Vector3 centre = target->transform().position();
  // Restores the distance before turning, so a moving target cannot stretch the orbit: 12 away
  // becomes 10. At 60 degrees per second, a 0.02 s frame then turns 1.2 degrees.
  self.SetPosition(centre + (self.position() - centre).normalized() * orbitDistance);
  self.RotateAround(centre, Vector3::up(), orbitDegreesPerSec * engine::Time::deltaTime());
}

void PropellerspinFly::Fields(engine::FieldVisitor& v) {
  v.Field("dronestartfly", dronestartfly);
  v.Field("drone", drone);
  v.Field("dronesnap", dronesnap);
  v.Field("droneobject", droneobject);
  v.Field("propeller", propeller);
}

void PropellerspinFly::Start() {
  // Relies on the instance that CompletedAssembling sets in its Awake.
  if (CompletedAssembling* assembly = CompletedAssembling::instance.Get()) {
    assembly->completed.AddListener(this, &PropellerspinFly::OnCompleted);
  } else {
    engine::Log::Warning("PropellerspinFly found no CompletedAssembling: the drone will not take off");
  }
}

void PropellerspinFly::OnCompleted() { StartRoutine(Fly()); }

engine::Routine PropellerspinFly::Fly() {
  if (dronestartfly) dronestartfly->sceneObject().SetActive(true);
  if (dronesnap) dronesnap->SetActive(false);
  if (droneobject) droneobject->SetActive(false);
  if (propeller) propeller->startspinning = true;
  co_await engine::Seconds(kSpinUpSeconds);
  if (drone) drone->Play("flyup");
  co_await engine::Seconds(kFlyUpSeconds);
  co_await engine::Seconds(kSettleSeconds);
  // The animator is switched off before the flight begins, 11.5 seconds after completion, so that
  // the two do not both move the drone.
  if (drone) drone->SetEnabled(false);
  if (dronestartfly) dronestartfly->readytofly = true;
}
