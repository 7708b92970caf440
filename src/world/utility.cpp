#include <orvane/world/utility.h>

#include <cmath>

#include <orvane/core/LogManager.h>
#include <orvane/geometry/utility.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>

namespace ov {

Box getWorldBox(const Object *p_o) { return getWorldBox(p_o, p_o->getPosition()); }

Box getWorldBox(const Object *p_o, Vector where) {
  Box box = p_o->getBox();
  box.setCorner(box.getCorner() + where);
  return box;
}

float distance(const Object *p_o1, const Object *p_o2) {
  if (!p_o1 || !p_o2)
    return -1;
  return distance(p_o1->getPosition(), p_o2->getPosition());
}

Vector getNormal(const Object *p_o, const Object *p_other) {
  Vector velocity = p_o->getVelocity();
  Vector collision_pos = p_o->getPosition();
  Box b2 = getWorldBox(p_other);

  // Halve our way towards the contact point: the furthest fraction of the
  // step at which the mover does not yet touch the obstacle.
  float scale = 0.5f;
  for (int i = 1; i <= 7; i++) {
    Vector step = velocity;
    step.scale(scale);
    Vector temp_pos = p_o->getPosition() + step;
    float adjust = std::pow(0.5f, i);
    if (boxIntersectsBox(getWorldBox(p_o, temp_pos), b2)) {
      scale -= adjust;
    } else {
      collision_pos = temp_pos;
      scale += adjust;
    }
  }

  Box b1 = getWorldBox(p_o, collision_pos);
  float h = b2.getHorizontal(), v = b2.getVertical();
  struct Neighbour {
    float dx, dy;  // Displacement of the neighbour box, in extents.
    Vector normal;
  };
  // Sides before corners: touching a side and a corner gives the side.
  const Neighbour neighbours[8] = {
      {0, -1, Vector(0, -1)}, {0, 1, Vector(0, 1)},     {-1, 0, Vector(-1, 0)},
      {1, 0, Vector(1, 0)},   {-1, -1, Vector(-1, -1)}, {1, -1, Vector(1, -1)},
      {-1, 1, Vector(-1, 1)}, {1, 1, Vector(1, 1)},
  };
  for (const Neighbour &n : neighbours) {
    Box side(b2.getCorner() + Vector(n.dx * h, n.dy * v), h, v);
    if (boxIntersectsBox(b1, side))
      return n.normal;
  }
  LogManager::getInstance().writeLog("getNormal(): collision not detected. Returning (0,0).");
  return Vector(0, 0);
}

namespace {

bool view_snapping = true;

bool wholeNumber(float value) { return value == std::floor(value); }

// The finest grid of 1/2, 1/4, ... 1/16 cell (or whole cells) whose steps are
// whole pixels across and down; 0 when none is (cells of a fractional size,
// or no window). A power of two, so that cell positions on it are exact floats.
float pixelGridStep() {
  float width = charWidth(), height = charHeight();
  if (!(width > 0 && height > 0))
    return 0;
  for (float step = 1.0f / 16; step <= 1; step *= 2)
    if (wholeNumber(step * width) && wholeNumber(step * height))
      return step;
  return 0;
}

float snapped(float value, float step) { return std::round(value / step) * step; }

}  // namespace

void setViewSnapping(bool snap) {
  view_snapping = snap;
  DisplayManager::getInstance().setViewCorner(drawnViewCorner());
}

bool getViewSnapping() { return view_snapping; }

Vector snapToPixels(Vector world_pos) {
  float step = view_snapping ? pixelGridStep() : 0;
  if (step == 0 || !std::isfinite(world_pos.getX()) || !std::isfinite(world_pos.getY()))
    return world_pos;
  return Vector(snapped(world_pos.getX(), step), snapped(world_pos.getY(), step));
}

Vector drawnViewCorner() { return snapToPixels(WorldManager::getInstance().getView().getCorner()); }

Vector worldToView(Vector world_pos) { return world_pos - drawnViewCorner(); }

Vector viewToWorld(Vector view_pos) { return view_pos + drawnViewCorner(); }

}  // namespace ov
