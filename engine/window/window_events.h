// What the window tells the application: focus, pause (minimised) and size.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/extension.h"

namespace engine {

// The application's focus and pause as the desktop window reports them (tests raise them too). Listeners
// run on the main thread in the frame's input step. Raising the state it already has does nothing.
class WindowEvents : public EngineExtension {
 public:
  using StateListener = std::function<void(bool)>;

  void AddFocusListener(StateListener listener) { focusListeners_.push_back(std::move(listener)); }
  void AddPauseListener(StateListener listener) { pauseListeners_.push_back(std::move(listener)); }

  bool hasFocus() const { return focus_; }
  bool paused() const { return paused_; }

  void OnApplicationFocus(bool hasFocus) { Raise(focus_, hasFocus, focusListeners_); }
  void OnApplicationPause(bool paused) { Raise(paused_, paused, pauseListeners_); }

 private:
  static void Raise(bool& state, bool value, const std::vector<StateListener>& listeners) {
    if (state == value) return;
    state = value;
    for (const auto& listener : std::vector<StateListener>(listeners)) {
      if (listener) listener(value);
    }
  }

  bool focus_ = true;
  bool paused_ = false;
  std::vector<StateListener> focusListeners_, pauseListeners_;
};

}  // namespace engine
