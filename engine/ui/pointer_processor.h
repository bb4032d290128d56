// Pointer processing: mouse and touch pointers, and the event routing every pointer shares.
#pragma once

#include <map>

#include "engine/ui/event_system.h"
#include "engine/input/input_state.h"

namespace engine {

class UiSystem;

// The mouse's left button and every finger, each a pointer that enters, presses, drags, releases and
// clicks what the UI ray cast finds under it; then the update call of the selected object.
class PointerProcessor {
 public:
  void Process(EventSystem& system, UiSystem& ui, const InputState& input);
  const PointerEventData* Find(int pointerId) const;

  // One frame of a pointer with a button (the mouse, a controller's ray): `over` is what it is on now,
  // `down` and `up` whether the button went down or up this frame, `held` whether it is down.
  static void ProcessButtonPointer(EventSystem& system, PointerEventData& data, SceneObject* over, bool down, bool up, bool held);
  static void Press(EventSystem& system, PointerEventData& data, SceneObject* over, bool touch);
  static void Release(PointerEventData& data, SceneObject* over, bool touch);
  static void Drag(EventSystem& system, PointerEventData& data);
  // Exits what the pointer left and enters what it is on now, up to their common ancestor.
  static void ExitAndEnter(PointerEventData& data, SceneObject* newEnter);

 private:
  SceneObject* Hit(UiSystem& ui, Vector2 position) const;

  std::map<int, PointerEventData> pointers_;
  Vector2 lastMouse_;
  bool mouseSeen_ = false;
};

}  // namespace engine
