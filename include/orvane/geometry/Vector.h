#ifndef OV_VECTOR_H
#define OV_VECTOR_H

#include <string>

namespace ov {

/// A 2-D point or displacement in character cells; y grows downwards.
class Vector {
 public:
  /// The vector (init_x, init_y), in cells.
  Vector(float init_x, float init_y);
  /// The zero vector (0, 0).
  Vector();

  ///@{
  /// The horizontal part, in cells.
  float getX() const;
  void setX(float new_x);
  ///@}
  ///@{
  /// The vertical part, in cells (downwards is positive).
  float getY() const;
  void setY(float new_y);
  ///@}
  /// Sets both parts at once, in cells.
  void setXY(float new_x, float new_y);

  /// The length, sqrt(x² + y²), in cells.
  float getMagnitude() const;
  /// Scales the vector to length 1; a zero vector stays zero.
  void normalize();
  /// Multiplies both parts by s.
  void scale(float s);
  /// True when both parts are exactly 0.
  bool isZero() const;

  /// The sum, part by part.
  Vector operator+(const Vector &other) const;
  /// The difference, part by part.
  Vector operator-(const Vector &other) const;
  /// Adds other to this vector and returns this vector.
  Vector &operator+=(const Vector &other);
  /// Exact equality of both parts: no tolerance.
  bool operator==(const Vector &other) const;
  /// Not exactly equal.
  bool operator!=(const Vector &other) const;

  /// The vector as text, "(x,y)", for the log.
  std::string toString() const;

 private:
  float x;
  float y;
};

inline float Vector::getX() const { return x; }
inline float Vector::getY() const { return y; }
inline bool Vector::isZero() const { return x == 0 && y == 0; }

}  // namespace ov

#endif
