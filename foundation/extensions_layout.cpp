/*
 * Centres a scroll item by setting the content's left offset and then restoring its size.
 */
#include "foundation/extensions_layout.h"

namespace KestrionCommons::Utils {

void centerItemInScroll(engine::RectTransform& content, const engine::RectTransform& item,
                        const engine::RectTransform& viewport) {
  const engine::Vector2 size = content.sizeDelta();
  const float w = viewport.rect().width;
  const float p = item.anchoredPosition().x;
  const float d = item.sizeDelta().x;
  // Moving one corner alone also resizes the content. Width 300, item x 500 and item width 100
  // give -400.
  content.SetOffsetMin({w / 2 - p - d / 2, content.offsetMin().y});
  content.SetSizeDelta(size);
}

}  // namespace KestrionCommons::Utils
