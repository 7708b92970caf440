// The seeded map generators and the random generator under them.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include <orvane/grid/DijkstraMap.h>
#include <orvane/grid/Random.h>
#include <orvane/grid/generators.h>

namespace {

using ov::Vector;

std::uint64_t fingerprint(const ov::CellGrid &grid) {
  std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a.
  for (int i = 0; i < grid.getWidth() * grid.getHeight(); i++)
    hash = (hash ^ grid.data()[i]) * 1099511628211ULL;
  return hash;
}

// Every floor reached from the first one by side steps, and a wall all round.
void expectConnected(const ov::CellGrid &grid, const char *what, int seed) {
  const int w = grid.getWidth(), h = grid.getHeight();
  Vector first(-1, -1);
  for (int y = 0; y < h && first.getX() < 0; y++)
    for (int x = 0; x < w && first.getX() < 0; x++)
      if (!grid.isWall(x, y))
        first = Vector((float)x, (float)y);
  if (first.getX() < 0)
    return;  // No floor at all.
  ov::DijkstraMap map(grid);
  ASSERT_EQ(map.compute({first}, 0.0f), 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      ASSERT_TRUE(!edge || grid.isWall(x, y)) << what << " seed " << seed;
      ASSERT_EQ(map.isReached(x, y), !grid.isWall(x, y))
          << what << " seed " << seed << " " << w << " x " << h << " cell (" << x << ", " << y
          << ")";
    }
}

TEST(GeneratorsTest, EveryFloorReachesEveryOther) {
  for (int seed = 0; seed < 300; seed++) {
    int w = 3 + seed % 97, h = 3 + (seed * 7) % 61;
    ov::CaveSettings cave;
    cave.wall_percent = 35 + seed % 20;
    ov::CellGrid c = ov::makeCave((std::uint64_t)seed, w, h, cave);
    ASSERT_NO_FATAL_FAILURE(expectConnected(c, "cave", seed));
    ov::CellGrid r = ov::makeRooms((std::uint64_t)seed, w, h);
    ASSERT_NO_FATAL_FAILURE(expectConnected(r, "rooms", seed));
    if (w >= 40 && h >= 30) {  // Big enough maps are mostly more than rock.
      EXPECT_GT(c.countFloors(), w * h / 5) << "cave seed " << seed;
      EXPECT_GT(r.countFloors(), w * h / 8) << "rooms seed " << seed;
    }
  }
}

// The same seed gives the same map, here and on any machine: the maps of two
// seeds are pinned by their fingerprints, so a change to the generators or to
// the random generator shows.
TEST(GeneratorsTest, SameSeedSameMapEverywhere) {
  EXPECT_EQ(ov::makeCave(7, 60, 40), ov::makeCave(7, 60, 40));
  EXPECT_NE(ov::makeCave(7, 60, 40), ov::makeCave(8, 60, 40));
  EXPECT_EQ(ov::makeRooms(7, 60, 40), ov::makeRooms(7, 60, 40));
  EXPECT_NE(ov::makeRooms(7, 60, 40), ov::makeRooms(8, 60, 40));
  EXPECT_EQ(fingerprint(ov::makeCave(2025, 80, 50)), 9829248614673241814ULL);
  EXPECT_EQ(fingerprint(ov::makeRooms(2025, 80, 50)), 5252248868298058452ULL);

  ov::Random random(42);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 4; i++)
    first.push_back(random.next());
  EXPECT_EQ(first,
            (std::vector<std::uint32_t>{3270867926u, 1795671209u, 1924641435u, 1143034755u}));
}

TEST(GeneratorsTest, SettingsAndSmallGrids) {
  ov::CaveSettings open;
  open.wall_percent = 0;
  ov::CellGrid cave = ov::makeCave(1, 20, 10, open);
  EXPECT_EQ(cave.countFloors(), 18 * 8 - 4);  // The edge is rock, its corners rounded.
  EXPECT_TRUE(cave.isWall(1, 1));
  EXPECT_FALSE(cave.isWall(2, 1));
  // Pockets too small to join are filled in, bigger ones joined by tunnels:
  // at 60 % rock there is little floor, and it is one cave.
  ov::CaveSettings rocky;
  rocky.wall_percent = 60;
  rocky.rounds = 1;
  ov::CellGrid pockets = ov::makeCave(4, 60, 40, rocky);
  ASSERT_NO_FATAL_FAILURE(expectConnected(pockets, "rocky cave", 4));
  EXPECT_GT(pockets.countFloors(), 0);
  EXPECT_EQ(ov::makeCave(1, 2, 9).countFloors(), 0);
  EXPECT_EQ(ov::makeCave(1, -4, 9).getWidth(), 0);

  ov::RoomSettings small;
  small.min_room = 3;
  small.max_room = 5;
  ov::CellGrid rooms = ov::makeRooms(3, 70, 45, small);
  EXPECT_GT(rooms.countFloors(), 0);
  // No open square bigger than the largest room: rooms keep their size.
  for (int y = 0; y + 6 <= 45; y++)
    for (int x = 0; x + 6 <= 70; x++) {
      bool open_square = true;
      for (int dy = 0; dy < 6 && open_square; dy++)
        for (int dx = 0; dx < 6 && open_square; dx++)
          open_square = !rooms.isWall(x + dx, y + dy);
      ASSERT_FALSE(open_square) << "(" << x << ", " << y << ")";
    }
  EXPECT_EQ(ov::makeRooms(3, 4, 40, small).countFloors(), 0);  // No room fits.
  small.max_room = 2;                                          // Below min_room: nothing to build.
  EXPECT_EQ(ov::makeRooms(3, 40, 40, small).countFloors(), 0);
}

TEST(GeneratorsTest, RandomStaysInItsRanges) {
  ov::Random random(5);
  std::set<int> seen;
  for (int i = 0; i < 2000; i++) {
    int value = random.below(7);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 7);
    seen.insert(value);
    int ranged = random.between(-3, 3);
    ASSERT_GE(ranged, -3);
    ASSERT_LE(ranged, 3);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(random.below(0), 0);
  EXPECT_EQ(random.below(-5), 0);
  EXPECT_EQ(random.between(4, 2), 4);
  int low = 0;
  for (int i = 0; i < 20000; i++)
    low += random.between(INT32_MIN, INT32_MAX) < 0;
  EXPECT_NEAR(low, 10000, 500);
}

}  // namespace
