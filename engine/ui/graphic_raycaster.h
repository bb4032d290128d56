// Hitting UI graphics with rays: the raycaster component of a canvas, and rays into world-space canvases.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;
class UiSystem;
struct DrawnGraphic;

// Lets the event system hit the graphics of its canvas. With ignoreReversedGraphics a world-space canvas
// seen from behind takes no rays.
class GraphicRaycaster : public Component {
 public:
  bool ignoreReversedGraphics = true;

  // The camera events of its canvas come through: the canvas's world camera, else the main camera for a
  // world-space or camera-space canvas; null for an overlay canvas.
  Camera* eventCamera() const;

  void Fields(FieldVisitor& v) override;
};

// A graphic of a world-space canvas on a ray.
struct WorldCanvasHit {
  const DrawnGraphic* graphic;
  Vector3 worldPosition;
  float distance;       // along the ray
  Vector2 canvasPoint;  // in the canvas's units, where the layout places its rectangles
};

// The ray-accepting graphics of world-space canvases that the ray meets within maxDistance, nearest canvas
// first and topmost first within a canvas (as of the last canvas update). A canvas lies in its object's
// local XY plane with the canvas's pivot at the object's position, one canvas unit per local unit, and is
// seen from the front by a ray along the object's forward axis.
std::vector<WorldCanvasHit> RaycastWorldCanvases(const UiSystem& ui, const Ray& ray, float maxDistance);

}  // namespace engine
