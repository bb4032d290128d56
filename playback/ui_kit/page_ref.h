// A weak handle to a page on a back stack: empty once the page is destroyed or marked for it.
#pragma once

#include "engine/core/object.h"
#include "playback/ui_kit/ipage.h"

class PageRef {
 public:
  // Pages are components; a page that is no scene object has no lifetime to follow and is
  // taken as living as long as the stack holds it.
  explicit PageRef(Ipage* page) : page_(page), owner_(dynamic_cast<engine::Object*>(page)), tracked_(static_cast<bool>(owner_)) {}

  Ipage* Get() const {
    if (!tracked_) return page_;
    return owner_ && !engine::IsMarkedForDestroy(*owner_) ? page_ : nullptr;
  }
  bool IsAlive() const { return Get() != nullptr; }
  // Identity of the page named, alive or not.
  bool Names(const Ipage* page) const { return page_ == page; }

 private:
  Ipage* page_;
  engine::Ref<engine::Object> owner_;
  bool tracked_;
};
