/*
 * A line segment between two points. Both points default to (0,0).
 */
#include <orvane/geometry/Line.h>

namespace ov {

Line::Line(Vector init_p1, Vector init_p2) : p1(init_p1), p2(init_p2) {}

Line::Line() {}

Vector Line::getP1() const { return p1; }
void Line::setP1(Vector new_p1) { p1 = new_p1; }
Vector Line::getP2() const { return p2; }
void Line::setP2(Vector new_p2) { p2 = new_p2; }

// The points are joined with no separator, for example "[(0,0)(3,4)]".
std::string Line::toString() const { return "[" + p1.toString() + p2.toString() + "]"; }

}  // namespace ov
