/*
 * Drives loading spinners from the object's z rotation: two components turn it, by frame time or
 * in timed jumps, and a third turns the angle into an image's fill.
 */
#include "playback/ui_kit/widget_spinners.h"

#include <cmath>

#include "engine/core/time.h"

void FLFillAmount::Start() { targetImage = engine::Ref<engine::Image>(GetComponent<engine::Image>()); }

void FLFillAmount::Update() {
  if (!targetImage) return;
  // At 90 degrees |0.25 - 0.5| = 0.25; at 270 it is 0.25 again, as the arc grows back.
  targetImage->SetFillAmount(std::fabs(transform().localEulerAngles().z / 360.0f - 0.5f));
}

void FLRotate::Update() { transform().Rotate({0, 0, -rotateSpeed * engine::Time::deltaTime()}, engine::Space::Self); }

void FLRotate::Fields(engine::FieldVisitor& v) { v.Field("rotateSpeed", rotateSpeed); }

void FLRotateSkip::Start() { StartRoutine(Skip()); }

engine::Routine FLRotateSkip::Skip() {
  for (;;) {
    co_await engine::Seconds(skipTime);
    transform().Rotate({0, 0, -skipAngle}, engine::Space::Self);
  }
}

void FLRotateSkip::Fields(engine::FieldVisitor& v) {
  v.Field("skipTime", skipTime);
  v.Field("skipAngle", skipAngle);
}
