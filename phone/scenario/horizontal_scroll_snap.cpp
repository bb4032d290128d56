/*
 * Moves a scroll view to whole pages, one page for each child of its content. Both buttons and
 * direct jumps work from the page kept in page_.
 */
#include "phone/scenario/horizontal_scroll_snap.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

void HorizontalScrollSnap::Awake() {
  OnClick(previousButton, *this, [this] { PreviousScreen(); });
  OnClick(nextButton, *this, [this] { NextScreen(); });
}

// Returns 0 when the view or its content is missing.
int HorizontalScrollSnap::Pages() const {
  engine::ScrollRect* view = scroll.Get();
  engine::RectTransform* content = view ? view->content.Get() : nullptr;
  if (content == nullptr) return 0;
  int pages = 0;
  for (engine::SceneObject* child : content->sceneObject().transform().children()) {
    // Children awaiting destruction are still in the list but no longer count as pages.
    if (!engine::IsMarkedForDestroy(*child)) ++pages;
  }
  return pages;
}

void HorizontalScrollSnap::GoToPage(int page) {
  const int pages = Pages();
  // The inner max keeps the upper bound at 0 for an empty view, since std::clamp needs bounds in
  // order.
  page_ = std::clamp(page, 0, std::max(pages - 1, 0));
  if (engine::ScrollRect* view = scroll.Get()) {
    view->StopMovement();
    // Of 5 pages, page 2 lands at 2 / 4 = 0.5. A single page uses 0, which avoids dividing by
    // zero.
    view->SetHorizontalNormalizedPosition(pages > 1 ? static_cast<float>(page_) / static_cast<float>(pages - 1) : 0.0f);
  }
}

void HorizontalScrollSnap::Fields(engine::FieldVisitor& v) {
  v.Field("scroll", scroll);
  v.Field("previousButton", previousButton);
  v.Field("nextButton", nextButton);
}

}  // namespace OrvoMobilePlayer::UI
