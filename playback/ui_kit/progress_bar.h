#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

// A bar whose fill is the horizontal scale of its target.
class ProgressBar : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> target;

  // Values of 0 or less leave the bar as it is.
  void SetProgress(float value);
  void ResetProgress();

  void Fields(engine::FieldVisitor& v) override;
};
