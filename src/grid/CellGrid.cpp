#include <orvane/grid/CellGrid.h>

#include <algorithm>
#include <cmath>

#include <orvane/grid/Cell.h>
#include <orvane/world/Object.h>
#include <orvane/world/ObjectList.h>
#include <orvane/world/WorldManager.h>
#include <orvane/world/utility.h>

namespace ov {

namespace {

// The cells [first, last] of a row of count cells whose squares
// [i - 0.5, i + 0.5) meet the span [low, high) (or the point low when the span
// is empty), in grid coordinates. False when none does.
bool coveredCells(double low, double high, int count, int &first, int &last) {
  if (!(low <= high))  // NaN, or a negative extent.
    return false;
  double lo = std::floor(low + 0.5);
  double hi = high > low ? std::ceil(high + 0.5) - 1.0 : lo;
  lo = std::max(lo, 0.0);
  hi = std::min(hi, (double)count - 1.0);
  if (lo > hi)
    return false;
  first = (int)lo;
  last = (int)hi;
  return true;
}

bool isHard(const Object *p_o) { return p_o->getSolidness() == HARD; }

}  // namespace

CellGrid::CellGrid() : width(0), height(0) {}

CellGrid::CellGrid(int new_width, int new_height)
    : width(std::max(new_width, 0)),
      height(std::max(new_height, 0)),
      walls((size_t)width * (size_t)height, 0) {}

int CellGrid::getWidth() const { return width; }

int CellGrid::getHeight() const { return height; }

bool CellGrid::isInside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

bool CellGrid::isWall(int x, int y) const {
  return !isInside(x, y) || walls[(size_t)y * width + x] != 0;
}

void CellGrid::setWall(int x, int y, bool wall) {
  if (isInside(x, y))
    walls[(size_t)y * width + x] = wall ? 1 : 0;
}

void CellGrid::fill(bool wall) { std::fill(walls.begin(), walls.end(), wall ? 1 : 0); }

int CellGrid::countFloors() const { return (int)std::count(walls.begin(), walls.end(), 0); }

int CellGrid::fillFromWorld(Vector origin, const CellPredicate &blocks) {
  fill(false);
  if (width == 0 || height == 0)
    return 0;
  Box area(Vector(origin.getX() - 0.5f, origin.getY() - 0.5f), (float)width, (float)height);
  ObjectList found = WorldManager::getInstance().objectsInBox(area);
  int blocking = 0;
  for (ObjectListIterator li(&found); !li.isDone(); li.next()) {
    const Object *p_o = li.currentObject();
    if (!(blocks ? blocks(p_o) : isHard(p_o)))
      continue;
    // The box's edges as the world's box tests take them (in floats), then
    // into grid coordinates.
    Box box = getWorldBox(p_o);
    float left = box.getCorner().getX(), top = box.getCorner().getY();
    float right = left + box.getHorizontal(), bottom = top + box.getVertical();
    int x0, x1, y0, y1;
    if (!coveredCells((double)left - origin.getX(), (double)right - origin.getX(), width, x0, x1) ||
        !coveredCells((double)top - origin.getY(), (double)bottom - origin.getY(), height, y0, y1))
      continue;
    for (int y = y0; y <= y1; y++)
      std::fill_n(walls.begin() + (size_t)y * width + x0, x1 - x0 + 1, 1);
    blocking++;
  }
  return blocking;
}

const unsigned char *CellGrid::data() const { return walls.data(); }

bool CellGrid::operator==(const CellGrid &other) const {
  return width == other.width && height == other.height && walls == other.walls;
}

bool CellGrid::operator!=(const CellGrid &other) const { return !(*this == other); }

// Positions name the cell that holds them.
bool CellGrid::isInside(Vector cell) const {
  Cell c = gridCell(cell);
  return isInside(c.x, c.y);
}
bool CellGrid::isWall(Vector cell) const {
  Cell c = gridCell(cell);
  return isWall(c.x, c.y);
}
void CellGrid::setWall(Vector cell, bool wall) {
  Cell c = gridCell(cell);
  setWall(c.x, c.y, wall);
}

}  // namespace ov
