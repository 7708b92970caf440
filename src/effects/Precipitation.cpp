#include <orvane/effects/Precipitation.h>

#include <cmath>
#include <cstdlib>

#include <orvane/core/LogManager.h>
#include <orvane/events/EventOut.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/utility.h>
#include <orvane/world/WorldManager.h>

namespace ov {

namespace {

const float MAX_WOBBLE = 0.25f;  // Largest drift from the base velocity, relative to it.
const int REENTRY_DEPTH = 5;     // Re-entry lies up to this many cells beyond the edge.
const int START_JITTER = 10;     // Columns added at random to the starting column.

// rand() % n, drawing even when n is not positive (then 0), so the same
// seed gives the same sequence of draws whatever the sizes involved.
int randomBelow(int n) {
  int value = std::rand();
  return n > 0 ? value % n : 0;
}

int worldWidth() { return (int)WorldManager::getInstance().getBoundary().getHorizontal(); }
int worldHeight() { return (int)WorldManager::getInstance().getBoundary().getVertical(); }

// A random pixel within the cell: y first, then x. On an axis whose cell size
// is not known yet (no window size) the cell's own coordinate is kept, as the
// pixel conversions would turn it into 0.
Vector randomPointInCell(float cell_x, float cell_y) {
  Vector pixels = spacesToPixels(Vector(cell_x, cell_y));
  pixels.setY(pixels.getY() + (float)randomBelow((int)charHeight()));
  pixels.setX(pixels.getX() + (float)randomBelow((int)charWidth()));
  Vector spaces = pixelsToSpaces(pixels);
  if (charWidth() == 0)
    spaces.setX(cell_x);
  if (charHeight() == 0)
    spaces.setY(cell_y);
  return spaces;
}

// A hundredth-scale jitter: (rand() % 100) / 1000, in real arithmetic.
float jitter() { return (float)(std::rand() % 100) / 1000.0f; }

}  // namespace

Precipitation::Precipitation(float size, int new_direction, unsigned char opacity, unsigned char r,
                             unsigned char g, unsigned char b)
    : Particle(size, 0, opacity, r, g, b),
      direction((ParticleDirection)new_direction),
      wobble(false) {
  setType("Precipitation");
  int width = worldWidth();
  int y = randomBelow(worldHeight());
  int x = randomBelow(width);
  // The extra columns wrap round: a particle starting beyond the right edge
  // would never enter the world, and so never come back in.
  x += randomBelow(START_JITTER);
  if (width > 0)
    x %= width;
  setPosition(randomPointInCell((float)x, (float)y));
}

void Precipitation::setWobble(bool new_wobble) { wobble = new_wobble; }

int Precipitation::eventHandler(const Event *p_event) {
  if (p_event->getType() == STEP_EVENT) {
    if (wobble)
      wobbleVelocity();
    return 0;
  }
  if (p_event->getType() == OUT_EVENT)
    return reenter();
  return 0;
}

void Precipitation::wobbleVelocity() {
  Vector velocity = getVelocity();
  if (base_velocity.isZero())
    base_velocity = velocity;
  float base_speed = base_velocity.getMagnitude();

  float y = velocity.getY() + jitter();
  y -= jitter();
  float x = velocity.getX() + jitter();
  x -= jitter();

  // Too far from the base velocity, an axis keeps its old value. Without a
  // base speed to measure against, y is held and only x drifts.
  if (base_speed > 0 && std::fabs(x - base_velocity.getX()) / base_speed > MAX_WOBBLE)
    x = velocity.getX();
  if (base_speed <= 0 || std::fabs(y - base_velocity.getY()) / base_speed > MAX_WOBBLE)
    y = velocity.getY();
  setVelocity(Vector(x, y));
}

// Comes back in beyond the edge it travels away from, at a random place along it.
int Precipitation::reenter() {
  int width = worldWidth();
  int height = worldHeight();
  int x, y;
  switch (direction) {
    case UP:
      x = randomBelow(width);
      y = height + randomBelow(REENTRY_DEPTH);
      break;
    case DOWN:
      x = randomBelow(width);
      y = -randomBelow(REENTRY_DEPTH);
      break;
    case LEFT:
      x = width + randomBelow(REENTRY_DEPTH);
      y = randomBelow(height);
      break;
    case RIGHT:
      x = -randomBelow(REENTRY_DEPTH);
      y = randomBelow(height);
      break;
    default:
      LogManager::getInstance().writeLog(
          1, "Precipitation::eventHandler(): warning! Direction %d not supported.", (int)direction);
      return -1;
  }
  setPosition(randomPointInCell((float)x, (float)y));
  return 1;
}

}  // namespace ov
