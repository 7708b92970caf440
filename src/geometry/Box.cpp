/*
 * An axis-aligned box: a corner plus horizontal and vertical sizes. The defaults are (0,0) with
 * size 0 by 0.
 */
#include <orvane/geometry/Box.h>

#include <sstream>

namespace ov {

Box::Box(Vector init_corner, float init_horizontal, float init_vertical)
    : corner(init_corner), horizontal(init_horizontal), vertical(init_vertical) {}

Box::Box() : horizontal(0), vertical(0) {}

void Box::setCorner(Vector new_corner) { corner = new_corner; }
void Box::setHorizontal(float new_horizontal) { horizontal = new_horizontal; }
void Box::setVertical(float new_vertical) { vertical = new_vertical; }

// Floats are compared exactly, so boxes that differ by rounding are unequal.
bool Box::operator==(const Box &other) const {
  return corner == other.corner && horizontal == other.horizontal && vertical == other.vertical;
}

bool Box::operator!=(const Box &other) const { return !(*this == other); }

// For example, corner (1,2) with sizes 3 and 4 gives "(1,2) h: 3 v: 4".
std::string Box::toString() const {
  std::ostringstream out;
  out << corner.toString() << " h: " << horizontal << " v: " << vertical;
  return out.str();
}

}  // namespace ov
