// Grids filled from the world: which cells an object covers, the predicate,
// and the index's answer against a check of every object.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <orvane/grid/CellGrid.h>
#include <orvane/grid/DijkstraMap.h>
#include <orvane/grid/FieldOfView.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include <orvane/world/utility.h>
#include "TestSupport.h"

namespace {

using ov::Box;
using ov::Vector;

// Each test gets a started world manager with a 400 by 300 boundary from (-50, -50), which holds
// the objects the tests place; the grids read those objects back through fillFromWorld.
class GridWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(wm.startUp(), 0);
    wm.setBoundary(Box(Vector(-50, -50), 400, 300));
  }
  void TearDown() override {
    // FillEqualsACheckOfEveryObject ends its loop with the index off, so it is turned back on here
    // before the world shuts down.
    wm.setUseIndex(true);
    wm.shutDown();
  }

  ov::Object *place(Vector where, Box box, ov::Solidness solidness = ov::HARD) {
    auto *p_o = new ov::Object;
    p_o->setSolidness(solidness);
    p_o->setBox(box);
    p_o->setPosition(where);
    return p_o;
  }

  ovtest::LogCapture log;
  ov::WorldManager &wm = ov::WorldManager::getInstance();
};

// Walls are listed row by row, y then x, so each case's expected cells must be written in that
// order: the wide box lists all of row 1 before row 2.
std::vector<std::pair<int, int>> wallsOf(const ov::CellGrid &grid) {
  std::vector<std::pair<int, int>> walls;
  for (int y = 0; y < grid.getHeight(); y++)
    for (int x = 0; x < grid.getWidth(); x++)
      if (grid.isWall(x, y))
        walls.push_back({x, y});
  return walls;
}

