// Lines through points, drawn as a strip with widths and colours along it.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/world/renderer.h"

namespace engine {

// A line through its positions in order, in world space or in its object's space. Its width and colour
// go linearly from the start values to the end values along the line; its material's texture runs along
// the line (u from start to end), so moving the texture offset scrolls it.
class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // More positions start at the origin; fewer drops the last ones.
  void SetPositionCount(int count);
  // An index outside the positions is refused with an error and changes nothing.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;  // the origin for an index outside the positions
  // Replaces the count and every position.
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  // What a drawing reads: the positions in world space, and the width and colour at a fraction (0..1)
  // of the way along.
  std::vector<Vector3> WorldPositions() const;
  float WidthAt(float fraction) const;
  Color ColorAt(float fraction) const;
  Bounds bounds() const override;

  void Fields(FieldVisitor& v) override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
