#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/custom_event.h"

namespace KestrionCommons::Utils {

// The register of remote tasks in flight, keyed by URL, behind the busy indicators. Static for the run.
class RemoteTaskStatus {
 public:
  RemoteTaskStatus() = delete;

  // Ignores an empty URL; otherwise lists it once and raises RemoteTaskStared (also when already listed).
  static void OnRemoteTaskStarted(std::string_view url);
  // Unlists the URL; raises RemoteTaskEnded whenever the list is then empty.
  static void OnRemoteTaskEnded(std::string_view url);

  static constinit inline std::vector<std::string> remoteTasks;
  static constinit inline CustomEvent<> RemoteTaskStared;
  static constinit inline CustomEvent<> RemoteTaskEnded;
};

}  // namespace KestrionCommons::Utils
