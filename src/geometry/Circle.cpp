/*
 * A circle given by its centre and radius. The default is a zero radius at (0,0).
 */
#include <orvane/geometry/Circle.h>

#include <cstdio>

namespace ov {

Circle::Circle(Vector init_center, float init_radius) : center(init_center), radius(init_radius) {}

Circle::Circle() : radius(0) {}

Vector Circle::getCenter() const { return center; }
void Circle::setCenter(Vector new_center) { center = new_center; }
float Circle::getRadius() const { return radius; }
void Circle::setRadius(float new_radius) { radius = new_radius; }

// The radius is printed with %f, so a radius of 2 gives "(0,0) r: 2.000000".
std::string Circle::toString() const {
  char text[64];
  std::snprintf(text, sizeof(text), "%f", radius);
  return center.toString() + " r: " + text;
}

}  // namespace ov
