// The identity a sync device goes by in every status record, command and removal.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"

namespace KestrionCommons::SyncHost::Model {

class SyncHostDeviceName : public engine::Component {
 public:
  // The build-serial stand-in of this install: derived from the per-install random id, never read
  // from the hardware; none when it cannot be had.
  static std::optional<std::string> GetSerial();
};

}  // namespace KestrionCommons::SyncHost::Model
