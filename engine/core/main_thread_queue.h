// Work posted from any thread and run on the main thread each frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread; the engine drains it once per frame.
class MainThreadQueue {
 public:
  void Post(std::function<void()> action);
  // Runs what was posted before the call; actions posted meanwhile wait for the next drain.
  void Drain();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

}  // namespace engine
