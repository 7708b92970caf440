#ifndef OV_WORLD_UTILITY_H
#define OV_WORLD_UTILITY_H

// Where objects are: their boxes in the world, the distance between two, the
// side one meets another on, and the change between world and view cells.

#include <orvane/geometry/Box.h>
#include <orvane/geometry/Vector.h>

namespace ov {

class Object;

/// The object's box placed at its position: in world cells.
Box getWorldBox(const Object *p_o);
/// The object's box as if the object stood at where (cells).
Box getWorldBox(const Object *p_o, Vector where);
/// The distance between the objects' positions, in cells; -1 when either is null.
float distance(const Object *p_o1, const Object *p_o2);
/// The side of p_other that the moving p_o meets: a unit normal such as (0, -1) for its
/// top or (1, 1) for a corner, found by halving p_o's step toward the contact. (0, 0),
/// logged, when the objects do not meet within the step.
Vector getNormal(const Object *p_o, const Object *p_other);
/// A world position (cells) as view cells, from the top-left cell of the world manager's
/// view.
Vector worldToView(Vector world_pos);
/// A position in view cells as world cells: the inverse of worldToView().
Vector viewToWorld(Vector view_pos);

}  // namespace ov

#endif
