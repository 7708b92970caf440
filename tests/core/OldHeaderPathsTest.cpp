// A game written against the engine's old header paths still builds: each old
// path brings what it used to (the free functions, the game manager, Path, the
// event base, the path searches).

#include <gtest/gtest.h>

#include <orvane/core/GameManager.h>
#include <orvane/core/utility.h>
#include <orvane/events/Event.h>
#include <orvane/path/Path.h>
#include <orvane/path/PathFind.h>
#include <orvane/path/PathManager.h>

TEST(OldHeaderPaths, BringWhatTheyUsedTo) {
  // One name from each group core/utility.h declared: geometry, text, colour, world.
  EXPECT_TRUE(
      ov::boxIntersectsBox(ov::Box(ov::Vector(0, 0), 2, 2), ov::Box(ov::Vector(1, 1), 2, 2)));
  EXPECT_EQ(ov::toString(-7), "-7");
  unsigned char r = 0, g = 0, b = 0;
  ov::colorToRGB(ov::RED, r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(ov::worldToView(ov::Vector(5, 3)), ov::Vector(5, 3));  // The view at (0, 0).

  EXPECT_TRUE(ov::Path().isDone());
  EXPECT_EQ(ov::ORVANE_VERSION, 4.15f);
  EXPECT_FALSE(ov::GameManager::getInstance().isStarted());
  EXPECT_EQ(ov::Event().getType(), ov::UNDEFINED_EVENT);
  EXPECT_EQ(ov::PathManager::getInstance().getType(), "PathManager");
  ov::PathFind search(nullptr, ov::Vector(0, 0), ov::Vector(1, 1));  // For no object: no path.
  EXPECT_EQ(search.cycleOnce(), ov::NO_PATH);
}
