// The rect transform of UI elements and the spaces it lays out.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/ui/rect.h"
#include "engine/math/vector2.h"

namespace engine {

// Where a rectangle and its space sit on the screen: a point v of the space is at origin + scale * v.
struct RectSpace {
  Rect local;  // the rectangle in its own space (relative to its pivot)
  Vector2 origin;
  Vector2 scale{1, 1};
  bool onScreen = false;  // under a screen-space canvas

  Vector2 ToScreen(Vector2 v) const { return origin + Vector2::Scale(scale, v); }
  Vector2 FromScreen(Vector2 p) const { return {(p.x - origin.x) / scale.x, (p.y - origin.y) / scale.y}; }
  Rect Screen() const {
    Vector2 a = ToScreen(local.min()), b = ToScreen(local.max());
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, b.x > a.x ? b.x - a.x : a.x - b.x, b.y > a.y ? b.y - a.y : a.y - b.y};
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
  bool ContainsScreenPoint(Vector2 point) const { return GetScreenRect().Contains(point); }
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
