/*
 * Scrolls a content rectangle under a view. Drags, the wheel, scrollbars and inertia each work out
 * a new anchored position and pass it to MoveContent, which clamps it if needed, updates the
 * scrollbars and raises onValueChanged. Bounds are measured in screen pixels while positions are
 * in the units of the content's parent, and CanvasScale converts between them. During a drag
 * LateUpdate measures velocity_, and after it LateUpdate spends that velocity on inertia or on the
 * spring back to the edge.
 */
#include "engine/ui/scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct Bounds {
  Rect view, content;  // screen pixels
};

// How far a view dragged `over` units past its edge follows: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // Approaches viewSize but never reaches it: 100 past the edge of a 200 view gives (1 - 1 /
  // 1.275) * 200, about 43.
  float r = (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize;
  return over < 0 ? -r : r;
}

// A critically damped spring towards `target`, reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when the time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) without calling it: x = 1 gives about 0.368. It stays between 0 and 1 for
  // a long frame too, so the spring does not blow up.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // True when the step reached or passed the target, from either side; it then stops there instead
  // of swinging back.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace

static bool GetBounds(const ScrollRect& s, Bounds& out) {
  RectTransform* content = s.content.Get();
  if (!content) return false;
  RectTransform* view = s.viewport.Get() ? s.viewport.Get() : s.GetComponent<RectTransform>();
  if (!view) return false;
  out.view = view->GetScreenRect();
  out.content = content->GetScreenRect();
  // Content smaller than the view counts as view-sized around its pivot.
  for (int axis = 0; axis < 2; ++axis) {
    // A view 200 high with content 50 high and pivot y 1 gives diff 150: the lower edge drops by
    // 150, the top stays, and the content has no room left to scroll.
    float diff = out.view.size()[axis] - out.content.size()[axis];
    if (diff <= 0) continue;
    float pivot = content->pivot()[axis];
    if (axis == 0) {
      out.content.x -= diff * pivot;
      out.content.width += diff;
    } else {
      out.content.y -= diff * pivot;
      out.content.height += diff;
    }
  }
  return true;
}

float ScrollRect::CanvasScale() const {
  RectTransform* c = content.Get();
  if (!c) return 1;
  const Transform* parent = c->transform().parent();
  // Takes the parent's scale because anchoredPosition is in the parent's units, so the content's
  // own scale does not count. The x scale serves both axes, and zero is replaced by 1 because
  // callers divide by the result.
  float scale = parent ? ComputeSpaceOf(parent->sceneObject()).scale.x : 1;
  return scale != 0 ? scale : 1;
}

Vector2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!GetBounds(*this, b)) return {};
  Vector2 n;
  for (int axis = 0; axis < 2; ++axis) {
    float room = b.content.size()[axis] - b.view.size()[axis];
    float offset = b.view.min()[axis] - b.content.min()[axis];
    // 0 shows the left or lower end of the content, 1 the right or upper end. Content 500 and view
    // 200 leave 300 of room, so content starting 150 before the view gives 0.5. Past an edge the
    // value leaves the range 0 to 1.
    n[axis] = room <= 0 ? (offset > 0 ? 1.0f : 0.0f) : offset / room;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetAxis(0, value.x);
  SetAxis(1, value.y);
}

void ScrollRect::SetAxis(int axis, float value) {
  Bounds b;
  RectTransform* c = content.Get();
  if (!c || !GetBounds(*this, b)) return;
  float room = b.content.size()[axis] - b.view.size()[axis];
  // The inverse of normalizedPosition: with 300 of room, 0.5 puts the content's lower edge 150
  // before the view's.
  float wantedMin = b.view.min()[axis] - value * room;
  float delta = (wantedMin - b.content.min()[axis]) / CanvasScale();
  // A value that is already shown moves nothing and raises no event.
  if (std::abs(delta) < 0.001f) return;
  Vector2 p = c->anchoredPosition();
  p[axis] += delta;
  MoveContent(p);
}

Vector2 ScrollRect::Overshoot(Vector2 position) const {
  Bounds b;
  RectTransform* c = content.Get();
  if (!c || !GetBounds(*this, b)) return {};
  // The bounds belong to the current position, so they are shifted to test the new one without
  // moving the content.
  Vector2 shift = (position - c->anchoredPosition()) * CanvasScale();
  Vector2 offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    float lo = b.content.min()[axis] + shift[axis], hi = b.content.max()[axis] + shift[axis];
    // The result is the correction to add: content that would start 30 inside the view gets -30.
    // Axes that do not scroll keep zero.
    if (lo > b.view.min()[axis]) offset[axis] = b.view.min()[axis] - lo;
    else if (hi < b.view.max()[axis]) offset[axis] = b.view.max()[axis] - hi;
  }
  return offset / CanvasScale();
}

