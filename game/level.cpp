#include "level.h"

#include <orvane/core/text.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>
#include "Player.h"
#include "Spike.h"
#include "Victory.h"
#include "Wall.h"

namespace {

const char *const SPIKE_UP = "spr_spike1";     // On a floor.
const char *const SPIKE_DOWN = "spr_spike2";   // Under a ceiling.
const char *const SPIKE_LEFT = "spr_spike3";   // On a wall's left face.
const char *const SPIKE_RIGHT = "spr_spike4";  // On a wall's right face.

// Level coordinates are worked out in double precision and stored in the
// world's single precision.
ov::Vector at(double x, double y) {
  return ov::Vector(static_cast<float>(x), static_cast<float>(y));
}

void wall(double x, double y) {
  Wall *p_wall = new Wall;
  p_wall->setPosition(at(x, y));
}

void spike(const char *sprite, double x, double y) { new Spike(sprite, at(x, y)); }

// Calls piece(i) for i from first to last inclusive, counting down when last
// is below first: the order decides the order of the world's lists.
template <typename Piece>
void run(int first, int last, Piece piece) {
  int step = last < first ? -1 : 1;
  for (int i = first;; i += step) {
    piece(i);
    if (i == last)
      break;
  }
}

// Rows of pieces sit 4.5 cells apart, columns 2 cells apart.
double column(int i) { return 4.5 * i; }
double row(int i) { return 2 * i + 2; }

void buildStartRoom() {
  run(0, 10, [](int i) { wall(0, 2 * i); });
  run(0, 29, [](int i) { wall(column(i), 22); });
  run(12, 24, [](int i) { spike(SPIKE_DOWN, column(i), 23); });
  spike(SPIKE_DOWN, 40.5, 23);
  spike(SPIKE_DOWN, 27, 23);
  run(0, 29, [](int i) { wall(130.5, 2 * i + 22); });
}

void buildUpperRightAndPit() {
  run(30, 36, [](int i) {
    spike(SPIKE_UP, column(i), 49);
    wall(column(i), 50);
  });
  run(0, 46, [](int i) { wall(column(i), 1); });
  run(45, 39, [](int i) {
    spike(SPIKE_UP, column(i), 49);
    wall(column(i), 50);
  });
  run(37, 38, [](int i) {
    spike(SPIKE_UP, column(i), 65);
    wall(column(i), 66);
  });
  run(0, 46, [](int i) { wall(207, row(i)); });
  run(45, 16, [](int i) { wall(column(i), 94); });
  run(45, 16, [](int i) { wall(72, row(i)); });
}

void buildUnderFloorAndShaft() {
  run(16, 6, [](int i) { wall(column(i), 34); });
  run(6, 10, [](int i) { spike(SPIKE_UP, column(i), 32.75); });
  run(17, 29, [](int i) { wall(27, row(i)); });
  run(11, 29, [](int i) { wall(0, row(i)); });
  run(30, 399, [](int i) { wall(0, row(i)); });
  run(30, 399, [](int i) { wall(27, row(i)); });
  run(400, 989, [](int i) { wall(27, row(i)); });
  run(700, 989, [](int i) { spike(SPIKE_LEFT, 25, row(i)); });
  run(400, 999, [](int i) { wall(0, row(i)); });
  run(700, 999, [](int i) { spike(SPIKE_RIGHT, 2, row(i)); });
}

void buildShaftBottom() {
  run(0, 32, [](int i) { wall(column(i), 2002); });
  wall(45, 1998);
  wall(58.5, 1996.5);
  run(17, 21, [](int i) { wall(column(i), 1986); });
  run(17, 21, [](int i) { spike(SPIKE_DOWN, column(i), 1987); });
  wall(103.5, 1984);
  spike(SPIKE_DOWN, 103.5, 1985);
  spike(SPIKE_UP, 103.5, 1982.8);
  run(25, 31, [](int i) { wall(column(i), 1982); });
  run(30, 31, [](int i) { spike(SPIKE_UP, column(i), 1980.8); });
  run(25, 29, [](int i) { spike(SPIKE_DOWN, column(i), 1983); });
  run(1, 23, [](int i) { wall(column(i) + 27, 1976); });
  run(17, 29, [](int i) { spike(SPIKE_DOWN, column(i), 1977); });
}

void buildSecondShaft() {
  run(986, 966, [](int i) { wall(130.5, row(i)); });
  run(999, 971, [](int i) { wall(144, row(i)); });
  wall(139.5, 1958);
  spike(SPIKE_DOWN, 139.5, 1959);
  wall(135, 1946);
  spike(SPIKE_DOWN, 135, 1947);
  run(29, 46, [](int i) { wall(column(i), 1932); });
  run(30, 31, [](int i) { spike(SPIKE_DOWN, column(i), 1933); });
  spike(SPIKE_DOWN, 153, 1933);
  run(33, 37, [](int i) { wall(column(i), 1944); });
  run(972, 1190, [](int i) { wall(166.5, row(i)); });
}

void buildLedgesAndGoalRoom() {
  run(38, 39, [](int i) { wall(column(i), 2002); });
  run(38, 39, [](int i) { spike(SPIKE_UP, column(i), 2000.7); });
  wall(189, 2002);
  spike(SPIKE_UP, 189, 2000.7);
  run(45, 44, [](int i) { wall(column(i), 2002); });
  run(45, 44, [](int i) { spike(SPIKE_UP, column(i), 2000.7); });
  run(38, 39, [](int i) { wall(column(i), 2202); });
  run(38, 39, [](int i) { spike(SPIKE_UP, column(i), 2200.7); });
  wall(184.5, 2202);
  spike(SPIKE_UP, 184.5, 2200.7);
  run(45, 44, [](int i) { wall(column(i), 2202); });
  run(45, 44, [](int i) { spike(SPIKE_UP, column(i), 2200.7); });
  run(966, 1199, [](int i) { wall(207, row(i)); });
  run(46, 23, [](int i) { wall(column(i), 2402); });
  run(45, 41, [](int i) { spike(SPIKE_UP, column(i), 2400.7); });
  run(36, 23, [](int i) { wall(column(i), 2382); });
  run(1200, 1191, [](int i) { wall(103.5, row(i)); });
}

// Top left, far enough in that the frame's left bar stays in the window
// (the usual top-left spot, a sixth of the view in, puts it one column out).
void addChargeDisplay() {
  ov::ViewObject *p_charge = new ov::ViewObject;
  p_charge->setViewString(CHARGE_TAG);
  p_charge->setValue(MAX_ANTI_GRAVITY_CHARGE);
  p_charge->setColor(ov::GREEN);
  // The framed text is " <tag> <value> ", centred on x, with a bar either side.
  int widest = (int)(CHARGE_TAG.size() + ov::toString(MAX_ANTI_GRAVITY_CHARGE).size()) + 3;
  p_charge->setPosition(ov::Vector((float)(widest / 2 + 1), 1));
}

// Framed at the top right, row `row`, wide enough for `digits` digits: a
// longer value widens the frame to the left.
void addCounter(const std::string &tag, int digits, float row) {
  ov::ViewObject *p_counter = new ov::ViewObject;
  p_counter->setViewString(tag);
  p_counter->setValue(0);
  p_counter->setColor(ov::GREEN);
  int widest = (int)tag.size() + digits + 3;
  // The text starts widest / 2 left of x and its right bar stands just after
  // it; that bar goes in the last column.
  int last_column = 79;
  p_counter->setPosition(ov::Vector((float)(last_column - widest + widest / 2), row));
}

}  // namespace

