#pragma once

#include <memory>
#include <string>

#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace KRRemConLib {

// A picture element that shows a cached picture by URL, with an optional indicator while it loads.
// It never frees: a new URL moves it to that picture, and its destruction is noticed by the cache.
class RawImageRem : public engine::RawImage {
 public:
  engine::Ref<engine::SceneObject> _loadIndicator;

  void GetTexture(std::string url);
  // Shows the picture and keeps the aspect-ratio fitter beside it at the picture's proportions.
  void SetTexture(std::shared_ptr<engine::Texture> picture);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;

 private:
  engine::AspectRatioFitter* ArFitter();
  void UpdateAspectRatio();

  engine::Ref<engine::AspectRatioFitter> _arFitter;
  bool fitterLookedUp_ = false;
};

}  // namespace KRRemConLib
