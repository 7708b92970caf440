// Cavern: a cave made from a seed, explored by the player '@' with a field of
// view, and hunted by monsters 'g' that walk down a Dijkstra map toward the
// player.
//
// Run it from the build's bin directory (it needs ov-font.ttf there). The
// arrow keys or W, A, S and D step, Q quits. Cells in view are drawn bright,
// cells seen before dimmed, and the rest stay dark; a monster shows only while
// the player sees it. With ORVANE_SCREENSHOT set to a file name the player
// walks a little way by itself, one picture of the window is saved there and
// the program ends (see scripts/screenshot-example cavern).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/grid/DijkstraMap.h>
#include <orvane/grid/FieldOfView.h>
#include <orvane/grid/Random.h>
#include <orvane/grid/generators.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "window_picture.h"

namespace {

const std::uint64_t SEED = 1979;
const int SIGHT = 12;  // Field of view radius, in cells.
const int MONSTERS = 5;
const int MONSTER_PACE = 4;       // Steps of the game between two monster moves.
const int SCREENSHOT_WALK = 100;  // Steps the player walks by itself,
const int SCREENSHOT_STEP = 240;  // and the step of the picture.

int cellOf(float coordinate) { return (int)(coordinate + 0.5f); }

// The cave, what the player sees and remembers, and the map that leads the
// monsters to the player. It draws the cave under everything else.
class Cavern : public ov::Object {
 public:
  Cavern(int width, int height)
      : cave(ov::makeCave(SEED, width, height)),
        fov(cave),
        toward_player(cave),
        remembered((size_t)width * height, 0) {
    setType("Cavern");
    setSolidness(ov::SPECTRAL);
    setAltitude(0);
  }

  const ov::CellGrid &getCave() const { return cave; }
  bool sees(int x, int y) const { return fov.isVisible(x, y); }
  ov::Vector stepToPlayer(ov::Vector from) const {
    return toward_player.stepToward(cellOf(from.getX()), cellOf(from.getY()));
  }

  // Sight and the monsters' map follow the player.
  void playerAt(int x, int y) {
    fov.compute(x, y, SIGHT);
    for (int cy = 0; cy < cave.getHeight(); cy++)
      for (int cx = 0; cx < cave.getWidth(); cx++)
        if (fov.isVisible(cx, cy))
          remembered[(size_t)cy * cave.getWidth() + cx] = 1;
    toward_player.compute({ov::Vector((float)x, (float)y)}, 1.41f);
  }

  // A random floor cell at least far away from (x, y) on foot, or the
  // farthest of many tries.
  ov::Vector farFloor(ov::Random &random, int x, int y, float far) const {
    ov::DijkstraMap from(cave);
    from.compute({ov::Vector((float)x, (float)y)}, 1.41f);
    ov::Vector best((float)x, (float)y);
    float best_distance = 0;
    for (int tries = 0; tries < 10000 && best_distance < far; tries++) {
      int cx = random.below(cave.getWidth()), cy = random.below(cave.getHeight());
      if (from.getDistance(cx, cy) > best_distance) {
        best_distance = from.getDistance(cx, cy);
        best = ov::Vector((float)cx, (float)cy);
      }
    }
    return best;
  }

  int draw() override {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    for (int y = 0; y < cave.getHeight(); y++)
      for (int x = 0; x < cave.getWidth(); x++) {
        bool wall = cave.isWall(x, y);
        ov::Vector at((float)x, (float)y);
        if (fov.isVisible(x, y))
          wall ? display.drawChar(at, '#', 210, 170, 100)
               : display.drawChar(at, '.', 220, 220, 200);
        else if (remembered[(size_t)y * cave.getWidth() + x])
          wall ? display.drawChar(at, '#', 80, 70, 60) : display.drawChar(at, '.', 60, 60, 75);
      }
    return 0;
  }

 private:
  ov::CellGrid cave;
  ov::FieldOfView fov;
  ov::DijkstraMap toward_player;
  std::vector<char> remembered;
};

class Player : public ov::Object {
 public:
  Player(Cavern &new_cavern, ov::Vector start) : cavern(new_cavern) {
    setType("Player");
    setSolidness(ov::SPECTRAL);
    setAltitude(2);
    registerInterest(ov::KEYBOARD_EVENT);
    moveTo(start);
  }

  int getBites() const { return bites; }
  void bite() { bites++; }

  // One cell across or down, unless a wall is in the way.
  void step(int dx, int dy) {
    int x = cellOf(getPosition().getX()) + dx, y = cellOf(getPosition().getY()) + dy;
    if (!cavern.getCave().isWall(x, y))
      moveTo(ov::Vector((float)x, (float)y));
  }

