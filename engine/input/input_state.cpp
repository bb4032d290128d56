/*
 * Turns reported input into a state that stays steady for a whole frame. Keys, text, pointer,
 * scroll and touch calls only queue events; BeginFrame clears the last frame's transitions, then
 * applies events in order until one would change the same thing twice. That event and everything
 * behind it wait for a later frame. Axes and gyro values skip the queue and are visible at once.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

void InputState::PressKey(KeyCode key) { Push(Kind::KeyPress, static_cast<int>(key)); }
void InputState::ReleaseKey(KeyCode key) { Push(Kind::KeyRelease, static_cast<int>(key)); }
void InputState::TypeText(std::string utf8) { Push(Kind::Text, 0, {}, std::move(utf8)); }
void InputState::MovePointer(Vector2 position) { Push(Kind::PointerMove, 0, position); }
// Buttons are keys from Mouse0 on, so button 1 is key 324 and follows the same press and release
// rules.
void InputState::PressPointer(int button) { PressKey(MouseKey(button)); }
void InputState::ReleasePointer(int button) { ReleaseKey(MouseKey(button)); }
void InputState::Scroll(Vector2 delta) { Push(Kind::Scroll, 0, delta); }
void InputState::BeginTouch(int fingerId, Vector2 position) { Push(Kind::TouchBegin, fingerId, position); }
void InputState::MoveTouch(int fingerId, Vector2 position) { Push(Kind::TouchMove, fingerId, position); }
void InputState::EndTouch(int fingerId) { Push(Kind::TouchEnd, fingerId); }
void InputState::CancelTouch(int fingerId) { Push(Kind::TouchCancel, fingerId); }
void InputState::SetAxis(std::string name, float value) { axes_[std::move(name)] = value; }
void InputState::SetGyroAttitude(Attitude attitude) { attitude_ = attitude; }
void InputState::SetGyroEnabled(bool enabled) { gyroEnabled_ = enabled; }

float InputState::GetAxis(std::string_view name) const {
  auto it = axes_.find(std::string(name));
  return it == axes_.end() ? 0.0f : it->second;
}

// Keys are shifted by 1 so that code 0 does not read as "no rule": Escape, 27, gives 28. Fingers
// start at 2^32, so finger 3 cannot collide with key 3.
std::int64_t InputState::Subject(const Event& e) {
  switch (e.kind) {
    case Kind::KeyPress:
    case Kind::KeyRelease:
      return 1 + e.code;
    case Kind::TouchBegin:
    case Kind::TouchEnd:
    case Kind::TouchCancel:
      return (std::int64_t{1} << 32) + e.code;
    case Kind::Text:
      return -1;  // one typed chunk per frame, so each reaches the focused field on its own
    default:
      return 0;
  }
}

void InputState::BeginFrame() {
  // Only what belongs to one frame is cleared; held keys and the pointer position carry over.
  down_.clear();
  up_.clear();
  typed_.clear();
  scroll_ = {};
  // Fingers that ended last frame leave; the others stand still until moved.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::unordered_set<std::int64_t> changed;
  while (!queue_.empty()) {
    const Event& e = queue_.front();
    std::int64_t subject = Subject(e);
    // A move of a finger that began or ended this frame waits too, so the begin frame has no delta.
    if (e.kind == Kind::TouchMove && changed.contains((std::int64_t{1} << 32) + e.code)) break;
    // A queued press and release of Escape both have subject 28, so the second insert fails and
    // the release stays at the front. Stopping here instead of skipping it keeps the order of the
    // events.
    if (subject != 0 && !changed.insert(subject).second) break;
    // `e` refers to the front of the queue, so it must be applied before it is popped.
    Apply(e);
    queue_.pop_front();
  }
}

void InputState::Apply(const Event& e) {
  auto finger = [&](int id) {
    return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
  };
  switch (e.kind) {
    case Kind::KeyPress: {
      KeyCode key = static_cast<KeyCode>(e.code);
      // A repeated press of a held key adds nothing, so key repeat does not count as a new press.
      if (held_.insert(key).second) down_.insert(key);
      break;
    }
    case Kind::KeyRelease: {
      KeyCode key = static_cast<KeyCode>(e.code);
      // A release without a press before it is ignored.
      if (held_.erase(key) > 0) up_.insert(key);
      break;
    }
    case Kind::Text:
      typed_ += e.text;
      break;
    case Kind::PointerMove:
      pointer_ = e.value;
      break;
    case Kind::Scroll:
      scroll_ += e.value;
      break;
    case Kind::TouchBegin:
      // A finger already present is not added twice. BeginFrame has removed ended fingers by now,
      // so their ids can begin again.
      if (finger(e.code) == touches_.end()) touches_.push_back({e.code, e.value, {}, TouchPhase::Began, 1});
      break;
    case Kind::TouchMove: {
      auto it = finger(e.code);
      if (it == touches_.end()) break;
      // The delta is taken before the position changes and adds up: moves from 10 to 12 and 15 in
      // one frame give 5.
      it->deltaPosition += e.value - it->position;
      it->position = e.value;
      if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
      break;
    }
    case Kind::TouchEnd:
    case Kind::TouchCancel: {
      auto it = finger(e.code);
      // The finger stays listed for this frame so that its end can be seen; the next BeginFrame
      // removes it.
      if (it != touches_.end()) it->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      break;
    }
  }
}

}  // namespace engine
