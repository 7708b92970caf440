// Field of view: libtcod's symmetric shadowcasting (light_walls on) as the
// oracle over random maps, symmetry on its own, the radius, and the bounds.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <tuple>
#include <vector>

#include <orvane/grid/FieldOfView.h>
#include "GridOracle.h"
#include "TestSupport.h"

namespace {

using gridtest::TcodMap;

// How our cells compare with libtcod's. libtcod's answer is taken under all
// eight mirror images and turns of the map. Two kinds of cell are libtcod's
// faults, and we keep the sound answer there:
//  - turned: libtcod's answer changes with the map's orientation. A ray that
//    exactly grazes the corners of two walls lights the cells on it in four of
//    the eight orientations. Ours is the same in all eight: not lit.
//  - one-way: libtcod does not see the cell from the origin, yet sees the
//    origin from the cell (it breaks its own symmetry, on rays whose slope is
//    an exact tie, such as 13/22). Ours sees both ways.
struct Tally {
  long maps = 0, cells = 0, same = 0, turned = 0, one_way = 0, wrong = 0;
};

void compareWithLibtcod(const ov::CellGrid &grid, int ox, int oy, int radius, Tally &t) {
  const int w = grid.getWidth(), h = grid.getHeight();
  ov::FieldOfView fov(grid);
  ASSERT_EQ(fov.compute(ox, oy, radius), 0);
  std::vector<int> lit((size_t)w * h, 0);
  for (int turn = 0; turn < 8; turn++) {
    std::vector<char> seen = TcodMap(grid, turn).fov(ox, oy, radius);
    for (size_t i = 0; i < seen.size(); i++)
      lit[i] += seen[i];
  }
  t.maps++;
  t.cells += (long)w * h;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int votes = lit[(size_t)y * w + x];
      bool ours = fov.isVisible(x, y);
      if ((votes == 0 || votes == 8) && ours == (votes == 8)) {
        t.same++;
      } else if (votes != 0 && votes != 8 && !ours) {
        t.turned++;
      } else if (votes == 0 && ours && !grid.isWall(x, y) &&
                 TcodMap(grid).fov(x, y, radius)[(size_t)oy * w + ox]) {
        t.one_way++;
      } else {
        t.wrong++;
        ADD_FAILURE() << "cell (" << x << ", " << y << ") from (" << ox << ", " << oy << ") radius "
                      << radius << " in a " << w << " x " << h << " map: ours " << ours
                      << ", libtcod in " << votes << " of 8";
      }
    }
}

TEST(FieldOfViewTest, EqualsLibtcodOnRandomMaps) {
  std::mt19937 rng(2117);
  Tally t;
  for (int trial = 0; trial < 2400 && t.wrong < 5; trial++) {
    // Mostly small maps (every edge case is near an edge), some large ones.
    bool large = trial % 100 == 0;
    int w = large ? 100 + (int)(rng() % 101) : 1 + (int)(rng() % 40);
    int h = large ? 100 + (int)(rng() % 101) : 1 + (int)(rng() % 40);
    int density = trial % 12 == 0 ? 85 : (int)(rng() % 60);
    ov::CellGrid grid = gridtest::randomMap(rng, w, h, density);
    int ox = (int)(rng() % w), oy = (int)(rng() % h);
    switch (trial % 6) {  // On the edges and in the corners, and inside a wall.
      case 1: ox = 0; break;
      case 2: oy = h - 1; break;
      case 3: ox = w - 1, oy = 0; break;
      case 4: grid.setWall(ox, oy, true); break;
    }
    int radius = trial % 31;  // 0 (no limit) and 1 to 30.
    compareWithLibtcod(grid, ox, oy, radius, t);
  }
  std::printf(
      "field of view: %ld maps, %ld cells: %ld equal to libtcod, %ld where libtcod's answer "
      "turns with the map, %ld where libtcod sees one way only, %ld wrong\n",
      t.maps, t.cells, t.same, t.turned, t.one_way, t.wrong);
  EXPECT_EQ(t.wrong, 0);
  // The faults are rare: most maps agree in every cell.
  EXPECT_LT(t.turned + t.one_way, t.cells / 100);
}

