/*
 * A 2D float vector with setters, arithmetic and in-place normalize and scale. The default is
 * (0,0).
 */
#include <orvane/geometry/Vector.h>

#include <cmath>
#include <sstream>

namespace ov {

Vector::Vector(float init_x, float init_y) : x(init_x), y(init_y) {}

Vector::Vector() : x(0), y(0) {}

void Vector::setX(float new_x) { x = new_x; }
void Vector::setY(float new_y) { y = new_y; }

void Vector::setXY(float new_x, float new_y) {
  x = new_x;
  y = new_y;
}

// The Euclidean length: (3,4) gives sqrt(9+16) = 5.
float Vector::getMagnitude() const { return std::sqrt(x * x + y * y); }

// A zero vector is left as it is instead of being divided by zero. Any other vector ends up with
// length 1, so (3,4) becomes (0.6,0.8).
void Vector::normalize() {
  float length = getMagnitude();
  if (length > 0) {
    x /= length;
    y /= length;
  }
}

void Vector::scale(float s) {
  x *= s;
  y *= s;
}

Vector Vector::operator+(const Vector &other) const { return Vector(x + other.x, y + other.y); }

Vector Vector::operator-(const Vector &other) const { return Vector(x - other.x, y - other.y); }

Vector &Vector::operator+=(const Vector &other) {
  x += other.x;
  y += other.y;
  return *this;
}

// Exact float comparison, as Box::operator== uses.
bool Vector::operator==(const Vector &other) const { return x == other.x && y == other.y; }

bool Vector::operator!=(const Vector &other) const { return !(*this == other); }

std::string Vector::toString() const {
  std::ostringstream out;
  out << "(" << x << "," << y << ")";
  return out.str();
}

}  // namespace ov
