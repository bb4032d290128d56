/*
 * Turns mouse and touch input into UI events: the ray cast finds the object under a pointer, and
 * presses, releases, drags and hover changes are sent to handlers on it or its ancestors. What a
 * pointer pressed, drags and hovers is kept in its PointerEventData from frame to frame, keyed by
 * finger id or by -1 for the mouse. Press records the targets that Drag and Release use later, so
 * it has to come first. A button pointer updates its hover each frame, while a finger enters on
 * press and exits on release.
 */
#include "engine/ui/pointer_processor.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/system.h"

namespace engine {

namespace {

SceneObject* Parent(SceneObject* o) {
  Transform* p = o->transform().parent();
  return p ? &p->sceneObject() : nullptr;
}

// An object counts as its own ancestor. A null `o` gives false.
bool IsAncestorOrSelf(SceneObject* ancestor, SceneObject* o) {
  for (; o; o = Parent(o)) {
    if (o == ancestor) return true;
  }
  return false;
}

// Walks up from `a` and returns the first object that also holds `b`: the shared parent of two
// siblings, or `b` itself when `a` lies inside it. Null when either is null or they are in
// separate trees.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  for (SceneObject* t = a; t; t = Parent(t)) {
    if (b && IsAncestorOrSelf(t, b)) return t;
  }
  return nullptr;
}

}  // namespace

