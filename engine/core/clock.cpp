/*
 * Reads the steady clock, so changing the system time can't move it back.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace engine {

Clock::~Clock() = default;

double WallClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
