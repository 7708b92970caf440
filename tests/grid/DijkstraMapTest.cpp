// Dijkstra maps: libtcod's TCOD_dijkstra_compute as the oracle for one source,
// a plain relaxation for many sources and the costs libtcod cannot take,
// stepping toward a source, the flee map, and bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <orvane/grid/DijkstraMap.h>
#include "GridOracle.h"
#include "TestSupport.h"

namespace {

using ov::Vector;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DijkstraMapTest, EqualsLibtcodFromOneSource) {
  // libtcod writes past the end of its buffers when a diagonal step costs
  // more than two side steps (valgrind shows it), so its answers are taken
  // up to 2 only; dearer diagonals are checked in the next test.
  const float costs[] = {1.41f, 0.0f, 1.0f, 1.5f, 2.0f, 0.5f, 1.414f, 1.419f, 0.004f, 1.005f};
  std::mt19937 rng(21);
  long maps = 0, cells = 0, differences = 0;
  for (int trial = 0; trial < 2000; trial++) {
    bool large = trial % 100 == 0;
    int w = large ? 200 : 1 + (int)(rng() % 40), h = large ? 120 : 1 + (int)(rng() % 40);
    ov::CellGrid grid = gridtest::randomMap(rng, w, h, trial % 9 == 0 ? 70 : (int)(rng() % 50));
    int sx = trial % 5 == 1 ? 0 : (int)(rng() % w), sy = trial % 5 == 2 ? h - 1 : (int)(rng() % h);
    if (trial % 5 == 3)
      grid.setWall(sx, sy, true);  // A source inside a wall still spreads.
    float cost = costs[trial % 10];
    std::vector<float> expected = gridtest::TcodMap(grid).dijkstra(sx, sy, cost);
    ov::DijkstraMap map(grid);
    ASSERT_EQ(map.compute({Vector((float)sx, (float)sy)}, cost), 0);
    maps++;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++, cells++)
        if (!sameBits(map.getDistance(x, y), expected[(size_t)y * w + x]) && ++differences < 5)
          ADD_FAILURE() << "(" << x << ", " << y << ") from (" << sx << ", " << sy << ") cost "
                        << cost << ": ours " << map.getDistance(x, y) << ", libtcod "
                        << expected[(size_t)y * w + x];
  }
  std::printf("Dijkstra: %ld maps, %ld cells compared with libtcod, %ld differences\n", maps, cells,
              differences);
  EXPECT_EQ(differences, 0);
}

// The least cost to each cell by relaxing every step until nothing changes,
// in hundredths: slow, and plainly right.
std::vector<long> relaxed(const ov::CellGrid &grid, const std::vector<Vector> &sources,
                          int diagonal) {
  const int w = grid.getWidth(), h = grid.getHeight();
  const long none = -1;
  std::vector<long> d((size_t)w * h, none);
  for (const Vector &s : sources)
    d[(size_t)((int)s.getY() * w + (int)s.getX())] = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            long from = grid.isInside(x + dx, y + dy) ? d[(size_t)((y + dy) * w + x + dx)] : none;
            bool diagonal_step = dx != 0 && dy != 0;
            if ((dx == 0 && dy == 0) || from == none || grid.isWall(x, y) ||
                (diagonal_step && diagonal == 0))
              continue;
            long through = from + (diagonal_step ? diagonal : 100);
            long &here = d[(size_t)(y * w + x)];
            if (here == none || through < here) {
              here = through;
              changed = true;
            }
          }
  }
  return d;
}

