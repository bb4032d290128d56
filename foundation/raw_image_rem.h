#pragma once

#include <string>

#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace KRRemConLib {

// A picture element that shows a cached picture by URL, with an optional indicator while it loads.
// It never frees: a new URL moves it to that picture, and its destruction is noticed by the cache.
class RawImageRem : public engine::RawImage {
 public:
  engine::Ref<engine::SceneObject> _loadIndicator;

  void GetTexture(std::string url);

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace KRRemConLib