  int eventHandler(const ov::Event *p_e) override {
    auto p_key = dynamic_cast<const ov::EventKeyboard *>(p_e);
    if (!p_key || p_key->getKeyboardAction() != ov::KEY_PRESSED)
      return 0;
    switch (p_key->getKey()) {
      case ov::Keyboard::LEFTARROW:
      case ov::Keyboard::A: step(-1, 0); break;
      case ov::Keyboard::RIGHTARROW:
      case ov::Keyboard::D: step(1, 0); break;
      case ov::Keyboard::UPARROW:
      case ov::Keyboard::W: step(0, -1); break;
      case ov::Keyboard::DOWNARROW:
      case ov::Keyboard::S: step(0, 1); break;
      case ov::Keyboard::Q: ov::GameManager::getInstance().setGameOver(); break;
      default: return 0;
    }
    return 1;
  }

  int draw() override {
    return ov::DisplayManager::getInstance().drawChar(getPosition(), '@', ov::YELLOW);
  }

 private:
  void moveTo(ov::Vector where) {
    setPosition(where);
    cavern.playerAt(cellOf(where.getX()), cellOf(where.getY()));
  }

  Cavern &cavern;
  int bites = 0;
};

class Monster : public ov::Object {
 public:
  Monster(Cavern &new_cavern, Player &new_player, ov::Vector start, int delay)
      : cavern(new_cavern), player(new_player), wait(delay) {
    setType("Monster");
    setSolidness(ov::SPECTRAL);
    setAltitude(1);
    setPosition(start);
    registerInterest(ov::STEP_EVENT);
  }

  // Every few steps, one cell down the map toward the player; a monster next
  // to the player bites instead, and monsters do not share a cell.
  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() != ov::STEP_EVENT || --wait > 0)
      return 0;
    wait = MONSTER_PACE;
    ov::Vector next = cavern.stepToPlayer(getPosition());
    if (next == player.getPosition())
      player.bite();
    else if (ov::WorldManager::getInstance().objectsAtPosition(next).getCount() == 0)
      setPosition(next);
    return 1;
  }

  int draw() override {
    if (!cavern.sees(cellOf(getPosition().getX()), cellOf(getPosition().getY())))
      return 0;
    return ov::DisplayManager::getInstance().drawChar(getPosition(), 'g', ov::RED);
  }

 private:
  Cavern &cavern;
  Player &player;
  int wait;
};

// The status line, drawn last; in screenshot mode it also walks the player
// toward a far cell and saves the picture.
class Status : public ov::Object {
 public:
  Status(Player &new_player, std::string screenshot, const ov::DijkstraMap *p_walk)
      : player(new_player), screenshot_file(screenshot), p_walk_map(p_walk) {
    setSolidness(ov::SPECTRAL);
    setAltitude(ov::MAX_ALTITUDE);
    registerInterest(ov::STEP_EVENT);
  }

  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() != ov::STEP_EVENT)
      return 0;
    steps++;
    if (p_walk_map && steps <= SCREENSHOT_WALK) {
      ov::Vector at = player.getPosition();
      ov::Vector next = p_walk_map->stepToward(cellOf(at.getX()), cellOf(at.getY()));
      player.step(cellOf(next.getX()) - cellOf(at.getX()), cellOf(next.getY()) - cellOf(at.getY()));
    }
    return 1;
  }

  int draw() override {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    std::string line =
        "Cavern, seed " + std::to_string(SEED) +
        "   arrows or WASD: walk   Q: quit   bites: " + std::to_string(player.getBites());
    display.drawString(ov::Vector(1, (float)display.getVerticalChars() - 1), line, ov::JUSTIFY_LEFT,
                       ov::WHITE);
    if (!screenshot_file.empty() && steps >= SCREENSHOT_STEP)
      savePictureAndEnd(screenshot_file, "cavern");
    return 0;
  }

 private:
  Player &player;
  std::string screenshot_file;
  const ov::DijkstraMap *p_walk_map;
  int steps = 0;
};

}  // namespace

int main() {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr, "cavern: the engine did not start; see orvane.log\n");
    game.shutDown();
    return 1;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  auto *p_cavern = new Cavern(display.getHorizontalChars(), display.getVerticalChars() - 1);
  const ov::CellGrid &cave = p_cavern->getCave();

  // The player starts on the first floor cell from the middle of the left.
  ov::Vector start;
  for (int x = 0; x < cave.getWidth() && start.isZero(); x++)
    for (int y = 0; y < cave.getHeight() && start.isZero(); y++)
      if (!cave.isWall(x, (y + cave.getHeight() / 2) % cave.getHeight()))
        start = ov::Vector((float)x, (float)((y + cave.getHeight() / 2) % cave.getHeight()));
  auto *p_player = new Player(*p_cavern, start);

  ov::Random random(SEED);
  for (int i = 0; i < MONSTERS; i++)
    new Monster(*p_cavern, *p_player,
                p_cavern->farFloor(random, (int)start.getX(), (int)start.getY(), 25.0f), 1 + i);

  const char *screenshot = std::getenv("ORVANE_SCREENSHOT");
  ov::DijkstraMap walk(cave);  // In screenshot mode, the way to a far cell.
  if (screenshot)
    walk.compute({p_cavern->farFloor(random, (int)start.getX(), (int)start.getY(), 60.0f)}, 0.0f);
  new Status(*p_player, screenshot ? screenshot : "", screenshot ? &walk : nullptr);
  game.run();
  game.shutDown();
  return 0;
}
