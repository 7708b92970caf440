#ifndef OV_GENERATORS_H
#define OV_GENERATORS_H

// Seeded map generators. Each takes a seed and a size and returns walls and
// floors; the same seed and settings give the same map on every machine (the
// choices come from ov::Random). The cells on the grid's edge are always
// walls, and every floor cell can be reached from every other by side steps.

#include <cstdint>

#include <orvane/grid/CellGrid.h>

namespace ov {

/// A cave grown by a cellular automaton: random walls, then rounds in which
/// each cell becomes a wall or a floor by the walls around it, then the
/// pockets of floor joined up.
struct CaveSettings {
  int wall_percent = 45;  ///< Chance of a wall in the first random fill.
  int rounds = 4;         ///< Smoothing rounds.
  /// A floor becomes a wall with at least birth walls among its 8 neighbours.
  int birth = 5;
  /// A wall stays one with at least survival walls among its 8 neighbours.
  int survival = 4;
  /// Pockets of at least this many floor cells are joined to the largest by
  /// tunnels; smaller ones are filled in.
  int least_pocket = 8;
};

/// Rooms and corridors by binary space partition: the grid is cut in two
/// again and again until the parts are small enough for a room, each part
/// gets a room, and the two halves of every cut are joined by an L-shaped
/// corridor between a room of each.
struct RoomSettings {
  int min_room = 4;   ///< Least width and height of a room's floor.
  int max_room = 10;  ///< Largest width and height of a room's floor.
};

/// A cave of width x height cells made from the seed: the same seed and settings give the
/// same cave on every machine. Walls all round the edge; every floor cell reaches every
/// other by side steps. A grid smaller than 3 x 3 is all walls.
CellGrid makeCave(std::uint64_t seed, int width, int height,
                  const CaveSettings &settings = CaveSettings());
/// Rooms and corridors on width x height cells made from the seed, the same on every
/// machine. Walls all round the edge; every floor cell reaches every other by side steps.
/// All walls when no room of min_room fits inside the edge.
CellGrid makeRooms(std::uint64_t seed, int width, int height,
                   const RoomSettings &settings = RoomSettings());

}  // namespace ov

#endif
