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
/// A world position (cells) as view cells, from the view's drawn corner
/// (drawnViewCorner(): the world manager's view corner, on the pixel grid).
Vector worldToView(Vector world_pos);
/// A position in view cells as world cells: the inverse of worldToView().
Vector viewToWorld(Vector view_pos);
/// The nearest position (world cells) at which a cell is drawn at whole pixels: on the
/// finest grid of 1, 1/2, ... 1/16 cell whose steps are whole pixels both ways. Unchanged
/// when view snapping is off, when no such grid exists (cells of a fractional pixel size,
/// or no window yet) and for a position that is not finite.
Vector snapToPixels(Vector world_pos);
/// The corner (world cells) from which the view is drawn: the world manager's view corner
/// snapped to the pixel grid (snapToPixels()), so that everything on that grid, such as
/// cells at whole or half cells, lands on whole pixels and a frame can be kept and reused.
/// Less than a pixel from the view's corner; the same as it with snapping off.
Vector drawnViewCorner();
/// Turns the snapping of drawn positions on (the default) or off: off, the view is drawn
/// from its exact corner, at fractions of a pixel, as it was before snapping existed.
void setViewSnapping(bool snap);
/// Whether drawn positions are snapped to the pixel grid.
bool getViewSnapping();

}  // namespace ov

#endif
