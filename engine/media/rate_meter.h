// The download rate of a stream, measured from the time its reads waited for data.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>

namespace engine {

// Bytes received against the time spent waiting for them, over the last few seconds of reading.
// A reader paused for room adds nothing, so the rate is what the network gave while it was asked.
// Thread-safe: the reader adds, the player reads.
class RateMeter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateMeter(std::chrono::milliseconds window = std::chrono::seconds(2)) : window_(window) {}

  void Add(uint64_t bytes, Clock::duration waited, Clock::time_point at = Clock::now()) {
    std::lock_guard lock(mutex_);
    samples_.push_back({at, bytes, waited});
    while (!samples_.empty() && at - samples_.front().at > window_) samples_.pop_front();
    uint64_t total = 0;
    Clock::duration busy{};
    for (const auto& s : samples_) {
      total += s.bytes;
      busy += s.waited;
    }
    // Reads answered from what was already buffered cost nothing; a millisecond keeps the rate finite.
    const double seconds = std::max(std::chrono::duration<double>(busy).count(), 0.001);
    if (total > 0) bitsPerSecond_ = static_cast<double>(total) * 8 / seconds;
  }

  // The last rate measured, in bits per second; 0 before anything was received.
  double BitsPerSecond() const {
    std::lock_guard lock(mutex_);
    return bitsPerSecond_;
  }

 private:
  struct Sample {
    Clock::time_point at;
    uint64_t bytes;
    Clock::duration waited;
  };
  const std::chrono::milliseconds window_;
  mutable std::mutex mutex_;
  std::deque<Sample> samples_;
  double bitsPerSecond_ = 0;
};

}  // namespace engine
