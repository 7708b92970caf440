#ifndef OV_CELL_H
#define OV_CELL_H

#include <orvane/geometry/Vector.h>

namespace ov {

class Object;

/// A cell of a grid: column x, row y.
struct Cell {
  int x = 0;  ///< The column.
  int y = 0;  ///< The row.

  /// Cell (0, 0).
  Cell() = default;
  /// Cell (x, y).
  Cell(int new_x, int new_y) : x(new_x), y(new_y) {}

  /// The same column and row.
  bool operator==(const Cell &other) const { return x == other.x && y == other.y; }
  /// Another column or row.
  bool operator!=(const Cell &other) const { return !(*this == other); }
  /// The cell's centre as a world position: (x, y).
  Vector toVector() const { return Vector((float)x, (float)y); }
};

/// The grid cell holding a world position, cell (x, y) being the square
/// [x - 0.5, x + 0.5) x [y - 0.5, y + 0.5) around origin + (x, y), as in
/// CellGrid::fillFromWorld(): each coordinate is rounded to the nearest whole
/// number, halves upwards (-0.5 gives 0, 2.5 gives 3), after taking off the origin.
/// A coordinate that is not a number or beyond a billion cells gives a cell outside
/// every grid (INT_MIN).
Cell gridCell(Vector position, Vector origin = Vector(0, 0));
/// The grid cell holding the object's position; see gridCell(Vector, Vector).
Cell gridCell(const Object &object, Vector origin = Vector(0, 0));

}  // namespace ov

#endif
