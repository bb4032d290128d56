/*
 * Picks a rendition by index: FittingRendition finds the highest bandwidth within the allowed
 * share of the measured rate, and NextRendition proposes it only when the buffer state agrees.
 */
#include "engine/media/rendition_choice.h"

namespace engine {

int FittingRendition(const std::vector<int64_t>& bandwidths, double bitsPerSecond, const RenditionRules& rules) {
  int fitting = 0;
  for (int i = 0; i < static_cast<int>(bandwidths.size()); ++i) {
    // With headroom 0.8 a rate of 5,000,000 admits bandwidths up to 4,000,000; the list is lowest
    // first, so the last match is the highest.
    if (static_cast<double>(bandwidths[static_cast<size_t>(i)]) <= bitsPerSecond * rules.headroom) fitting = i;
  }
  return fitting;
}

std::optional<int> NextRendition(const RenditionState& state, const RenditionRules& rules) {
  if (state.bandwidths.size() < 2 || state.measuredBitsPerSecond <= 0) return std::nullopt;
  const int fitting = FittingRendition(state.bandwidths, state.measuredBitsPerSecond, rules);
  if (fitting < state.current && state.buffering) return fitting;
  // A full buffer counts even below healthyBufferMs, as reading cannot get further ahead.
  const bool healthy = state.bufferFull || state.bufferedAheadMs >= rules.healthyBufferMs;
  if (fitting > state.current && !state.buffering && healthy) return fitting;
  return std::nullopt;
}

}  // namespace engine
