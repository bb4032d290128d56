#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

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

  // A linked list, so a task ending anywhere is taken out at once: a gallery lists thousands.
  using TaskList = std::list<std::string>;
  static inline TaskList remoteTasks;
  static constinit inline CustomEvent<> RemoteTaskStared;
  static constinit inline CustomEvent<> RemoteTaskEnded;

 private:
  // Each listed URL's place in remoteTasks, so neither a start nor an end searches the list. Rebuilt
  // when its size no longer matches the list's, which tests clear directly.
  using Places = std::unordered_map<std::string_view, TaskList::iterator>;
  static Places& Listed();
  static inline Places places_;
};

}  // namespace KestrionCommons::Utils
