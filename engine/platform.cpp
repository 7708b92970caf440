/*
 * Thin time layer. clockMicroseconds() and sleepMilliseconds() go to the installed TimeSource when
 * there is one, and otherwise to the system clock and a thread sleep. The timer-period calls do
 * nothing and return 0.
 */
#include "platform.h"

#include <chrono>
#include <thread>

namespace ov {
namespace platform {

namespace {
TimeSource *p_time_source = nullptr;
}

int timeBeginPeriod(unsigned int) { return 0; }

int timeEndPeriod(unsigned int) { return 0; }

void sleepMilliseconds(int ms) {
  if (p_time_source) {
    p_time_source->sleepMilliseconds(ms);
    return;
  }
  if (ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t clockMicroseconds() {
  if (p_time_source)
    return p_time_source->nowMicroseconds();
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return static_cast<std::int64_t>(ms) * 1000;
}

std::int64_t secondsSinceEpoch() {
  using namespace std::chrono;
  // Always reads the real calendar, even when a time source is installed.
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setTimeSource(TimeSource *p_source) { p_time_source = p_source; }

TimeSource *getTimeSource() { return p_time_source; }

}  // namespace platform
}  // namespace ov
