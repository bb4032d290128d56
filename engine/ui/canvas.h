// Canvases: the roots of UI trees, screen or world space.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/vector2.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

class Camera;

// The root of a UI tree. A canvas below another one is nested: it draws with its parent's order unless
// it overrides the sorting. A disabled canvas draws nothing and receives nothing.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  int sortingLayerID = 0;
  float scaleFactor = 1;  // used without a canvas scaler
  // The camera events come through (for a world-space canvas: the one whose screen a hit is seen on).
  Ref<Camera> worldCamera;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  std::string sortingLayerName() const;
  // The factor from canvas units to screen pixels now (the scaler's, when there is one).
  float EffectiveScaleFactor() const;

  void Fields(FieldVisitor& v) override;
};

// Scales a screen-space canvas: constant pixel size (its scale factor) or with the screen size, matching
// the width, the height or a mix of both (a mix is logarithmic: halfway between 2x and 1x is 1.41x).
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;

  float ScaleFactorFor(Vector2 screen) const;
  void Fields(FieldVisitor& v) override;
};

// Fades and locks a subtree: alpha multiplies down the tree; interactable and blocksRaycasts must hold
// for every group up to one that ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Fields(FieldVisitor& v) override;
};

// What the canvas groups above an object allow.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

}  // namespace engine
