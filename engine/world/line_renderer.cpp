/*
 * Stores a line's points as given and works out what a drawing needs from them on request.
 * WorldPositions converts the points at each call, so a line in its object's space follows the
 * object without being set again, and bounds builds on the same result.
 */
#include "engine/world/line_renderer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace engine {

// A negative count is taken as 0, since casting it to an unsigned size would ask for a huge
// vector.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer \"" + sceneObject().name() + "\": position " + std::to_string(index) + " is outside its " +
               std::to_string(positionCount()) + " positions");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition, a bad index is not logged here.
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<Vector3> world;
  world.reserve(positions_.size());
  for (const Vector3& p : positions_) world.push_back(transform().TransformPoint(p));
  return world;
}

// From 0.1 to 0.3 with a multiplier of 2, the middle is 0.4 wide.
float LineRenderer::WidthAt(float fraction) const { return Mathf::Lerp(startWidth, endWidth, fraction) * widthMultiplier; }

Color LineRenderer::ColorAt(float fraction) const { return Color::Lerp(startColor, endColor, fraction); }

Bounds LineRenderer::bounds() const {
  std::vector<Vector3> world = WorldPositions();
  if (world.empty()) return Renderer::bounds();
  // Starts at the first point with no size; a box started at the origin would always include the
  // origin.
  Bounds box(world.front(), Vector3::zero());
  for (const Vector3& p : world) box.Encapsulate(p);
  return box;
}

void LineRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v.Field("positions", positions_);
  v.Field("useWorldSpace", useWorldSpace);
  v.Field("loop", loop);
  v.Field("startWidth", startWidth);
  v.Field("endWidth", endWidth);
  v.Field("widthMultiplier", widthMultiplier);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
}

}  // namespace engine
