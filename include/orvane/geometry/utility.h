#ifndef OV_GEOMETRY_UTILITY_H
#define OV_GEOMETRY_UTILITY_H

// Range, containment and intersection tests on boxes, lines and circles.
// Every range is closed: edges belong to their boxes.

#include <orvane/geometry/Box.h>
#include <orvane/geometry/Circle.h>
#include <orvane/geometry/Line.h>
#include <orvane/geometry/Vector.h>

namespace ov {

bool valueInRange(float value, float min, float max);
bool boxContainsPosition(Box box, Vector position);
bool boxContainsBox(Box outer, Box inner);
bool boxIntersectsBox(Box a, Box b);
bool lineIntersectsLine(Line line1, Line line2);
bool lineIntersectsBox(Line line, Box box);
bool circleIntersectsBox(Circle circle, Box box);  // Only the box's corners count.
float distance(Vector a, Vector b);

}  // namespace ov

#endif
