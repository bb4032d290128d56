#pragma once

#include "engine/ui/graphic.h"

namespace KRCommonLib {

// An invisible UI element that still catches pointer hits: its rectangle and hit-test flag work as any
// graphic's, but it never draws.
class RaycastTarget : public engine::Graphic {
 public:
  bool DrawsGeometry() const override { return false; }
};

}  // namespace KRCommonLib
