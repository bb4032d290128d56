// The desktop's stand-in for a phone's gyroscope: dragging with the right mouse button turns the phone.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace OrvoMobilePlayer::UI {

// Feeds the gyroscope only where the platform gives none, so the gyroscope camera and the split-screen
// viewer look around as they would on a phone. Turns by `degreesPerPixel` of the drag; pitch stays
// within 89 degrees of level.
class MouseGyroscope : public engine::Component {
 public:
  float degreesPerPixel = 0.2f;
  float yaw = 0;
  float pitch = 0;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Feed();
  bool feeding_ = false;
  bool seen_ = false;
  engine::Vector2 last_{};
};

}  // namespace OrvoMobilePlayer::UI
