// Input state fed by the window or tests and applied at frame start.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/vector2.h"

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  Home = 278, End, PageUp, PageDown,
  RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
  Mouse0 = 323, Mouse1, Mouse2,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// Device orientation as a unit quaternion (x, y, z, w).
struct Attitude {
  float x = 0, y = 0, z = 0, w = 1;
  friend constexpr bool operator==(const Attitude&, const Attitude&) = default;
};

// The input of one engine: what a test or the desktop window reports is queued and becomes visible at the
// next frame's input step. Two changes of the same key, button or finger never land in one frame, so a
// press and a release queued together are seen in two frames, as a person's would be.
class InputState {
 public:
  // Feeding.
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void TypeText(std::string utf8);  // characters typed (text input), one frame's worth per call
  void MovePointer(Vector2 position);
  void PressPointer(int button = 0);
  void ReleasePointer(int button = 0);
  void Scroll(Vector2 delta);
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);
  void SetAxis(std::string name, float value);
  void SetGyroAttitude(Attitude attitude);
  void SetGyroEnabled(bool enabled);

  // The input step: forgets last frame's transitions and applies what was queued.
  void BeginFrame();
  bool HasQueued() const { return !queue_.empty(); }

  // Reading.
  bool GetKey(KeyCode key) const { return held_.contains(key); }
  bool GetKeyDown(KeyCode key) const { return down_.contains(key); }
  bool GetKeyUp(KeyCode key) const { return up_.contains(key); }
  bool anyKey() const { return !held_.empty(); }
  bool anyKeyDown() const { return !down_.empty(); }
  const std::string& inputString() const { return typed_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }

  Vector2 mousePosition() const { return pointer_; }
  bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
  Vector2 mouseScrollDelta() const { return scroll_; }

  float GetAxis(std::string_view name) const;
  Attitude gyroAttitude() const { return attitude_; }
  bool gyroEnabled() const { return gyroEnabled_; }

  static KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

 private:
  enum class Kind { KeyPress, KeyRelease, Text, PointerMove, Scroll, TouchBegin, TouchMove, TouchEnd, TouchCancel };
  struct Event {
    Kind kind;
    int code = 0;
    Vector2 value;
    std::string text;
  };

  // The key of the thing an event changes, for the one-change-per-frame rule (0 = no such rule).
  static std::int64_t Subject(const Event& e);
  void Apply(const Event& e);
  void Push(Kind kind, int code = 0, Vector2 value = {}, std::string text = {}) {
    queue_.push_back(Event{kind, code, value, std::move(text)});
  }

  std::deque<Event> queue_;
  std::unordered_set<KeyCode> held_, down_, up_;
  std::string typed_;
  Vector2 pointer_;
  Vector2 scroll_;
  std::vector<Touch> touches_;
  std::unordered_map<std::string, float> axes_;
  Attitude attitude_;
  bool gyroEnabled_ = false;
};

}  // namespace engine
