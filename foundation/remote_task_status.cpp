/*
 * Keeps the list of running tasks and an index into it in step, and raises the events after the
 * list has changed.
 */
#include "foundation/remote_task_status.h"

namespace KestrionCommons::Utils {

RemoteTaskStatus::Places& RemoteTaskStatus::Listed() {
  if (places_.size() != remoteTasks.size()) {
    places_.clear();
    for (auto task = remoteTasks.begin(); task != remoteTasks.end(); ++task) places_.emplace(*task, task);
  }
  return places_;
}

void RemoteTaskStatus::OnRemoteTaskStarted(std::string_view url) {
  if (url.empty()) return;
  Places& places = Listed();
  if (!places.contains(url)) {
    const auto task = remoteTasks.emplace(remoteTasks.end(), url);
    // The key views the text stored in the list node, not the caller's, which may be gone after
    // the call. List nodes don't move, so the view stays valid.
    places.emplace(*task, task);
  }
  RemoteTaskStared.Invoke();
}

void RemoteTaskStatus::OnRemoteTaskEnded(std::string_view url) {
  if (!url.empty()) {
    Places& places = Listed();
    if (auto known = places.find(url); known != places.end()) {
      const auto task = known->second;
      places.erase(known);  // before the text its key views goes
      remoteTasks.erase(task);
    }
  }
  if (remoteTasks.empty()) RemoteTaskEnded.Invoke();
}

}  // namespace KestrionCommons::Utils