void ScrollRect::MoveContent(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  // Only Clamped is corrected here; an elastic view has to be able to pass its edge.
  if (movementType == MovementType::Clamped) position += Overshoot(position);
  if (position == c->anchoredPosition()) return;
  c->SetAnchoredPosition(position);
  // Comes before the event, so listeners find the scrollbars already at the new position.
  SyncScrollbars();
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SyncScrollbars() {
  Bounds b;
  if (!GetBounds(*this, b)) return;
  Vector2 n = normalizedPosition();
  Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
  for (int axis = 0; axis < 2; ++axis) {
    if (!bars[axis]) continue;
    float contentSize = b.content.size()[axis];
    // The handle covers the visible share of the content: a view of 200 over 500 gives 0.4.
    bars[axis]->SetSize(contentSize > 0 ? std::min(1.0f, b.view.size()[axis] / contentSize) : 1.0f);
    // A notifying setter would come back through the listeners added in Start and move the content
    // again.
    bars[axis]->SetValueWithoutNotify(n[axis]);
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) e.delta = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  // OnDrag measures from these two starting points instead of adding up steps, so the content
  // returns exactly when the pointer does. Clearing the velocity stops any glide still running.
  pointerStart_ = e.position;
  contentStart_ = content->anchoredPosition();
  velocity_ = {};
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vector2 delta = (e.position - pointerStart_) / CanvasScale();
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vector2 position = contentStart_ + delta;
  if (movementType == MovementType::Elastic) {
    Vector2 offset = Overshoot(position);
    Bounds b;
    if ((offset.x != 0 || offset.y != 0) && GetBounds(*this, b)) {
      Vector2 view = b.view.size() / CanvasScale();
      for (int axis = 0; axis < 2; ++axis) {
        // Adding offset brings the content back to the edge, and subtracting the rubber distance
        // lets it pass by less. In a 200 view, 100 too far has offset -100, so the content ends
        // about 43 past the edge.
        if (offset[axis] != 0) position[axis] = position[axis] + offset[axis] - RubberDelta(offset[axis], view[axis]);
      }
    }
  }
  MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // velocity_ is left as it is, and the next LateUpdate carries on from it.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = e.scrollDelta;
  // The content moves against the wheel: a positive y delta lowers it and brings its upper part
  // into view.
  delta.y *= -1;
  if (vertical && !horizontal) {
    // With one scrolling axis the stronger wheel direction drives it, so a sideways wheel also
    // scrolls a vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic views are clamped here as well, so the wheel stops at the edge instead of stretching
  // past it.
  if (movementType != MovementType::Unrestricted) position += Overshoot(position);
  MoveContent(position);
}

void ScrollRect::Start() {
  // A second call would otherwise add the listeners twice.
  if (listening_) return;
  listening_ = true;
  if (Scrollbar* h = horizontalScrollbar.Get()) h->onValueChanged.AddListener(*this, [this](float v) { SetAxis(0, v); });
  if (Scrollbar* v = verticalScrollbar.Get()) v->onValueChanged.AddListener(*this, [this](float value) { SetAxis(1, value); });
  SyncScrollbars();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  Vector2 position = c->anchoredPosition();
  if (!dragging_ && dt > 0) {
    Vector2 offset = Overshoot(position);
    Vector2 next = position;
    for (int axis = 0; axis < 2; ++axis) {
      // The spring takes over the velocity left by the drag or glide, so a fling past the edge
      // slows down smoothly before it returns.
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        // Ease back to the edge.
        next[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], velocity_[axis], elasticity, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
      } else if (inertia) {
        // The rate is what remains after one second, however many frames that takes: 0.1 leaves a
        // tenth.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        next[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (next != position) MoveContent(next);
    // MoveContent shortened the step, so the glide has hit an edge; without this the velocity
    // would keep pushing against it.
    if (movementType == MovementType::Clamped && c->anchoredPosition() != next) velocity_ = {};  // stopped at an edge
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 now = (c->anchoredPosition() - lastPosition_) / dt;
    // Blends each measurement in over several frames: at 0.02 s a frame counts for a fifth.
    // Holding the pointer still before release therefore lets the velocity fade.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (now - velocity_) * k;
  }
  // Recorded outside drags too, so the first frame of a drag is measured from the frame before it.
  lastPosition_ = c->anchoredPosition();
  // Repeated each frame because the view or content can change size without passing through
  // MoveContent.
  SyncScrollbars();
}

void ScrollRect::Fields(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("movementType", movementType);
  v.Field("elasticity", elasticity);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
  v.Field("scrollSensitivity", scrollSensitivity);
  v.Field("horizontalScrollbar", horizontalScrollbar);
  v.Field("verticalScrollbar", verticalScrollbar);
  v.Field("onValueChanged", onValueChanged);
}

}  // namespace engine
