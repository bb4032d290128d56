// The mouse and touch input module of the event system.
#pragma once

#include <map>

#include "engine/ui/event_system.h"
#include "engine/input/input_state.h"

namespace engine {

class UiSystem;

// The event system's input module: the mouse's left button and every finger, each a pointer that enters,
// presses, drags, releases and clicks what the UI ray cast finds under it.
class PointerProcessor {
 public:
  void Process(EventSystem& system, UiSystem& ui, const InputState& input);
  const PointerEventData* Find(int pointerId) const;

 private:
  SceneObject* Hit(UiSystem& ui, Vector2 position) const;
  void Press(EventSystem& system, PointerEventData& data, SceneObject* over, bool touch);
  void Release(PointerEventData& data, SceneObject* over, bool touch);
  void Drag(EventSystem& system, PointerEventData& data);
  void ExitAndEnter(PointerEventData& data, SceneObject* newEnter);

  std::map<int, PointerEventData> pointers_;
  Vector2 lastMouse_;
  bool mouseSeen_ = false;
};

}  // namespace engine
