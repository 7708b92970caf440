#ifndef OV_BOX_H
#define OV_BOX_H

#include <string>

#include <orvane/geometry/Vector.h>

namespace ov {

// An axis-aligned rectangle, closed on every edge: corner is its top-left.
class Box {
 public:
  Box(Vector init_corner, float init_horizontal, float init_vertical);
  Box();

  Vector getCorner() const;
  void setCorner(Vector new_corner);
  float getHorizontal() const;
  void setHorizontal(float new_horizontal);
  float getVertical() const;
  void setVertical(float new_vertical);

  bool operator==(const Box &other) const;
  bool operator!=(const Box &other) const;

  std::string toString() const;

 private:
  Vector corner;
  float horizontal;
  float vertical;
};

}  // namespace ov

#endif
