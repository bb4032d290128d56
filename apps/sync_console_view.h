// The headless view of the sync group: on a host the devices that join and leave, on a device the
// host's commands that name it and what the player does after each.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace orvovr::app {

class ConsoleOutput;

class SyncConsoleView : public engine::Component {
 public:
  static constexpr float kSettleSeconds = 0.5f;  // how long a command gets before the player is shown

 protected:
  void Start() override;

 private:
  ConsoleOutput& Console();
  engine::Routine Subscribe();
  void OnCommand(const std::string& data);
  // After a command: whether the player plays, and where; `stopped` names a stop's state.
  engine::Routine ShowPlayer(bool stopped);
};

}  // namespace orvovr::app
