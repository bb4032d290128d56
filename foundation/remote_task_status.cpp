#include "foundation/remote_task_status.h"

#include <algorithm>

namespace KestrionCommons::Utils {

void RemoteTaskStatus::OnRemoteTaskStarted(std::string_view url) {
  if (url.empty()) return;
  if (std::find(remoteTasks.begin(), remoteTasks.end(), url) == remoteTasks.end()) remoteTasks.emplace_back(url);
  RemoteTaskStared.Invoke();
}

void RemoteTaskStatus::OnRemoteTaskEnded(std::string_view url) {
  if (!url.empty()) {
    if (auto it = std::find(remoteTasks.begin(), remoteTasks.end(), url); it != remoteTasks.end()) remoteTasks.erase(it);
  }
  if (remoteTasks.empty()) RemoteTaskEnded.Invoke();
}

}  // namespace KestrionCommons::Utils
