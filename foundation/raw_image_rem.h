#pragma once

#include <string>

#include "engine/fields.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"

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
