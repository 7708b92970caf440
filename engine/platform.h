#ifndef OV_PLATFORM_H
#define OV_PLATFORM_H

// The few operating-system services the engine needs, behind one small layer
// so the rest of the engine never touches a system header directly.

#include <cstdint>

namespace ov {
namespace platform {

// Ask for (and give back) a 1 ms scheduler resolution. Linux timers are already
// that fine, so these never refuse; they return 0, never the "refused" code 97.
int timeBeginPeriod(unsigned int ms);
int timeEndPeriod(unsigned int ms);

// Sleep for ms milliseconds (nothing for ms <= 0).
void sleepMilliseconds(int ms);

// Wall-clock time in whole milliseconds, expressed in microseconds (so every
// reading is a multiple of 1000). Counts from the epoch, so a difference of two
// readings stays right across a change of hour or day.
std::int64_t clockMicroseconds();

// Calendar time: seconds since the epoch.
std::int64_t secondsSinceEpoch();

// Test seam: a stand-in for the clock and for sleeping, so that time-dependent
// code (the game loop's arithmetic, a player's step time) runs deterministically.
class TimeSource {
 public:
  virtual ~TimeSource() {}
  virtual std::int64_t nowMicroseconds() = 0;
  virtual void sleepMilliseconds(int ms) = 0;
};

// Install a time source (not owned); nullptr restores the real clock.
void setTimeSource(TimeSource *p_source);
TimeSource *getTimeSource();

}  // namespace platform
}  // namespace ov

#endif
