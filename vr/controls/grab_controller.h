// The base of the grab controls: follows the camera and picks up or lets go on the select button.
#pragma once

#include <cstdint>

#include "engine/core/routine.h"
#include "engine/data/fields.h"
#include "engine/world/camera.h"
#include "playback/ui_kit/fixed_button.h"
#include "vr/controls/base_controller.h"
#include "vr/interactables/grabbable.h"

namespace KestrionCommons::Vr::Controls {

// While the select button is held it acts every 0.1 s: grab when free, else release. A release only arms
// at first; an action at least 0.5 s after arming lets go. Armed timers are never cancelled.
class GrabController : public BaseController {
 public:
  static constexpr float kActionInterval = 0.1f;
  static constexpr float kArmDelay = 0.5f;

  float speed = 10;
  float maxGrabDistance = 4;
  std::int32_t layer = -1;  // one bit per layer the grab ray hits
  engine::Ref<FixedButton> select;
  engine::Ref<engine::SceneObject> _hand;
  float grabDistance = 0;
  engine::Ref<Interactables::Grabbable> _grabbable;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::SceneObject> _parent;
  float timer = 0;
  bool grabbing = false;
  bool drop = false;

  bool Grabbing() const { return grabbing; }

  // Grabs when nothing is held; for drivers and subclasses.
  virtual void OnTriggerPressed(float range);
  // Releases (or arms the release) when something is held.
  virtual void OnReleasePerformed();
  virtual void OnHorizontalTouched(float) {}
  virtual void OnVerticalTouched(float) {}
  virtual void OnRotateLeft() {}
  virtual void OnRotateRight() {}

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void RegisterInputEvents() override {}
  void Awake() override;
  void Update() override;
  virtual void AttemptToGrab(float range) = 0;
  virtual void Release();

  // The main camera taken at creation, or the current one when there was none then.
  engine::Camera* ViewCamera();

 private:
  engine::Routine ArmRelease();
};

}  // namespace KestrionCommons::Vr::Controls
