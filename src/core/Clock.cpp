/*
 * Measures elapsed platform-clock microseconds: delta returns the time since the last delta (or
 * construction) and restarts the count; split reads it without restarting.
 */
#include <orvane/core/Clock.h>

#include "platform/platform.h"

namespace ov {

Clock::Clock() : previous_time(platform::clockMicroseconds()) {}

std::int64_t Clock::delta() {
  std::int64_t now = platform::clockMicroseconds();
  std::int64_t elapsed = now - previous_time;
  previous_time = now;
  return elapsed;
}

std::int64_t Clock::split() const { return platform::clockMicroseconds() - previous_time; }

}  // namespace ov
