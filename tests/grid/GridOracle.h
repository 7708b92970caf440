#ifndef OV_TEST_GRID_ORACLE_H
#define OV_TEST_GRID_ORACLE_H

// Random maps for the grid tests, and libtcod's answers for them: the peer
// library we compare field of view and Dijkstra distances with.

#include <random>
#include <vector>

#include <libtcod.h>

#include <orvane/grid/CellGrid.h>

namespace gridtest {

// A map of size w x h whose cells are walls with the given chance.
inline ov::CellGrid randomMap(std::mt19937 &rng, int w, int h, int wall_percent) {
  ov::CellGrid grid(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      grid.setWall(x, y, (int)(rng() % 100) < wall_percent);
  return grid;
}

// libtcod's map of the same cells (walls neither transparent nor walkable),
// seen under one of the eight symmetries of the square: bit 2 swaps x and y,
// bit 1 mirrors x, bit 0 mirrors y. place() takes a cell of the grid to the
// cell libtcod knows it as.
class TcodMap {
 public:
  TcodMap(const ov::CellGrid &grid, int orientation = 0)
      : w(grid.getWidth()), h(grid.getHeight()), turn(orientation) {
    bool swap = (turn & 4) != 0;
    map = TCOD_map_new(swap ? h : w, swap ? w : h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        int tx, ty;
        place(x, y, tx, ty);
        bool open = !grid.isWall(x, y);
        TCOD_map_set_properties(map, tx, ty, open, open);
      }
  }
  ~TcodMap() { TCOD_map_delete(map); }
  TcodMap(const TcodMap &) = delete;
  TcodMap &operator=(const TcodMap &) = delete;

  void place(int x, int y, int &tx, int &ty) const {
    if (turn & 2)
      x = w - 1 - x;
    if (turn & 1)
      y = h - 1 - y;
    tx = (turn & 4) ? y : x;
    ty = (turn & 4) ? x : y;
  }

  // Visibility of every cell of the grid, row by row.
  std::vector<char> fov(int ox, int oy, int radius) {
    int tx, ty;
    place(ox, oy, tx, ty);
    TCOD_map_compute_fov(map, tx, ty, radius, true, FOV_SYMMETRIC_SHADOWCAST);
    std::vector<char> seen((size_t)w * h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        place(x, y, tx, ty);
        seen[(size_t)y * w + x] = TCOD_map_is_in_fov(map, tx, ty);
      }
    return seen;
  }

  // Distances from one source, as TCOD_dijkstra_get_distance gives them.
  std::vector<float> dijkstra(int sx, int sy, float diagonal_cost) {
    TCOD_dijkstra_t d = TCOD_dijkstra_new(map, diagonal_cost);
    TCOD_dijkstra_compute(d, sx, sy);
    std::vector<float> distance((size_t)w * h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        distance[(size_t)y * w + x] = TCOD_dijkstra_get_distance(d, x, y);
    TCOD_dijkstra_delete(d);
    return distance;
  }

 private:
  int w, h, turn;
  TCOD_Map *map;
};

}  // namespace gridtest

#endif
