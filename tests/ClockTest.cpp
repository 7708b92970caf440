// The stopwatch: whole milliseconds in microseconds; delta restarts, split does not.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "orvane.h"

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

TEST(Clock, RealReadingsAreWholeMilliseconds) {
  ov::Clock clock;
  std::int64_t first = clock.split();
  std::int64_t second = clock.split();
  EXPECT_EQ(first % 1000, 0);
  EXPECT_EQ(second % 1000, 0);
  EXPECT_GE(first, 0);
  EXPECT_GE(second, first);
  std::int64_t delta = clock.delta();
  EXPECT_EQ(delta % 1000, 0);
  EXPECT_GE(delta, second);
}

}  // namespace
