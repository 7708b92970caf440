#include <orvane/grid/Cell.h>

#include <climits>
#include <cmath>

#include <orvane/world/Object.h>

namespace ov {

namespace {

// Rounded in double precision, so that no float position lands in the wrong cell.
int toCoordinate(float position, float origin) {
  double cell = std::floor((double)position - (double)origin + 0.5);
  return cell > -1e9 && cell < 1e9 ? (int)cell : INT_MIN;
}

}  // namespace

Cell gridCell(Vector position, Vector origin) {
  return Cell(toCoordinate(position.getX(), origin.getX()),
              toCoordinate(position.getY(), origin.getY()));
}

Cell gridCell(const Object &object, Vector origin) {
  return gridCell(object.getPosition(), origin);
}

}  // namespace ov
