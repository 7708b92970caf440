#ifndef OV_CIRCLE_H
#define OV_CIRCLE_H

#include <string>

#include <orvane/geometry/Vector.h>

namespace ov {

/// A circle by its centre and radius, in cells.
class Circle {
 public:
  /// The circle around init_center with radius init_radius, in cells.
  Circle(Vector init_center, float init_radius);
  /// A circle of radius 0 at (0, 0).
  Circle();

  ///@{
  /// The centre, in cells.
  Vector getCenter() const;
  void setCenter(Vector new_center);
  ///@}
  ///@{
  /// The radius, in cells.
  float getRadius() const;
  void setRadius(float new_radius);
  ///@}

  /// The circle as text, "(x,y) r: R", for the log.
  std::string toString() const;

 private:
  Vector center;
  float radius;
};

}  // namespace ov

#endif
