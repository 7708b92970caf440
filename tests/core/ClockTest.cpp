// The stopwatch: a monotonic clock in microseconds; delta restarts, split does not.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

TEST(Clock, DeltaRestartsAndSplitDoesNot) {
  ovtest::FakeTime time;
  ov::Clock clock;
  EXPECT_EQ(clock.delta(), 0);
  time.advanceMilliseconds(7);
  EXPECT_EQ(clock.split(), 7000);
  time.advanceMilliseconds(3);
  EXPECT_EQ(clock.split(), 10000);  // Still from the same start.
  EXPECT_EQ(clock.delta(), 10000);
  EXPECT_EQ(clock.split(), 0);
  time.advanceMilliseconds(1);
  EXPECT_EQ(clock.delta(), 1000);
}

// Real readings come from a monotonic clock in microseconds: they never go
// back, and they are not rounded to whole milliseconds (twenty readings all
// landing on a millisecond would happen once in 10^60 runs).
TEST(Clock, RealReadingsAreMonotonicMicroseconds) {
  ov::Clock clock;
  std::int64_t previous = clock.split();
  EXPECT_GE(previous, 0);
  bool finer_than_a_millisecond = false;
  for (int i = 0; i < 20; i++) {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    std::int64_t now = clock.split();
    EXPECT_GE(now, previous);
    finer_than_a_millisecond = finer_than_a_millisecond || now % 1000 != 0;
    previous = now;
  }
  EXPECT_TRUE(finer_than_a_millisecond);
  EXPECT_GE(clock.delta(), previous);
  EXPECT_GE(clock.split(), 0);
}

}  // namespace
