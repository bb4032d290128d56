// The rect transform of UI elements and the spaces it lays out.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/ui/rect.h"
#include "engine/math/vector2.h"

namespace engine {

// Where a rectangle and its space sit on the screen: a point v of the space is at
// origin + turn(rotation) * (scale * v), the turn counter-clockwise about the origin (the pivot).
struct RectSpace {
  Rect local;  // the rectangle in its own space (relative to its pivot)
  Vector2 origin;
  Vector2 scale{1, 1};
  float rotation = 0;  // radians, from the elements turned about z above and including this one
  bool onScreen = false;  // under a screen-space canvas

  Vector2 ToScreen(Vector2 v) const { return origin + Turn(Vector2::Scale(scale, v), rotation); }
  Vector2 FromScreen(Vector2 p) const {
    const Vector2 d = Turn(p - origin, -rotation);
    return {d.x / scale.x, d.y / scale.y};
  }
  // The rectangle on the screen before its turn (the turn is about `origin`).
  Rect Unturned() const { return Bounds(origin + Vector2::Scale(scale, local.min()), origin + Vector2::Scale(scale, local.max())); }
  // The screen's axis-aligned bounds of the (turned) rectangle.
  Rect Screen() const {
    if (rotation == 0) return Unturned();
    Rect box = Bounds(ToScreen(local.min()), ToScreen(local.max()));
    const Rect other = Bounds(ToScreen({local.x, local.yMax()}), ToScreen({local.xMax(), local.y}));
    const float x0 = std::min(box.x, other.x), y0 = std::min(box.y, other.y);
    const float x1 = std::max(box.xMax(), other.xMax()), y1 = std::max(box.yMax(), other.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static Vector2 Turn(Vector2 v, float radians) {
    if (radians == 0) return v;
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
  }

 private:
  static Rect Bounds(Vector2 a, Vector2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
};

// The rectangle of a UI element inside its parent's: anchors, pivot, offsets and size. The root canvas
// spans the screen (divided by its scale factor); an object without one counts as filling its parent.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  using Edge = RectPlacement::Edge;

  Vector2 anchorMin() const { return placement_.anchorMin; }
  Vector2 anchorMax() const { return placement_.anchorMax; }
  Vector2 pivot() const { return placement_.pivot; }
  Vector2 anchoredPosition() const { return placement_.anchoredPosition; }
  Vector2 sizeDelta() const { return placement_.sizeDelta; }
  Vector2 offsetMin() const { return placement_.offsetMin(); }
  Vector2 offsetMax() const { return placement_.offsetMax(); }
  Vector2 localScale() const { return localScale_; }

  void SetAnchorMin(Vector2 v) { placement_.anchorMin = v; }
  void SetAnchorMax(Vector2 v) { placement_.anchorMax = v; }
  void SetPivot(Vector2 v) { placement_.pivot = v; }
  void SetAnchoredPosition(Vector2 v) { placement_.anchoredPosition = v; }
  void SetSizeDelta(Vector2 v) { placement_.sizeDelta = v; }
  void SetOffsetMin(Vector2 v) { placement_.SetOffsetMin(v); }
  void SetOffsetMax(Vector2 v) { placement_.SetOffsetMax(v); }
  void SetLocalScale(Vector2 v) { localScale_ = v; }
  // Fills the parent: anchors (0,0)-(1,1), no offsets.
  void Stretch();
  // Where the pivot sits in the parent's space (relative to the parent's pivot); setting it moves the
  // rectangle without touching anchors or size.
  Vector2 localPosition() const;
  void SetLocalPosition(Vector2 position);

  const RectPlacement& placement() const { return placement_; }
  RectPlacement& placement() { return placement_; }

  // The rectangle in its own space, relative to the pivot (as laid out now).
  Rect rect() const { return ComputeSpace().local; }
  // The rectangle in screen pixels (y up, origin lower left); for a world-space canvas, in its units.
  Rect GetScreenRect() const { return ComputeSpace().Screen(); }
  // Whether the (turned) rectangle holds the screen point.
  bool ContainsScreenPoint(Vector2 point) const {
    const RectSpace space = ComputeSpace();
    return space.Unturned().Contains(space.origin + RectSpace::Turn(point - space.origin, -space.rotation));
  }
  RectSpace ComputeSpace() const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) { placement_.SetInsetAndSizeFromParentEdge(edge, inset, size); }

  void Fields(FieldVisitor& v) override;

 private:
  RectPlacement placement_;
  Vector2 localScale_{1, 1};
};

// The space of any object: its rectangle transform's, or its parent's when it has none.
RectSpace ComputeSpaceOf(const SceneObject& object);
// The space of a rectangle transform inside its parent's space.
RectSpace ChildSpace(const RectSpace& parent, const RectTransform& rt);

}  // namespace engine
