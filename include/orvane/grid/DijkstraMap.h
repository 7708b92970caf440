#ifndef OV_DIJKSTRA_MAP_H
#define OV_DIJKSTRA_MAP_H

#include <cstdint>
#include <vector>

#include <orvane/geometry/Vector.h>
#include <orvane/grid/CellGrid.h>

namespace ov {

/// Distances over a grid of passable and impassable cells from one or many
/// sources: each reached cell holds the cost of the cheapest way to its
/// nearest source. A step to one of the four side neighbours costs 1, to one
/// of the four diagonal neighbours the diagonal cost (0: no diagonal steps). A
/// diagonal step may pass between two impassable cells. Costs are kept in whole
/// hundredths, so sums are exact: the diagonal cost counts as
/// (int)(cost * 100 + 0.1) hundredths (1.414 is 1.41), and a distance reads as
/// hundredths * 0.01.
///
/// A source is at distance 0 even on an impassable cell, and the search leaves
/// it to its passable neighbours.
class DijkstraMap {
 public:
  /// A map of width x height cells, every one passable, nothing reached.
  DijkstraMap(int width, int height);
  /// A map of the grid's size, its walls impassable, nothing reached.
  explicit DijkstraMap(const CellGrid &walls);

  /// The number of columns.
  int getWidth() const;
  /// The number of rows.
  int getHeight() const;

  /// Makes the cell passable or not; out of bounds it does nothing.
  void setPassable(int x, int y, bool passable);
  /// True for a passable cell; false out of bounds.
  bool isPassable(int x, int y) const;
  /// Takes the grid's walls as the impassable cells; the map takes its size, and no cell
  /// is reached until the next compute().
  void setCells(const CellGrid &walls);
  /// The impassable cells, as walls of a grid the map owns.
  const CellGrid &getCells() const;
  /// Impassable cells from the objects of the world: CellGrid::fillFromWorld.
  int fillFromWorld(Vector origin, const CellPredicate &blocks = CellPredicate());

  /// The distances from the sources (each the cell holding its position, i.e.
  /// rounded to the nearest cell). 0, or -1 with every cell unreached and a log
  /// line when a source is outside the grid or the diagonal cost is negative,
  /// not a number or above 10,000.
  int compute(const std::vector<Vector> &sources, float diagonal_cost);
  /// Turns the distances into a map for running away: every reached cell
  /// takes -coefficient times its distance, and then each cell the least of
  /// that and its neighbours' values plus the step. Walking down it leads away
  /// from the sources, around them when that is the way out, not into corners.
  /// -1 with nothing changed when the coefficient is not above 0.
  int makeFlee(float coefficient = 1.2f);

  /// The distance, or -1 for a cell that is unreached (impassable,
  /// unreachable) or out of bounds. A flee map holds negative values, -1
  /// among them: ask isReached.
  float getDistance(int x, int y) const;
  /// True when the last compute() reached the cell; false out of bounds.
  bool isReached(int x, int y) const;
  /// The neighbour with the least value below the cell's own, the side
  /// neighbours before the diagonal ones on a tie: one step nearer a source
  /// (or, on a flee map, further away). The cell itself at a source, at a
  /// cell no neighbour improves on, on an unreached cell and out of bounds.
  Vector stepToward(int x, int y) const;
  ///@{
  /// The same for the cell holding a position (gridCell(): rounded to the nearest cell),
  /// such as an object's.
  void setPassable(Vector cell, bool passable);
  bool isPassable(Vector cell) const;
  float getDistance(Vector cell) const;
  bool isReached(Vector cell) const;
  Vector stepToward(Vector cell) const;
  ///@}

 private:
  struct Entry {
    std::int32_t value;
    std::int32_t index;
  };

  int toIndex(int x, int y) const { return (y + 1) * stride + x + 1; }
  void resetDistances();
  void spread(const std::vector<Entry> &seeds);

  CellGrid walls;
  int stride;                          // A row of the padded grids: width + 2.
  std::vector<unsigned char> blocked;  // Padded with a wall all round.
  std::vector<std::int32_t> distance;  // Hundredths; UNREACHED when not reached.
  int diagonal;                        // Hundredths; 0: no diagonal steps.
  std::vector<Entry> side_queue, diagonal_queue;
};

}  // namespace ov

#endif
