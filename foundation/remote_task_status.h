#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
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

 private:
  // The URLs of remoteTasks, so a start need not search the list (a gallery starts thousands), and their
  // hashes in the list's order, so an end finds its place without comparing long texts with a common
  // start. Both rebuilt when they no longer match the list, which tests clear directly.
  struct UrlHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view url) const { return std::hash<std::string_view>{}(url); }
  };
  using UrlSet = std::unordered_set<std::string, UrlHash, std::equal_to<>>;
  static UrlSet& Listed();
  static inline UrlSet listed_;
  static inline std::vector<std::size_t> hashes_;
};

}  // namespace KestrionCommons::Utils
