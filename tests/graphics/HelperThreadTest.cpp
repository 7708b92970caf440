// The helper thread that takes a share of a frame's bands: every piece of work
// is done once, whether the helper begins its job or has it dropped, and what
// it wrote is there when finish() returns.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "graphics/HelperThread.h"

namespace {

// Many rounds of a shared queue of items, worked through by the caller and
// the helper as the canvas works through its bands. Plain (non-atomic)
// writes by the helper must be seen by the caller after finish().
TEST(HelperThread, SharesAQueueSoThatEveryItemIsDoneOnceAndSeenAfterFinish) {
  ov::HelperThread helper;
  ASSERT_TRUE(helper.running());
  const int ITEMS = 64;
  for (int round = 0; round < 2000; round++) {
    std::vector<int> done(ITEMS, 0);
    std::atomic<int> next{0};
    auto work = [&] {
      for (int item = next++; item < ITEMS; item = next++)
        done[(std::size_t)item] += round + 1;
    };
    helper.start(work);
    if (round % 3 != 0)  // Else the caller finishes at once, the queue left to the helper.
      work();
    helper.finish();
    work();  // Whatever a dropped job left.
    for (int item = 0; item < ITEMS; item++)
      ASSERT_EQ(done[(std::size_t)item], round + 1) << "round " << round << ", item " << item;
  }
}

// A job handed over is run before the helper ends, finished or not; with
// nothing handed over, finish() returns at once.
TEST(HelperThread, RunsAJobHandedOverBeforeItEnds) {
  std::atomic<int> ran{0};
  {
    ov::HelperThread helper;
    helper.start([&] { ran++; });
  }
  EXPECT_EQ(ran.load(), 1);
  ov::HelperThread idle;
  idle.finish();
}

}  // namespace
