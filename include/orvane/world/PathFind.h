#ifndef OV_PATH_FIND_H
#define OV_PATH_FIND_H

#include <cstdint>
#include <memory>
#include <vector>

#include <orvane/events/SearchStatus.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Path.h>

namespace ov {

class Object;
class PathManager;

/// A grid cell: column x, row y.
struct coord_struct {
  int x;  ///< The column, from 0.
  int y;  ///< The row, from 0.
};

/// One grid node. A node not yet reached (list NONE) has g = +infinity and f =
/// its distance to the end cell; its other fields mean nothing yet. All-zero is
/// that state, so the grid costs nothing until the search touches it.
struct node_struct {
  float g;                      ///< Cost of the best known way from the start.
  float f;                      ///< g plus the distance to the end cell.
  coord_struct parent;          ///< Where the best known way arrives from.
  std::uint32_t order;          ///< When the node joined the open list.
  std::uint32_t blocked_stamp;  ///< The memo generation in which blocked was computed.
  std::uint8_t list;            ///< NONE, OPEN or CLOSED.
  std::uint8_t blocked;         ///< 1 when a HARD object blocks the cell (see blocked_stamp).
};

/// One A* search over the world's cells, eight directions, around cells that a
/// HARD object blocks. The path manager steps it a little each frame; each step
/// expands one cell.
///
/// The open list is a heap ordered by f and then by the order in which cells
/// were discovered, which picks the same cell as scanning the list in discovery
/// order for the first smallest f; nodes remember whether they are open or
/// closed. Whether a cell is blocked is asked of the world once and remembered
/// until the world's change count moves.
class PathFind {
 public:
  /// A search for p_object from start to end (cells, rounded to the nearest cell; a
  /// blocked start takes the first free one of the cells around it). The grid covers the
  /// world's boundary. When
  /// p_object is null, a cell lies outside the boundary or the grid cannot be allocated
  /// (each logged), the search cannot run: cycleOnce() answers 0. p_object is not owned.
  PathFind(Object *p_object, Vector start, Vector end);
  /// Frees the search's grid.
  ~PathFind();

  /// One search step, answering the search's status as a SearchStatus value: NO_PATH
  /// (0) no path exists or the search cannot run, SEARCHING (1) still searching,
  /// PATH_FOUND (2) arrived. An int, as it has always been; getStatus() gives it typed.
  int cycleOnce();
  /// The status the latest cycleOnce() answered, without stepping: SEARCHING before the
  /// first step of a search that can run, NO_PATH for one that cannot.
  SearchStatus getStatus() const;

  /// From the start cell to the end cell once arrived; empty before.
  Path getPath() const;

  /// The object the search is for; not owned.
  Object *getObject() const;
  ///@{
  /// An object to reach instead of the end cell: arriving where the boxes meet counts.
  /// Null (the default) for none. Not owned.
  void setTarget(Object *p_new_target);
  Object *getTarget() const;
  ///@}

  /// The cell the latest step took from the open list; the start cell before the first.
  Vector getLastCell() const;

  /// How many times the search has had to forget what it knew of blocked cells
  /// because the world changed.
  int getWorldRefreshes() const;

 private:
  PathFind(const PathFind &) = delete;
  PathFind &operator=(const PathFind &) = delete;

  struct OpenEntry {
    float f;
    std::uint32_t order;
    std::uint32_t cell;
  };

  bool allocateGrid(int rows, int columns);
  void chooseStart(Vector start);
  node_struct &nodeAt(int x, int y) const;
  float distanceToEnd(int x, int y) const;
  Vector endPosition() const;
  bool blockedInWorld(int x, int y) const;
  bool blocked(int x, int y);
  void refreshWorldView();
  coord_struct takeCurrent();
  void expand(coord_struct current);
  void open(int x, int y, coord_struct from, float g);

  Object *p_object;
  Object *p_target;
  coord_struct start;
  coord_struct end;
  bool found;

  struct FreeDeleter {
    void operator()(node_struct *p) const;
  };
  std::unique_ptr<node_struct[], FreeDeleter> grid;
  int rows;
  int columns;

  std::vector<OpenEntry> open_heap;  // May hold stale entries; see takeCurrent.
  std::uint32_t open_count;          // Cells in the open list.
  std::uint32_t next_order;
  coord_struct last_cell;

  std::uint64_t seen_world;  // The world change count the remembered cells describe.
  std::uint32_t memo_generation;
  int refreshes;
};

}  // namespace ov

#endif