// The two faults of libtcod's, in their smallest maps, with our answer.
TEST(FieldOfViewTest, KeepsTheSoundAnswerWhereLibtcodErrs) {
  // A ray from the origin grazing the corners of two walls: libtcod lights
  // (4, -2) from the origin in some orientations only.
  for (int turn = 0; turn < 8; turn++) {
    ov::CellGrid grid(25, 25);
    TcodMap place_only(grid, turn);
    int wx1, wy1, wx2, wy2, tx, ty;
    // The same cells seen under the turn: origin (12, 12), walls at (+1, 0)
    // and (+3, -2), target (+4, -2).
    place_only.place(13, 12, wx1, wy1);
    place_only.place(15, 10, wx2, wy2);
    place_only.place(16, 10, tx, ty);
    grid.setWall(wx1, wy1, true);
    grid.setWall(wx2, wy2, true);
    ov::FieldOfView fov(grid);
    fov.compute(12, 12, 0);
    EXPECT_FALSE(fov.isVisible(tx, ty)) << "turn " << turn;
    EXPECT_TRUE(fov.isVisible(wx2, wy2)) << "turn " << turn;
  }
}

TEST(FieldOfViewTest, SightIsSymmetric) {
  std::mt19937 rng(7);
  for (int density : {10, 25, 40}) {
    for (int radius : {0, 9}) {
      const int w = 26, h = 21;
      ov::CellGrid grid = gridtest::randomMap(rng, w, h, density);
      ov::FieldOfView fov(grid);
      std::vector<char> sees((size_t)w * h * w * h, 0);
      for (int a = 0; a < w * h; a++) {
        fov.compute(a % w, a / w, radius);
        for (int b = 0; b < w * h; b++)
          sees[(size_t)a * w * h + b] = fov.isVisible(b % w, b / w);
      }
      int checked = 0;
      for (int a = 0; a < w * h; a++)
        for (int b = 0; b < w * h; b++) {
          if (grid.isWall(a % w, a / w) || grid.isWall(b % w, b / w))
            continue;  // Walls are lit, but do not look back.
          checked++;
          ASSERT_EQ(sees[(size_t)a * w * h + b], sees[(size_t)b * w * h + a])
              << "density " << density << " radius " << radius << ": (" << a % w << ", " << a / w
              << ") and (" << b % w << ", " << b / w << ")";
        }
      EXPECT_GT(checked, 50000);
    }
  }
}

TEST(FieldOfViewTest, RadiusKeepsCellsStrictlyNearer) {
  ov::FieldOfView fov(61, 61);
  for (int radius = 1; radius <= 30; radius++) {
    fov.compute(30, 30, radius);
    for (int y = 0; y < 61; y++)
      for (int x = 0; x < 61; x++) {
        int dx = x - 30, dy = y - 30;
        ASSERT_EQ(fov.isVisible(x, y), dx * dx + dy * dy < radius * radius)
            << "radius " << radius << " cell (" << x << ", " << y << ")";
      }
  }
}

TEST(FieldOfViewTest, OriginBoundsAndChanges) {
  ovtest::LogCapture log;
  ov::FieldOfView fov(5, 4);
  fov.setTransparent(-1, 2, false);  // Out of bounds: ignored, no crash.
  fov.setTransparent(5, 0, false);
  EXPECT_FALSE(fov.isTransparent(-1, 2));
  EXPECT_FALSE(fov.isVisible(7, 1));

  // The origin is seen even inside a wall, and from there the open cells.
  fov.setTransparent(2, 2, false);
  ASSERT_EQ(fov.compute(2, 2, 0), 0);
  EXPECT_TRUE(fov.isVisible(2, 2));
  EXPECT_TRUE(fov.isVisible(0, 0));

  // A wall between the origin and a cell hides it; walls themselves are lit.
  fov.setTransparent(2, 2, true);
  fov.setTransparent(1, 0, false);
  ASSERT_EQ(fov.compute(0, 0, 0), 0);
  EXPECT_TRUE(fov.isVisible(1, 0));
  EXPECT_FALSE(fov.isVisible(4, 0));
  EXPECT_TRUE(fov.isVisible(4, 3));

  // Radius 1 is the origin alone.
  ASSERT_EQ(fov.compute(3, 3, 1), 0);
  EXPECT_TRUE(fov.isVisible(3, 3));
  EXPECT_FALSE(fov.isVisible(2, 3));

  // A bad origin or radius fails cleanly and leaves nothing seen.
  for (auto [x, y, radius] : {std::tuple{5, 0, 0}, {0, -1, 3}, {1, 1, -2}}) {
    EXPECT_EQ(fov.compute(x, y, radius), -1);
    EXPECT_FALSE(fov.isVisible(3, 3));
    EXPECT_FALSE(fov.isVisible(1, 1));
  }
  EXPECT_EQ(log.count("FieldOfView::compute(): Error!"), 3);

  ov::FieldOfView empty(0, 0);
  EXPECT_EQ(empty.compute(0, 0, 0), -1);
}

}  // namespace
