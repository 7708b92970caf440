#ifndef OV_VECTOR_H
#define OV_VECTOR_H

#include <string>

namespace ov {

// A 2-D point or displacement in character cells; y grows downwards.
class Vector {
 public:
  Vector(float init_x, float init_y);
  Vector();

  float getX() const;
  void setX(float new_x);
  float getY() const;
  void setY(float new_y);
  void setXY(float new_x, float new_y);

  float getMagnitude() const;
  void normalize();  // A zero vector stays zero.
  void scale(float s);
  bool isZero() const;

  Vector operator+(const Vector &other) const;
  Vector operator-(const Vector &other) const;
  Vector &operator+=(const Vector &other);
  bool operator==(const Vector &other) const;  // Exact: no tolerance.
  bool operator!=(const Vector &other) const;

  std::string toString() const;

 private:
  float x;
  float y;
};

}  // namespace ov

#endif
