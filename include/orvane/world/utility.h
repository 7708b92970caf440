#ifndef OV_WORLD_UTILITY_H
#define OV_WORLD_UTILITY_H

// Where objects are: their boxes in the world, the distance between two, the
// side one meets another on, and the change between world and view cells.

#include <orvane/geometry/Box.h>
#include <orvane/geometry/Vector.h>

namespace ov {

class Object;

Box getWorldBox(const Object *p_o);
Box getWorldBox(const Object *p_o, Vector where);
float distance(const Object *p_o1, const Object *p_o2);  ///< -1 when either is missing.
Vector getNormal(const Object *p_o, const Object *p_other);

/// World and view coordinates, by the world manager's view.
Vector worldToView(Vector world_pos);
Vector viewToWorld(Vector view_pos);

}  // namespace ov

#endif