TEST(DijkstraMapTest, ManySourcesTakeTheNearest) {
  const float costs[] = {0.0f, 1.41f, 2.5f, 3.7f, 7.0f};
  std::mt19937 rng(5);
  for (int trial = 0; trial < 60; trial++) {
    int w = 2 + (int)(rng() % 25), h = 2 + (int)(rng() % 25);
    ov::CellGrid grid = gridtest::randomMap(rng, w, h, (int)(rng() % 45));
    std::vector<Vector> sources;
    for (int k = 1 + trial % 4; k > 0; k--)
      sources.push_back(Vector((float)(rng() % w), (float)(rng() % h)));
    float cost = costs[trial % 5];
    ov::DijkstraMap map(grid);
    ASSERT_EQ(map.compute(sources, cost), 0);
    std::vector<long> expected = relaxed(grid, sources, (int)(cost * 100.0f + 0.1f));
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        long e = expected[(size_t)(y * w + x)];
        float want = e < 0 ? -1.0f : (float)e * 0.01f;
        ASSERT_TRUE(sameBits(map.getDistance(x, y), want))
            << "trial " << trial << " (" << x << ", " << y << "): ours " << map.getDistance(x, y)
            << ", expected " << want;
      }
  }
}

// The distances libtcod gives on an open 5 x 5 map from (0, 0): costs are
// kept in hundredths, and a diagonal may squeeze between two walls.
TEST(DijkstraMapTest, CostsInHundredths) {
  struct Case {
    float cost;
    float d11, d22, d44, d40, d41;
  };
  const Case cases[] = {{1.41f, 1.41f, 2.82f, 5.64f, 4, 4.41f},
                        {1.0f, 1, 2, 4, 4, 4},
                        {0.0f, 2, 4, 8, 4, 5},
                        {1.5f, 1.5f, 3, 6, 4, 4.5f},
                        {1.414f, 1.41f, 2.82f, 5.64f, 4, 4.41f}};
  for (const Case &c : cases) {
    ov::DijkstraMap map(5, 5);
    ASSERT_EQ(map.compute({Vector(0, 0)}, c.cost), 0);
    EXPECT_FLOAT_EQ(map.getDistance(1, 1), c.d11) << c.cost;
    EXPECT_FLOAT_EQ(map.getDistance(2, 2), c.d22) << c.cost;
    EXPECT_FLOAT_EQ(map.getDistance(4, 4), c.d44) << c.cost;
    EXPECT_FLOAT_EQ(map.getDistance(4, 0), c.d40) << c.cost;
    EXPECT_FLOAT_EQ(map.getDistance(4, 1), c.d41) << c.cost;
  }
  ov::DijkstraMap squeeze(3, 3);
  squeeze.setPassable(1, 0, false);
  squeeze.setPassable(0, 1, false);
  ASSERT_EQ(squeeze.compute({Vector(0, 0)}, 1.41f), 0);
  EXPECT_FLOAT_EQ(squeeze.getDistance(1, 1), 1.41f);
  EXPECT_EQ(squeeze.getDistance(1, 0), -1.0f);  // Impassable.
  EXPECT_EQ(squeeze.getDistance(3, 0), -1.0f);  // Out of bounds.
  // A source between positions goes to the cell holding it.
  ASSERT_EQ(squeeze.compute({Vector(1.6f, 2.4f)}, 1.0f), 0);
  EXPECT_EQ(squeeze.getDistance(2, 2), 0.0f);
}

TEST(DijkstraMapTest, StepsLeadDownToASource) {
  std::mt19937 rng(3);
  for (float cost : {0.0f, 1.41f, 3.0f}) {
    const int w = 30, h = 20;
    ov::CellGrid grid = gridtest::randomMap(rng, w, h, 30);
    std::vector<Vector> sources = {Vector(3, 4), Vector(25, 15)};
    ov::DijkstraMap map(grid);
    ASSERT_EQ(map.compute(sources, cost), 0);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        Vector at((float)x, (float)y);
        if (!map.isReached(x, y)) {
          EXPECT_EQ(map.stepToward(x, y), at);
          continue;
        }
        for (int steps = 0; map.getDistance((int)at.getX(), (int)at.getY()) > 0; steps++) {
          Vector next = map.stepToward((int)at.getX(), (int)at.getY());
          ASSERT_LT(map.getDistance((int)next.getX(), (int)next.getY()),
                    map.getDistance((int)at.getX(), (int)at.getY()));
          ASSERT_LE(std::abs(next.getX() - at.getX()) + std::abs(next.getY() - at.getY()),
                    cost == 0.0f ? 1.0f : 2.0f);
          ASSERT_LT(steps, w * h);
          at = next;
        }
        EXPECT_TRUE(at == sources[0] || at == sources[1]);
        EXPECT_EQ(map.stepToward((int)at.getX(), (int)at.getY()), at);
      }
  }
  EXPECT_EQ(ov::DijkstraMap(4, 4).stepToward(9, 9), Vector(9, 9));
}

