#ifndef OV_CLOCK_H
#define OV_CLOCK_H

#include <cstdint>

namespace ov {

/// A stopwatch in microseconds, read from a monotonic clock: setting the
/// system's date or time does not disturb a measurement.
class Clock {
 public:
  /// Starts a measurement now.
  Clock();

  /// Microseconds since construction or the previous delta(); restarts the measurement.
  std::int64_t delta();

  /// Microseconds since construction or the previous delta(); the measurement goes on.
  std::int64_t split() const;

 private:
  std::int64_t previous_time;
};

}  // namespace ov

#endif
