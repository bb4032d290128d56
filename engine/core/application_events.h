// Focus and pause changes of the application, queued until the frame delivers them.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/engine_event.h"

namespace engine {

// Per engine: the changes reported since the last frame, in the order they came, and the delivered state.
class ApplicationEvents {
 public:
  enum class Kind { Focus, Pause };
  struct Change {
    Kind kind;
    bool value;
  };

  // A report equal to the last one is no change and is dropped.
  void Report(Kind kind, bool value) {
    bool& last = kind == Kind::Focus ? reportedFocus_ : reportedPaused_;
    if (last == value) return;
    last = value;
    pending_.push_back({kind, value});
  }
  std::vector<Change> TakePending() { return std::exchange(pending_, {}); }

  bool focused = true;
  bool paused = false;
  EngineEvent<bool> focusChanged;
  EngineEvent<bool> pauseChanged;

 private:
  bool reportedFocus_ = true;
  bool reportedPaused_ = false;
  std::vector<Change> pending_;
};

}  // namespace engine
