// Which rendition of a stream to play, from the measured rate and the state of the buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct RenditionState {
  std::vector<int64_t> bandwidths;  // bits per second, lowest first
  int current = 0;
  double measuredBitsPerSecond = 0;  // 0: nothing measured yet
  bool buffering = false;            // playback waits for data
  double bufferedAheadMs = 0;        // what is read beyond the position
  bool bufferFull = false;           // reading waits for room
};

struct RenditionRules {
  double headroom = 0.8;          // a rendition fits when its bandwidth is at most this share of the rate
  double healthyBufferMs = 1000;  // switching up needs at least this much ahead (or a full buffer)
};

// The highest rendition that fits the rate (the lowest when none does).
int FittingRendition(const std::vector<int64_t>& bandwidths, double bitsPerSecond, const RenditionRules& rules = {});

// The rendition to switch to, or none: down to the fitting one while playback waits for data,
// up to it while the buffer holds enough, never on an unmeasured rate.
std::optional<int> NextRendition(const RenditionState& state, const RenditionRules& rules = {});

}  // namespace engine