int loadResources() {
  static const char *const sprites[][2] = {
      {"sprites/player.txt", "spr_player"},   {"sprites/wall.txt", "spr_wall"},
      {"sprites/spike1.txt", "spr_spike1"},   {"sprites/spike2.txt", "spr_spike2"},
      {"sprites/spike3.txt", "spr_spike3"},   {"sprites/spike4.txt", "spr_spike4"},
      {"sprites/victory.txt", "spr_victory"}, {"sprites/end.txt", "spr_end"},
  };
  ov::ResourceManager &resources = ov::ResourceManager::getInstance();
  int result = 0;
  for (const auto &sprite : sprites)
    result = resources.loadSprite(sprite[0], sprite[1]);
  return result;
}

void sizeWorld() {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.setBoundary(ov::Box(ov::Vector(0, 0), 208, 5000));
  world.setView(ov::Box(ov::Vector(0, 0), 80, 50));
}

ov::Vector victoryPosition() { return ov::Vector(112.5, 2395); }

ov::Vector endBannerPosition() { return ov::Vector(135, 2393); }

void populateWorld() {
  new Player;
  buildStartRoom();
  buildUpperRightAndPit();
  buildUnderFloorAndShaft();
  buildShaftBottom();
  buildSecondShaft();
  buildLedgesAndGoalRoom();
  Victory *p_victory = new Victory;
  p_victory->setPosition(victoryPosition());
  addChargeDisplay();
  addCounter(TIME_TAG, 4, 1);
  addCounter(DEATHS_TAG, 4, 4);
}
