/*
 * Geometry tests for boxes, lines and circles, plus point distance. They are built on the
 * inclusive range test and boxContainsPosition.
 */
#include <orvane/geometry/utility.h>

#include <cmath>

namespace ov {

// Both ends count. With min > max nothing is in range.
bool valueInRange(float value, float min, float max) { return min <= value && value <= max; }

// Edges count as inside. A negative size gives an empty range, so such a box never contains a
// point.
bool boxContainsPosition(Box box, Vector position) {
  Vector c = box.getCorner();
  return valueInRange(position.getX(), c.getX(), c.getX() + box.getHorizontal()) &&
         valueInRange(position.getY(), c.getY(), c.getY() + box.getVertical());
}

// Only the inner box's corner and its far corner are tested, which is enough when both boxes have
// non-negative sizes.
bool boxContainsBox(Box outer, Box inner) {
  Vector far_corner = inner.getCorner() + Vector(inner.getHorizontal(), inner.getVertical());
  return boxContainsPosition(outer, inner.getCorner()) && boxContainsPosition(outer, far_corner);
}

// The spans overlap when either start lies within the other's span. Boxes that only touch at an
// edge still count.
bool boxIntersectsBox(Box a, Box b) {
  float ax = a.getCorner().getX(), ay = a.getCorner().getY();
  float bx = b.getCorner().getX(), by = b.getCorner().getY();
  bool x_overlap =
      valueInRange(ax, bx, bx + b.getHorizontal()) || valueInRange(bx, ax, ax + a.getHorizontal());
  bool y_overlap =
      valueInRange(ay, by, by + b.getVertical()) || valueInRange(by, ay, ay + a.getVertical());
  return x_overlap && y_overlap;
}

// r is the crossing's fraction along line1 and s along line2. For (0,0)-(2,2) against (0,2)-(2,0),
// the denominator is -8 and r = s = -4/-8 = 0.5, so the lines cross at the midpoint of each.
bool lineIntersectsLine(Line line1, Line line2) {
  Vector a = line1.getP1(), b = line1.getP2();
  Vector c = line2.getP1(), d = line2.getP2();
  float denominator =
      (b.getX() - a.getX()) * (d.getY() - c.getY()) - (d.getX() - c.getX()) * (b.getY() - a.getY());
  if (denominator == 0)  // Parallel or collinear: never counted as crossing.
    return false;
  float r = ((a.getY() - c.getY()) * (d.getX() - c.getX()) -
             (a.getX() - c.getX()) * (d.getY() - c.getY())) /
            denominator;
  float s = ((a.getY() - c.getY()) * (b.getX() - a.getX()) -
             (a.getX() - c.getX()) * (b.getY() - a.getY())) /
            denominator;
  return valueInRange(r, 0, 1) && valueInRange(s, 0, 1);
}

// The line meets the box if it crosses any edge, or if both endpoints lie inside, as with a line
// wholly within the box.
bool lineIntersectsBox(Line line, Box box) {
  float x = box.getCorner().getX(), y = box.getCorner().getY();
  float h = box.getHorizontal(), v = box.getVertical();
  Line edges[4] = {
      Line(Vector(x, y), Vector(x + h, y)),          // top
      Line(Vector(x + h, y), Vector(x + h, y + v)),  // right
      Line(Vector(x, y + v), Vector(x + h, y + v)),  // bottom
      Line(Vector(x, y), Vector(x, y + v)),          // left
  };
  for (const Line &edge : edges)
    if (lineIntersectsLine(line, edge))
      return true;
  return boxContainsPosition(box, line.getP1()) && boxContainsPosition(box, line.getP2());
}

// True only when some corner of the box lies strictly closer to the centre than the radius. A
// corner exactly at the radius does not count.
bool circleIntersectsBox(Circle circle, Box box) {
  float x = box.getCorner().getX(), y = box.getCorner().getY();
  float h = box.getHorizontal(), v = box.getVertical();
  Vector corners[4] = {Vector(x, y), Vector(x + h, y), Vector(x, y + v), Vector(x + h, y + v)};
  for (const Vector &corner : corners)
    if (distance(corner, circle.getCenter()) < circle.getRadius())
      return true;
  return false;
}

// For example, (0,0) and (3,4) are 5 apart.
float distance(Vector a, Vector b) {
  float dx = std::fabs(a.getX() - b.getX());
  float dy = std::fabs(a.getY() - b.getY());
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace ov
