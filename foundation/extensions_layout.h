#pragma once

#include "engine/ui/rect_transform.h"

namespace KestrionCommons::Utils::Extensions {

// Distances from the parent's edges, through the corner offsets.
class LayoutRectExtensions {
 public:
  static void SetLeft(engine::RectTransform& rect, float value) { rect.SetOffsetMin({value, rect.offsetMin().y}); }
  static void SetRight(engine::RectTransform& rect, float value) { rect.SetOffsetMax({-value, rect.offsetMax().y}); }
  static void SetTop(engine::RectTransform& rect, float value) { rect.SetOffsetMax({rect.offsetMax().x, -value}); }
  static void SetBottom(engine::RectTransform& rect, float value) { rect.SetOffsetMin({rect.offsetMin().x, value}); }
};

}  // namespace KestrionCommons::Utils::Extensions

namespace KestrionCommons::Utils {

// Moves the content sideways so that the item sits in the middle of the viewport; the content keeps
// its size.
void centerItemInScroll(engine::RectTransform& content, const engine::RectTransform& item,
                        const engine::RectTransform& viewport);

}  // namespace KestrionCommons::Utils
