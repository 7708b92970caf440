#ifndef OV_GEOMETRY_UTILITY_H
#define OV_GEOMETRY_UTILITY_H

// Range, containment and intersection tests on boxes, lines and circles.
// Every range is closed: edges belong to their boxes.

#include <orvane/geometry/Box.h>
#include <orvane/geometry/Circle.h>
#include <orvane/geometry/Line.h>
#include <orvane/geometry/Vector.h>

namespace ov {

/// True when min <= value <= max.
bool valueInRange(float value, float min, float max);
/// True when the position lies in the box or on its edge.
bool boxContainsPosition(Box box, Vector position);
/// True when both corners of inner lie in outer or on its edge.
bool boxContainsBox(Box outer, Box inner);
/// True when the boxes overlap or touch.
bool boxIntersectsBox(Box a, Box b);
/// True when the segments cross or touch; parallel segments never count.
bool lineIntersectsLine(Line line1, Line line2);
/// True when the segment crosses an edge of the box or lies wholly inside it.
bool lineIntersectsBox(Line line, Box box);
/// True when a corner of the box lies strictly inside the circle: only the corners count,
/// so a circle wholly inside a larger box does not meet it.
bool circleIntersectsBox(Circle circle, Box box);
/// The straight-line distance between two points, in cells.
float distance(Vector a, Vector b);

}  // namespace ov

#endif
