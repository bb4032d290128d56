/*
 * Lays out UI rectangles by walking up the hierarchy: ComputeSpaceOf recurses to the root canvas
 * or the topmost object, then ChildSpace applies one rectangle after another on the way back down.
 * Nothing is cached, so each query sees the current placements and costs one step per ancestor.
 * The position and size methods use the same walk to get the parent's rectangle.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/system.h"

namespace engine {

namespace {

// The space of a root canvas: the screen divided by its scale factor, or its own rectangle in the world.
RectSpace RootSpace(const Canvas& canvas, const RectTransform* rt) {
  RectSpace space;
  if (canvas.renderMode != Canvas::RenderMode::WorldSpace) {
    Vector2 screen = UiSystem::Current().screenSize();
    float factor = canvas.EffectiveScaleFactor();
    // On an 800 x 600 screen with factor 2 the canvas is 400 x 300 units around its centre, and
    // its corner (-200, -150) maps back to pixel (0, 0). The canvas's own placement plays no part
    // here.
    Vector2 size = screen / factor;
    space.local = {-size.x / 2, -size.y / 2, size.x, size.y};
    space.origin = screen / 2;
    space.scale = {factor, factor};
    space.onScreen = true;
    return space;
  }
  if (rt) {
    // An empty parent makes the anchors contribute nothing: the size is sizeDelta and the pivot
    // lands on anchoredPosition.
    Rect r = rt->placement().Place({});
    Vector2 pivotAt{r.x + r.width * rt->pivot().x, r.y + r.height * rt->pivot().y};
    space.local = {r.x - pivotAt.x, r.y - pivotAt.y, r.width, r.height};
    space.origin = pivotAt;
    space.scale = rt->localScale();
  }
  return space;
}

// The element's turn in the plane of its canvas (radians, counter-clockwise).
float TurnAboutZ(const Quaternion& q) {
  if (q.z == 0) return 0;
  // A turn purely about z gives its angle directly, without going through Euler angles: z and w
  // both 0.7071 give a quarter turn.
  if (q.x == 0 && q.y == 0) return 2 * std::atan2(q.z, q.w);
  return q.eulerAngles().z * (3.14159265358979f / 180);
}

}  // namespace

RectSpace ChildSpace(const RectSpace& parent, const RectTransform& rt) {
  Rect r = rt.placement().Place(parent.local);
  Vector2 pivotAt{r.x + r.width * rt.pivot().x, r.y + r.height * rt.pivot().y};
  RectSpace space;
  // Stored relative to the pivot, so the space's zero point is the pivot itself: a 100 x 100
  // rectangle with a centred pivot becomes (-50, -50, 100, 100).
  space.local = {r.x - pivotAt.x, r.y - pivotAt.y, r.width, r.height};
  space.origin = parent.ToScreen(pivotAt);
  space.scale = Vector2::Scale(parent.scale, rt.localScale());
  // A mirroring parent turns its children the other way.
  const float own = TurnAboutZ(rt.transform().localRotation());
  // The product is negative only when exactly one axis is mirrored; mirroring both is a half turn
  // and keeps the direction.
  space.rotation = parent.rotation + (parent.scale.x * parent.scale.y < 0 ? -own : own);
  space.onScreen = parent.onScreen;
  return space;
}

RectSpace ComputeSpaceOf(const SceneObject& object) {
  const auto* rt = object.GetComponent<RectTransform>();
  // A root canvas ends the walk even when it has parents of its own; a nested canvas is laid out
  // like any other element.
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return RootSpace(*canvas, rt);
  const Transform* parent = object.transform().parent();
  RectSpace parentSpace = parent ? ComputeSpaceOf(parent->sceneObject()) : RectSpace{};
  return rt ? ChildSpace(parentSpace, *rt) : parentSpace;
}

RectSpace RectTransform::ComputeSpace() const { return ComputeSpaceOf(sceneObject()); }

void RectTransform::Stretch() {
  placement_.anchorMin = {0, 0};
  placement_.anchorMax = {1, 1};
  placement_.anchoredPosition = {};
  placement_.sizeDelta = {};
}

Vector2 RectTransform::localPosition() const {
  const Transform* parent = transform().parent();
  Rect parentRect = parent ? ComputeSpaceOf(parent->sceneObject()).local : Rect{};
  Rect r = placement_.Place(parentRect);
  return {r.x + r.width * placement_.pivot.x, r.y + r.height * placement_.pivot.y};
}

// The pivot moves one for one with anchoredPosition, so adding the difference is enough: from 30
// to 50 adds 20.
void RectTransform::SetLocalPosition(Vector2 position) { placement_.anchoredPosition += position - localPosition(); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Transform* parent = transform().parent();
  // Measured in the parent's own units, not screen pixels. Without a parent it is zero, and
  // sizeDelta becomes the size itself.
  Vector2 parentSize = parent ? ComputeSpaceOf(parent->sceneObject()).local.size() : Vector2{};
  placement_.SetSizeWithCurrentAnchors(static_cast<int>(axis), size, parentSize);
}

void RectTransform::Fields(FieldVisitor& v) {
  v.Field("anchorMin", placement_.anchorMin);
  v.Field("anchorMax", placement_.anchorMax);
  v.Field("pivot", placement_.pivot);
  v.Field("anchoredPosition", placement_.anchoredPosition);
  v.Field("sizeDelta", placement_.sizeDelta);
  v.Field("localScale", localScale_);
}

}  // namespace engine
