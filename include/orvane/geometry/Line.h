#ifndef OV_LINE_H
#define OV_LINE_H

#include <string>

#include <orvane/geometry/Vector.h>

namespace ov {

// A line segment between two points.
class Line {
 public:
  Line(Vector init_p1, Vector init_p2);
  Line();

  Vector getP1() const;
  void setP1(Vector new_p1);
  Vector getP2() const;
  void setP2(Vector new_p2);

  std::string toString() const;

 private:
  Vector p1;
  Vector p2;
};

}  // namespace ov

#endif
