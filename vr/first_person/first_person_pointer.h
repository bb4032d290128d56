// Selecting by looking: while the select button is held, what the camera looks at is selected or pressed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "foundation/custom_event.h"
#include "playback/ui_kit/fixed_button.h"

namespace KestrionCommons::Vr::FirstPerson {

// Acts on every frame the button is held: a world-space button under the gaze is clicked, and a toggle
// flipped, once per frame.
class FirstPersonPointer : public engine::Component {
 public:
  float rayLength = 10;
  std::vector<std::int32_t> layers;  // masks, one bit per layer of selectable objects
  engine::Ref<FixedButton> select;

  // The last selection; never cleared, empty once its object is destroyed.
  static inline engine::Ref<engine::SceneObject> selectedObject;
  static inline CustomEvent<engine::Transform&> Selected;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  // True when the hit was selected and the frame's search ends.
  bool Visit(engine::SceneObject& object);
};

}  // namespace KestrionCommons::Vr::FirstPerson
