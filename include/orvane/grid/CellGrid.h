#ifndef OV_CELL_GRID_H
#define OV_CELL_GRID_H

#include <functional>
#include <vector>

#include <orvane/geometry/Vector.h>

namespace ov {

class Object;

/// Which objects block a cell when a grid is filled from the world. An empty
/// predicate means the HARD objects.
using CellPredicate = std::function<bool(const Object *)>;

/// A rectangle of cells, each a wall or a floor: what the map generators make,
/// and what field of view (walls are opaque) and Dijkstra maps (walls are
/// impassable) read. Cell (x, y) is column x, row y; outside the grid every
/// cell reads as a wall and writes are ignored.
class CellGrid {
 public:
  /// A grid of no cells.
  CellGrid();
  /// A grid of width x height cells, every one a floor. Negative sizes count as 0.
  CellGrid(int width, int height);

  /// The number of columns.
  int getWidth() const;
  /// The number of rows.
  int getHeight() const;
  /// True when (x, y) is a cell of the grid.
  bool isInside(int x, int y) const;

  /// True for a wall, and for every cell outside the grid.
  bool isWall(int x, int y) const;
  /// Makes the cell a wall or a floor; outside the grid it does nothing.
  void setWall(int x, int y, bool wall);
  ///@{
  /// The same for the cell holding a position (gridCell(): rounded to the nearest cell),
  /// such as an object's.
  bool isInside(Vector cell) const;
  bool isWall(Vector cell) const;
  void setWall(Vector cell, bool wall);
  ///@}
  /// Makes every cell a wall, or every cell a floor.
  void fill(bool wall);
  /// The number of floor cells.
  int countFloors() const;

  /// Makes walls of the cells covered by the active objects for which the
  /// predicate holds (HARD ones by default), floors of the rest, and returns
  /// how many objects made a wall. Cell (x, y) is the world cell centred on
  /// origin + (x, y), the square [x - 0.5, x + 0.5) x [y - 0.5, y + 0.5) about
  /// that centre. An object covers the cells whose squares meet its world box
  /// taken half-open, [left, right) x [top, bottom): a box that only touches a
  /// cell's edge does not cover it, and a box of no extent covers the one cell
  /// holding it. So an object with the default box at an integer position
  /// covers exactly its own cell. The objects come from the world's index, so
  /// the cost is the grid's cells plus the cells the objects cover.
  int fillFromWorld(Vector origin, const CellPredicate &blocks = CellPredicate());

  /// One byte per cell, row by row, 1 for a wall; width x height bytes, owned by the grid
  /// and valid until it changes size.
  const unsigned char *data() const;

  /// The same size and the same walls.
  bool operator==(const CellGrid &other) const;
  /// Another size, or other walls.
  bool operator!=(const CellGrid &other) const;

 private:
  int width;
  int height;
  std::vector<unsigned char> walls;
};

}  // namespace ov

#endif
