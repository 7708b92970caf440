#ifndef OV_FIELD_OF_VIEW_H
#define OV_FIELD_OF_VIEW_H

#include <cstdint>
#include <vector>

#include <orvane/grid/CellGrid.h>

namespace ov {

/// What can be seen from a cell of a grid of transparent and opaque cells, by
/// symmetric shadowcasting: a floor cell is seen when the line from the centre
/// of the origin to its centre passes only through transparent cells (counted
/// with the rounding that makes sight symmetric: if A sees B, B sees A), and an
/// opaque cell is seen when any of it is lit. The origin is always seen, even
/// inside a wall. Radius r > 0 keeps the cells strictly nearer than r, that is
/// dx * dx + dy * dy < r * r (radius 1 is the origin alone); radius 0 has no
/// limit.
class FieldOfView {
 public:
  /// A field of width x height cells, every one transparent, nothing visible.
  FieldOfView(int width, int height);
  /// A field of the grid's size, its walls opaque, nothing visible.
  explicit FieldOfView(const CellGrid &walls);

  /// The number of columns.
  int getWidth() const;
  /// The number of rows.
  int getHeight() const;

  /// Makes the cell transparent or opaque; out of bounds it does nothing.
  void setTransparent(int x, int y, bool transparent);
  /// True for a transparent cell; false out of bounds.
  bool isTransparent(int x, int y) const;
  /// Takes the grid's walls as the opaque cells; the field takes the new size.
  void setCells(const CellGrid &walls);
  /// The opaque cells, as walls of a grid the field owns.
  const CellGrid &getCells() const;
  /// Opaque cells from the objects of the world: CellGrid::fillFromWorld.
  int fillFromWorld(Vector origin, const CellPredicate &blocks = CellPredicate());

  /// Computes what the cell (x, y) sees within the radius (cells; 0: no limit). 0, or -1
  /// with nothing visible and a log line when the origin is outside the grid or the
  /// radius is negative.
  int compute(int x, int y, int radius);
  /// True when the last compute() saw the cell; false out of bounds.
  bool isVisible(int x, int y) const;
  ///@{
  /// The same for the cell holding a position (gridCell(): rounded to the nearest cell),
  /// such as an object's.
  void setTransparent(Vector cell, bool transparent);
  bool isTransparent(Vector cell) const;
  int compute(Vector origin_cell, int radius);
  bool isVisible(Vector cell) const;
  ///@}

 private:
  struct Quadrant;
  struct Row;

  void clearVisible();
  void scan(const Quadrant &q, Row row);
  void reveal(int index) { seen[(size_t)index] = stamp; }

  CellGrid opaque;
  // A cell is visible when its stamp is the current one: computing again
  // needs no clearing.
  std::vector<std::uint32_t> seen;
  std::uint32_t stamp;
};

}  // namespace ov

#endif
