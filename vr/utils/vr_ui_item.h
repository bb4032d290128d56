// Gives a world-space UI element a box collider of its rectangle, so that rays can hit it.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/rect_transform.h"

namespace KestrionCommons::Vr::Utils::UI {

class VRUIItem : public engine::Component {
 public:
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<engine::RectTransform> rectTransform;

 protected:
  void OnEnable() override;
};

}  // namespace KestrionCommons::Vr::Utils::UI
