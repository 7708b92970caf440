#ifndef OV_LINE_H
#define OV_LINE_H

#include <string>

#include <orvane/geometry/Vector.h>

namespace ov {

/// A line segment between two points.
class Line {
 public:
  /// The segment from init_p1 to init_p2, in cells.
  Line(Vector init_p1, Vector init_p2);
  /// A segment of length 0 at (0, 0).
  Line();

  ///@{
  /// The first end, in cells.
  Vector getP1() const;
  void setP1(Vector new_p1);
  ///@}
  ///@{
  /// The second end, in cells.
  Vector getP2() const;
  void setP2(Vector new_p2);
  ///@}

  /// The segment as text, "[(x1,y1)(x2,y2)]", for the log.
  std::string toString() const;

 private:
  Vector p1;
  Vector p2;
};

}  // namespace ov

#endif
