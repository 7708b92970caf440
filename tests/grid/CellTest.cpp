// Grid cells from positions and objects, and the grid calls that take a
// position: the same answers as the calls with whole-number cells.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include <orvane/grid/Cell.h>
#include <orvane/grid/DijkstraMap.h>
#include <orvane/grid/FieldOfView.h>
#include <orvane/grid/generators.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

using ov::Cell;
using ov::Vector;

TEST(GridCell, RoundsToTheNearestCellHalvesUpwardAfterTheOrigin) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    Vector position;
    Vector origin;
    Cell expected;
  } cases[] = {
      {Vector(3, 4), Vector(0, 0), Cell(3, 4)},
      {Vector(2.5f, 2.49f), Vector(0, 0), Cell(3, 2)},     // A half goes up, less goes down.
      {Vector(-0.5f, -0.51f), Vector(0, 0), Cell(0, -1)},  // Not toward zero, as (int) would.
      {Vector(-2.7f, 0.99f), Vector(0, 0), Cell(-3, 1)},
      {Vector(10.2f, 7), Vector(4, -2), Cell(6, 9)},
      {Vector(nan, 1), Vector(0, 0), Cell(INT_MIN, 1)},
      {Vector(2e9f, -2e9f), Vector(0, 0), Cell(INT_MIN, INT_MIN)},
  };
  for (const auto &c : cases) {
    Cell got = ov::gridCell(c.position, c.origin);
    EXPECT_EQ(got, c.expected) << c.position.getX() << "," << c.position.getY() << " gave " << got.x
                               << "," << got.y;
  }
  EXPECT_EQ(Cell(2, -3).toVector(), Vector(2, -3));
  EXPECT_NE(Cell(2, 3), Cell(3, 2));
}

TEST(GridCell, OfAnObjectIsTheCellItCoversWhenTheGridIsFilledFromTheWorld) {
  ovtest::StartedWorld world;
  ov::WorldManager::getInstance().setBoundary(ov::Box(Vector(-10, -10), 100, 100));
  const Vector origin(-3, 2);
  for (Vector where : {Vector(5, 5), Vector(0.5f, 3.49f), Vector(-2.5f, 2.5f)}) {
    auto *p_o = new ov::Object;
    p_o->setPosition(where);
    ov::CellGrid grid(20, 20);
    ASSERT_EQ(grid.fillFromWorld(origin), 1);
    Cell cell = ov::gridCell(*p_o, origin);
    EXPECT_TRUE(grid.isWall(cell.x, cell.y)) << where.getX() << "," << where.getY();
    if (where == Vector(5, 5)) {  // At a whole position the object covers that cell alone.
      EXPECT_EQ(grid.countFloors(), 20 * 20 - 1);
    }
    ov::WorldManager::getInstance().markForDelete(p_o);
    ov::WorldManager::getInstance().update();
  }
}

TEST(GridCell, CallsTakingAPositionAnswerForTheCellHoldingIt) {
  ov::CellGrid cave = ov::makeCave(7, 40, 30);
  ov::FieldOfView fov(cave);
  ov::DijkstraMap map(cave);
  Vector player;
  for (int i = 0; i < 40 * 30 && player.isZero(); i++)
    if (!cave.isWall(i % 40, i / 40))
      player = Vector((float)(i % 40), (float)(i / 40));
  // A player standing a little off the centre of its cell, as a moving object does.
  Vector off_centre = player + Vector(0.3f, -0.4f);
  ASSERT_EQ(fov.compute(off_centre, 8), 0);
  ov::FieldOfView by_ints(cave);
  by_ints.compute((int)player.getX(), (int)player.getY(), 8);
  ASSERT_EQ(map.compute({player}, 1.41f), 0);
  for (int y = -1; y <= 30; y++)
    for (int x = -1; x <= 40; x++) {
      Vector at = Vector((float)x, (float)y) + Vector(-0.49f, 0.49f);
      ASSERT_EQ(cave.isWall(at), cave.isWall(x, y)) << x << "," << y;
      ASSERT_EQ(cave.isInside(at), cave.isInside(x, y)) << x << "," << y;
      ASSERT_EQ(fov.isVisible(at), by_ints.isVisible(x, y)) << x << "," << y;
      ASSERT_EQ(fov.isTransparent(at), fov.isTransparent(x, y)) << x << "," << y;
      ASSERT_EQ(map.isReached(at), map.isReached(x, y)) << x << "," << y;
      ASSERT_EQ(map.isPassable(at), map.isPassable(x, y)) << x << "," << y;
      ASSERT_EQ(map.getDistance(at), map.getDistance(x, y)) << x << "," << y;
      ASSERT_EQ(map.stepToward(at), map.stepToward(x, y)) << x << "," << y;
    }
  // And the setters write the cell holding the position.
  cave.setWall(Vector(3.4f, 4.5f), false);
  EXPECT_FALSE(cave.isWall(3, 5));
  fov.setTransparent(Vector(0.6f, 0.2f), false);
  EXPECT_FALSE(fov.isTransparent(1, 0));
  map.setPassable(Vector(-0.5f, 0), true);
  EXPECT_TRUE(map.isPassable(0, 0));
}

}  // namespace
