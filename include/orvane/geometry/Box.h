#ifndef OV_BOX_H
#define OV_BOX_H

#include <string>

#include <orvane/geometry/Vector.h>

namespace ov {

/// An axis-aligned rectangle, closed on every edge: corner is its top-left.
class Box {
 public:
  /// A box with its top-left corner at init_corner, init_horizontal cells wide and
  /// init_vertical cells high.
  Box(Vector init_corner, float init_horizontal, float init_vertical);
  /// A box of size 0 at (0, 0).
  Box();

  ///@{
  /// The top-left corner, in cells.
  Vector getCorner() const;
  void setCorner(Vector new_corner);
  ///@}
  ///@{
  /// The width, in cells: the box reaches from corner.x to corner.x + horizontal.
  float getHorizontal() const;
  void setHorizontal(float new_horizontal);
  ///@}
  ///@{
  /// The height, in cells: the box reaches from corner.y to corner.y + vertical.
  float getVertical() const;
  void setVertical(float new_vertical);
  ///@}

  /// Exactly the same corner and size.
  bool operator==(const Box &other) const;
  /// Not exactly the same corner and size.
  bool operator!=(const Box &other) const;

  /// The box as text, "(x,y) h: H v: V", for the log.
  std::string toString() const;

 private:
  Vector corner;
  float horizontal;
  float vertical;
};

inline Vector Box::getCorner() const { return corner; }
inline float Box::getHorizontal() const { return horizontal; }
inline float Box::getVertical() const { return vertical; }

}  // namespace ov

#endif