// An object covers the cells whose squares [c - 0.5, c + 0.5) meet its box
// taken half-open; a box of no extent covers the cell holding it.
TEST_F(GridWorldTest, ObjectsCoverTheCellsTheirBoxesOverlap) {
  // At 0.99 wide, a box at x = 3 spans [2.5, 3.49) and meets only cell 3. At x = 3.9 it spans
  // [3.4, 4.39) and meets cells 3 and 4.
  const Box unit(Vector(-0.5f, -0.5f), 0.99f, 0.99f);  // The default box.
  struct Case {
    const char *what;
    Vector origin, where;
    Box box;
    ov::Solidness solidness;
    std::vector<std::pair<int, int>> cells;
  };
  // A point at 2.5 lies in cell 3's square [2.5, 3.5). The box at -1, 3 wide, spans [-1.5, 1.5),
  // which meets cells -1, 0 and 1; cell -1 is off the grid.
  const Case cases[] = {
      {"default box on a cell", Vector(0, 0), Vector(3, 4), unit, ov::HARD, {{3, 4}}},
      {"default box across two cells",
       Vector(0, 0),
       Vector(3.9f, 4),
       unit,
       ov::HARD,
       {{3, 4}, {4, 4}}},
      {"a box filling one cell, edges touching its neighbours",
       Vector(0, 0),
       Vector(2, 2),
       Box(Vector(-0.5f, -0.5f), 1, 1),
       ov::HARD,
       {{2, 2}}},
      {"a point on a cell's edge", Vector(0, 0), Vector(2.5f, 1), Box(), ov::HARD, {{3, 1}}},
      {"a wide box",
       Vector(0, 0),
       Vector(1, 1),
       Box(Vector(-0.5f, -0.5f), 3, 2),
       ov::HARD,
       {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
      {"a box half outside the grid",
       Vector(0, 0),
       Vector(-1, 0),
       Box(Vector(-0.5f, -0.5f), 3, 1),
       ov::HARD,
       {{0, 0}, {1, 0}}},
      {"a box outside the grid", Vector(0, 0), Vector(6.5f, 2), unit, ov::HARD, {}},
      {"a SOFT object", Vector(0, 0), Vector(3, 3), unit, ov::SOFT, {}},
      {"a SPECTRAL object", Vector(0, 0), Vector(3, 3), unit, ov::SPECTRAL, {}},
      {"the grid placed in the world", Vector(10, 20), Vector(12, 21), unit, ov::HARD, {{2, 1}}},
  };
  for (const Case &c : cases) {
    ov::Object *p_o = place(c.where, c.box, c.solidness);
    ov::CellGrid grid(6, 6);
    // Each case places one object, so the expected return is 0 when no cell is walled and 1
    // otherwise.
    EXPECT_EQ(grid.fillFromWorld(c.origin), c.cells.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(wallsOf(grid), c.cells) << c.what;
    // The object is deleted before the next case, so each fill sees only its own case's object.
    delete p_o;
  }
}

TEST_F(GridWorldTest, PredicateChoosesTheBlockingObjects) {
  place(Vector(1, 1), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f), ov::SOFT)->setType("Lava");
  place(Vector(2, 1), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f), ov::HARD);
  ov::FieldOfView fov(4, 3);
  // The predicate picks the SOFT Lava object and skips the HARD one. The DijkstraMap fill below,
  // given no predicate, walls only the HARD object.
  EXPECT_EQ(fov.fillFromWorld(Vector(0, 0),
                              [](const ov::Object *p_o) { return p_o->getType() == "Lava"; }),
            1);
  EXPECT_FALSE(fov.isTransparent(1, 1));
  EXPECT_TRUE(fov.isTransparent(2, 1));
  ov::DijkstraMap map(4, 3);
  EXPECT_EQ(map.fillFromWorld(Vector(0, 0)), 1);
  EXPECT_TRUE(map.isPassable(1, 1));
  EXPECT_FALSE(map.isPassable(2, 1));
  // Filling again starts from an open grid.
  fov.fillFromWorld(Vector(0, 0));
  // The default fill clears the grid first: the Lava cell opens again, and only the HARD object's
  // cell stays closed.
  EXPECT_TRUE(fov.isTransparent(1, 1));
  EXPECT_FALSE(fov.isTransparent(2, 1));
}

// Whether the half-open span [low, high) (the point low when empty) meets the
// square of cell c.
bool meets(double low, double high, int c) {
  // For example, the span [2.5, 3.5) meets cell 3 but not cell 2, since 2.5 < 2.5 is false.
  if (high > low)
    return low < c + 0.5 && high > c - 0.5;
  // An empty span is the point low, which meets the cell only if it lies in [c - 0.5, c + 0.5).
  return low >= c - 0.5 && low < c + 0.5;
}

TEST_F(GridWorldTest, FillEqualsACheckOfEveryObject) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> where(-20.0f, 120.0f), size(0.0f, 6.0f);
  for (int i = 0; i < 1500; i++) {
    // Positions are rounded to halves and sizes to whole cells, so box edges fall exactly on cell
    // borders, where the half-open rules decide.
    bool whole = i % 3 == 0;  // Whole and half cells, where the edges meet exactly.
    Vector at = whole ? Vector(std::round(where(rng)) / 2, std::round(where(rng)) / 2)
                      : Vector(where(rng), where(rng));
    Box box(Vector(-0.5f, -0.5f), whole ? std::round(size(rng)) : size(rng),
            whole ? std::round(size(rng)) : size(rng));
    place(at, box, i % 4 == 0 ? ov::SOFT : ov::HARD);
  }
  place(Vector(1e30f, 5), Box());  // Far off: found by nobody, lost by nobody.
  // In grid cells this box spans x from 29.5 - 5 = 24.5 and y over [22.5, 23.5). It must wall
  // cells 25 to 79 of row 23 despite its huge width.
  place(Vector(30, 30), Box(Vector(-0.5f, -0.5f), 1e9f, 1));

  const Vector origin(5, 7);
  const int w = 80, h = 60;
  ov::CellGrid expected(w, h);
  ov::ObjectList all = wm.getAllObjects();
  for (ov::ObjectListIterator li(&all); !li.isDone(); li.next()) {
    const ov::Object *p_o = li.currentObject();
    if (p_o->getSolidness() != ov::HARD)
      continue;
    // The world box is shifted by the grid origin, then tested against every cell with meets: a
    // check that needs no index.
    Box b = ov::getWorldBox(p_o);
    double left = b.getCorner().getX(), top = b.getCorner().getY();
    double right = b.getCorner().getX() + b.getHorizontal();
    double bottom = b.getCorner().getY() + b.getVertical();
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        if (meets(left - origin.getX(), right - origin.getX(), x) &&
            meets(top - origin.getY(), bottom - origin.getY(), y))
          expected.setWall(x, y, true);
  }
  // Filling with and without the index must both give exactly the checked grid.
  for (bool use_index : {true, false}) {
    wm.setUseIndex(use_index);
    ov::CellGrid grid(w, h);
    grid.fillFromWorld(origin);
    EXPECT_EQ(grid, expected) << "index " << use_index;
    // More than a quarter of the cells must be walled, so the comparison is not between nearly
    // empty grids.
    EXPECT_GT(w * h - grid.countFloors(), w * h / 4);
  }
}

}  // namespace
