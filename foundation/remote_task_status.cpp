#include "foundation/remote_task_status.h"

#include <algorithm>

namespace KestrionCommons::Utils {

RemoteTaskStatus::UrlSet& RemoteTaskStatus::Listed() {
  if (listed_.size() != remoteTasks.size()) listed_ = UrlSet(remoteTasks.begin(), remoteTasks.end());
  return listed_;
}

void RemoteTaskStatus::OnRemoteTaskStarted(std::string_view url) {
  if (url.empty()) return;
  if (Listed().emplace(url).second) remoteTasks.emplace_back(url);
  RemoteTaskStared.Invoke();
}

void RemoteTaskStatus::OnRemoteTaskEnded(std::string_view url) {
  if (!url.empty()) {
    UrlSet& listed = Listed();
    if (auto known = listed.find(url); known != listed.end()) {
      listed.erase(known);
      // Tasks mostly end in the order they started, so the URL is found near the front.
      remoteTasks.erase(std::find(remoteTasks.begin(), remoteTasks.end(), url));
    }
  }
  if (remoteTasks.empty()) RemoteTaskEnded.Invoke();
}

}  // namespace KestrionCommons::Utils