// The flee map: -1.2 times the distance, then rescanned, so that low values
// flow on through their neighbours. In a corridor with the source at 6, the
// far end's -14.4 flows back past the source.
TEST(DijkstraMapTest, FleeMapRescansAndLeadsAway) {
  ov::CellGrid corridor(20, 3);
  corridor.fill(true);
  for (int x = 1; x < 19; x++)
    corridor.setWall(x, 1, false);
  ov::DijkstraMap map(corridor);
  ASSERT_EQ(map.compute({Vector(6, 1)}, 1.41f), 0);
  ASSERT_EQ(map.makeFlee(), 0);
  const float expected[][2] = {{1, -6.0f}, {2, -5.0f}, {5, -2.0f},
                               {6, -2.4f}, {7, -3.4f}, {18, -14.4f}};
  for (const auto &e : expected)
    EXPECT_FLOAT_EQ(map.getDistance((int)e[0], 1), e[1]) << "x " << e[0];
  EXPECT_EQ(map.stepToward(5, 1), Vector(4, 1));  // Cornered: no way past.
  EXPECT_EQ(map.stepToward(7, 1), Vector(8, 1));

  // In the open, walking down the flee map ends far from the source.
  ov::DijkstraMap room(30, 20);
  ASSERT_EQ(room.compute({Vector(10, 10)}, 1.41f), 0);
  ov::DijkstraMap flee = room;
  ASSERT_EQ(flee.makeFlee(), 0);
  Vector at(12, 10);
  for (int steps = 0; steps < 100; steps++)
    at = flee.stepToward((int)at.getX(), (int)at.getY());
  EXPECT_EQ(flee.stepToward((int)at.getX(), (int)at.getY()), at);
  EXPECT_GT(room.getDistance((int)at.getX(), (int)at.getY()), 20.0f);
}

TEST(DijkstraMapTest, BadInputFailsCleanly) {
  ovtest::LogCapture log;
  ov::DijkstraMap map(6, 6);
  ASSERT_EQ(map.compute({Vector(1, 1)}, 1.0f), 0);
  const float bad_costs[] = {-1.0f, NAN, INFINITY, 20000.0f};
  for (float cost : bad_costs) {
    EXPECT_EQ(map.compute({Vector(1, 1)}, cost), -1);
    EXPECT_FALSE(map.isReached(1, 1));
  }
  for (Vector source : {Vector(6, 0), Vector(-0.6f, 2), Vector(NAN, 1), Vector(1e30f, 1)}) {
    EXPECT_EQ(map.compute({Vector(2, 2), source}, 1.0f), -1);
    EXPECT_FALSE(map.isReached(2, 2));
  }
  EXPECT_EQ(log.count("DijkstraMap::compute(): Error!"), 8);
  EXPECT_EQ(map.makeFlee(0.0f), -1);
  EXPECT_EQ(map.makeFlee(-2.0f), -1);
  EXPECT_EQ(log.count("DijkstraMap::makeFlee(): Error!"), 2);
  ASSERT_EQ(map.compute({}, 1.0f), 0);  // No source: nothing reached.
  EXPECT_EQ(map.getDistance(0, 0), -1.0f);
}

}  // namespace
