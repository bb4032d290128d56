/*
 * Casts a ray from the main camera each frame and turns the time it rests on a GazeClickTarget
 * into clicks. Timer holds the time gathered so far and fill its share of MaxTime, which the
 * cursor's image shows. Hitting a collider, target or not, raises CanvasGazed and moves the cursor
 * there.
 */
#include "foundation/behaviours/gaze_pointer.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/world/camera.h"

namespace KestrionCommons::Utils {

engine::Ref<GazePointer> GazePointer::Instance;

// The last pointer created is the instance; no check for another one.
void GazePointer::Awake() { Instance = engine::Ref<GazePointer>(this); }

void GazePointer::Update() {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Transform& eye = camera->transform();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(engine::Ray(eye.position(), eye.forward()), hit) && hit.collider) {
    CanvasGazed.Invoke();
    if (auto* button = hit.collider->GetComponent<GazeClickTarget>()) {
      Timer += engine::Time::deltaTime();
      // Strictly more: at 0.25 s a frame and a MaxTime of 1.5, the sixth frame reaches 1.5 and the
      // seventh clicks.
      if (Timer > MaxTime) {
        Timer = 0;
        button->GazeClick();
      }
    } else {
      Timer = 0;
    }
    if (canvas) canvas->transform().SetPositionAndRotation(hit.point, eye.rotation());
  } else {
    if (canvas) canvas->transform().SetPosition({999, 999, 999});
    fill = 0;
    Timer = 0;
  }
  // Computed after the click has reset Timer, so the fill drops in the same frame. The check
  // avoids a division by zero.
  if (MaxTime > 0) fill = Timer / MaxTime;
  if (fillImg) fillImg->SetFillAmount(fill);
}

void GazePointer::Fields(engine::FieldVisitor& v) {
  v.Field("MaxTime", MaxTime);
  v.Field("canvas", canvas);
  v.Field("fillImg", fillImg);
  v.Field("CanvasGazed", CanvasGazed);
}

}  // namespace KestrionCommons::Utils
