#ifndef OV_CIRCLE_H
#define OV_CIRCLE_H

#include <string>

#include <orvane/geometry/Vector.h>

namespace ov {

class Circle {
 public:
  Circle(Vector init_center, float init_radius);
  Circle();

  Vector getCenter() const;
  void setCenter(Vector new_center);
  float getRadius() const;
  void setRadius(float new_radius);

  std::string toString() const;

 private:
  Vector center;
  float radius;
};

}  // namespace ov

#endif
