#include "foundation/remote_task_status.h"

#include <algorithm>

namespace KestrionCommons::Utils {

RemoteTaskStatus::UrlSet& RemoteTaskStatus::Listed() {
  if (listed_.size() != remoteTasks.size() || hashes_.size() != remoteTasks.size()) {
    listed_ = UrlSet(remoteTasks.begin(), remoteTasks.end());
    hashes_.clear();
    for (const std::string& task : remoteTasks) hashes_.push_back(UrlHash{}(task));
  }
  return listed_;
}

void RemoteTaskStatus::OnRemoteTaskStarted(std::string_view url) {
  if (url.empty()) return;
  if (Listed().emplace(url).second) {
    remoteTasks.emplace_back(url);
    hashes_.push_back(UrlHash{}(url));
  }
  RemoteTaskStared.Invoke();
}

void RemoteTaskStatus::OnRemoteTaskEnded(std::string_view url) {
  if (!url.empty()) {
    UrlSet& listed = Listed();
    if (auto known = listed.find(url); known != listed.end()) {
      listed.erase(known);
      const std::size_t hash = UrlHash{}(url);
      for (auto at = std::find(hashes_.begin(), hashes_.end(), hash); at != hashes_.end();
           at = std::find(at + 1, hashes_.end(), hash)) {
        const auto index = at - hashes_.begin();
        if (remoteTasks[static_cast<std::size_t>(index)] != url) continue;
        remoteTasks.erase(remoteTasks.begin() + index);
        hashes_.erase(at);
        break;
      }
    }
  }
  if (remoteTasks.empty()) RemoteTaskEnded.Invoke();
}

}  // namespace KestrionCommons::Utils
