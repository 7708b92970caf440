#ifndef OV_CLOCK_H
#define OV_CLOCK_H

#include <cstdint>

namespace ov {

// A stopwatch in microseconds, read from the wall clock at millisecond
// resolution: every reading and every difference is a multiple of 1000.
class Clock {
 public:
  Clock();

  // Time since construction or the previous delta(); restarts the measurement.
  std::int64_t delta();

  // Time since construction or the previous delta(); the measurement goes on.
  std::int64_t split() const;

 private:
  std::int64_t previous_time;
};

}  // namespace ov

#endif