// Null for a pointer not seen yet and for a finger that was lifted. The address stays good until
// that entry is erased, as std::map does not move its elements.
const PointerEventData* PointerProcessor::Find(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

SceneObject* PointerProcessor::Hit(UiSystem& ui, Vector2 position) const {
  auto hits = ui.Raycast(position);
  return hits.empty() ? nullptr : &hits.front()->graphic->sceneObject();
}

void PointerProcessor::Process(EventSystem& system, UiSystem& ui, const InputState& input) {
  // Touches take precedence: in a frame with any touch the mouse is not processed.
  if (input.touchCount() > 0) {
    for (const Touch& touch : input.touches()) {
      PointerEventData& data = pointers_[touch.fingerId];
      data.pointerId = touch.fingerId;
      data.position = touch.position;
      data.delta = touch.deltaPosition;
      data.scrollDelta = {};
      SceneObject* over = Hit(ui, touch.position);
      data.pointerCurrentRaycast = Ref<SceneObject>(over);
      bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      if (touch.phase == TouchPhase::Began) Press(system, data, over, true);
      if (released) {
        Release(data, over, true);
        // The erase leaves `data` dangling, so the loop must go on to the next touch without using
        // it. A finger id that comes back starts with empty state.
        pointers_.erase(touch.fingerId);
        continue;
      }
      Drag(system, data);
    }
  } else {
    PointerEventData& data = pointers_[-1];
    data.pointerId = -1;
    Vector2 position = input.mousePosition();
    // The first frame has no earlier position to compare with; without the check the mouse would
    // seem to jump from the origin.
    data.delta = mouseSeen_ ? position - lastMouse_ : Vector2{};
    lastMouse_ = position;
    mouseSeen_ = true;
    data.position = position;
    data.scrollDelta = input.mouseScrollDelta();
    SceneObject* over = Hit(ui, position);
    data.pointerCurrentRaycast = Ref<SceneObject>(over);
    ProcessButtonPointer(system, data, over, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0), input.GetMouseButton(0));
    if (data.scrollDelta.x != 0 || data.scrollDelta.y != 0) {
      ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
  }
  // Read after the pointers, so an object selected or deselected by a press in this frame is
  // already taken into account.
  if (SceneObject* selected = system.currentSelectedGameObject()) {
    Execute<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
  }
}

void PointerProcessor::ProcessButtonPointer(EventSystem& system, PointerEventData& data, SceneObject* over, bool down, bool up,
                                            bool held) {
  // Press comes before release so that a button that went down and up within one frame still makes
  // a click. The drag comes last and only while the button is held, so none follows the end of a
  // drag.
  if (down) Press(system, data, over, false);
  if (up) Release(data, over, false);
  ExitAndEnter(data, over);
  if (held) Drag(system, data);
}

void PointerProcessor::Press(EventSystem& system, PointerEventData& data, SceneObject* over, bool touch) {
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  // Set before OnInitializePotentialDrag is sent, so a handler that clears it there lets the drag
  // begin with the first movement.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  // A finger has no hover before it lands, so it enters here, ahead of the pointer down event. A
  // button pointer gets this from ProcessButtonPointer.
  if (touch) ExitAndEnter(data, over);
  // A press outside the selected object deselects it.
  if (GetEventHandler<ISelectHandler>(over) != system.currentSelectedGameObject()) system.SetSelectedGameObject(nullptr);
  SceneObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object that handles clicks but not pointer down must still be remembered, or Release would
  // find nothing to click.
  if (pressed == nullptr) pressed = GetEventHandler<IPointerClickHandler>(over);
  float now = Time::unscaledTime();
  if (pressed && pressed == data.pointerPress.Get() && now - data.clickTime < 0.3f) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = Ref<SceneObject>(pressed);
  data.rawPointerPress = Ref<SceneObject>(over);
  // Looked up apart from the pressed object and often different from it, such as a scrolling list
  // around a button.
  SceneObject* drag = GetEventHandler<IDragHandler>(over);
  data.pointerDrag = Ref<SceneObject>(drag);
  if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Sends up, then click, then end of drag. The press and drag targets are cleared only after their
// events, so the handlers still see them in `data`.
void PointerProcessor::Release(PointerEventData& data, SceneObject* over, bool touch) {
  SceneObject* pressed = data.pointerPress.Get();
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
  // A click needs the release to be over the same click handler as the press, and no drag by
  // another object in between.
  if (pressed && pressed == clickHandler && data.eligibleForClick) {
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  // A press that never passed the drag threshold has a drag target but got no begin event, so it
  // gets no end event either.
  if (SceneObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.dragging = false;
  data.pointerDrag.Reset();
  if (touch) ExitAndEnter(data, nullptr);
}

void PointerProcessor::Drag(EventSystem& system, PointerEventData& data) {
  SceneObject* drag = data.pointerDrag.Get();
  if (!data.IsPointerMoving() || drag == nullptr) return;
  if (!data.dragging) {
    Vector2 moved = data.position - data.pressPosition;
    float threshold = static_cast<float>(system.pixelDragThreshold);
    // Compares squares to avoid a root, measured from the press point rather than the last frame.
    // With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100 and begins the drag.
    if (!data.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // A drag taken by another object than the pressed one cancels the press: no click follows.
  if (SceneObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
    // The up event keeps the pressed object from staying pressed. Clearing pointerPress makes this
    // happen once per drag.
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
  }
  // Read again from the reference, because the handlers called above may have destroyed the
  // object.
  if (SceneObject* d = data.pointerDrag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Moving between two buttons in one panel exits the first and enters the second; the panel gets
// neither event, as it is their common ancestor.
void PointerProcessor::ExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
  auto exitAll = [&]() {
    // Works on a copy and empties the list first, so a handler that changes the hover state does
    // not disturb the loop.
    auto hovered = data.hovered;
    data.hovered.clear();
    for (const Ref<SceneObject>& h : hovered) {
      Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    }
  };
  // When the entered object was destroyed there is no chain of parents left to walk, so the
  // recorded list is used to exit the rest. The new object's ancestors are then all entered again,
  // since there is no common root.
  if (newEnter == nullptr || !data.pointerEnter.IsAlive()) {
    exitAll();
    if (newEnter == nullptr) {
      data.pointerEnter.Reset();
      return;
    }
  }
  SceneObject* old = data.pointerEnter.Get();
  if (old == newEnter) return;
  SceneObject* root = CommonRoot(old, newEnter);
  for (SceneObject* t = old; t && t != root; t = Parent(t)) {
    Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    // Also drops entries whose object has been destroyed, which would match no later exit.
    std::erase_if(data.hovered, [t](const Ref<SceneObject>& h) { return h.Get() == t || !h.IsAlive(); });
  }
  data.pointerEnter = Ref<SceneObject>(newEnter);
  for (SceneObject* t = newEnter; t && t != root; t = Parent(t)) {
    Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    data.hovered.emplace_back(t);
  }
}

}  // namespace engine
