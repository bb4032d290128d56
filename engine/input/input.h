// The input the frame reads: keys, pointer, touches, axes.
#pragma once

#include <string_view>

#include "engine/core/extension.h"
#include "engine/input/input_state.h"

namespace engine {

class Engine;

// Holds the engine's input and applies what was fed at the start of every frame.
class InputSystem : public EngineExtension {
 public:
  InputState& state() { return state_; }
  void PreFrame() override { state_.BeginFrame(); }

 private:
  InputState state_;
};

// Static reads of the running engine's input, for code that asks wherever it runs. The device's back action is Escape.
class Input {
 public:
  static InputState& state();

  static bool GetKey(KeyCode key) { return state().GetKey(key); }
  static bool GetKeyDown(KeyCode key) { return state().GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return state().GetKeyUp(key); }
  static bool anyKey() { return state().anyKey(); }
  static bool anyKeyDown() { return state().anyKeyDown(); }
  static const std::string& inputString() { return state().inputString(); }
  static int touchCount() { return state().touchCount(); }
  static const Touch& GetTouch(int index) { return state().GetTouch(index); }
  static Vector2 mousePosition() { return state().mousePosition(); }
  static bool GetMouseButton(int button) { return state().GetMouseButton(button); }
  static bool GetMouseButtonDown(int button) { return state().GetMouseButtonDown(button); }
  static bool GetMouseButtonUp(int button) { return state().GetMouseButtonUp(button); }
  static Vector2 mouseScrollDelta() { return state().mouseScrollDelta(); }
  static float GetAxis(std::string_view name) { return state().GetAxis(name); }
  static Attitude gyroAttitude() { return state().gyroAttitude(); }
  static bool gyroEnabled() { return state().gyroEnabled(); }
  static bool BackPressed() { return GetKeyDown(KeyCode::Escape); }
};

}  // namespace engine
