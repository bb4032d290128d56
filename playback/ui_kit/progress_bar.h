#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/rect_transform.h"

// A bar whose fill is the horizontal scale of its target.
class ProgressBar : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> target;

  // Values of 0 or less leave the bar as it is.
  void SetProgress(float value);
  void ResetProgress();

  void Fields(engine::FieldVisitor& v) override;
};
