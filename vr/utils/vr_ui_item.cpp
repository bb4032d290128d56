#include "vr/utils/vr_ui_item.h"

namespace KestrionCommons::Vr::Utils::UI {

void VRUIItem::OnEnable() {
  rectTransform = GetComponent<engine::RectTransform>();
  boxCollider = GetComponent<engine::BoxCollider>();
  if (!boxCollider) boxCollider = &sceneObject().AddComponent<engine::BoxCollider>();
  if (!rectTransform) return;
  const engine::Rect rect = rectTransform->rect();
  boxCollider->size = {rect.width, rect.height, 0};
  // Around the rectangle itself, which sits off the object's position unless its pivot is centred.
  boxCollider->center = {rect.x + rect.width / 2, rect.y + rect.height / 2, 0};
}

}  // namespace KestrionCommons::Vr::Utils::UI
