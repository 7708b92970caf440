// Cavern: a turn-based descent through caves made from seeds. The player '@'
// sees with a field of view; monsters 'g' walk down a Dijkstra map toward the
// player, one step for each of the player's turns; '>' leads deeper, into a
// new cave made from the next seed.
//
// Run it from the build's bin directory (it needs ov-font.ttf there). The
// arrow keys, the keypad or the number row walk (7, 9, 1 and 3 diagonally, as
// do Home, Page Up, End and Page Down); 5 or Space waits a turn; walking into
// a monster strikes it. '>' on the stairs goes down, '?' shows the keys, Q or
// Escape quits. Hold a key to keep walking: key repeat is on.
//
// Nothing moves between the player's turns: the loop still runs at its fixed
// rate, but the world only acts when the player does (see docs/turns.md). With
// ORVANE_SCREENSHOT set to a file name the player walks to the stairs by
// itself, striking what stands in the way, the keys are shown, one picture of
// the window is saved there and the program ends (see scripts/screenshot-example cavern).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventStep.h>
#include <orvane/events/EventText.h>
#include <orvane/geometry/utility.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/grid/Cell.h>
#include <orvane/grid/DijkstraMap.h>
#include <orvane/grid/FieldOfView.h>
#include <orvane/grid/Random.h>
#include <orvane/grid/generators.h>
#include <orvane/input/InputManager.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/ObjectList.h>
#include <orvane/world/WorldManager.h>
#include "window_picture.h"

namespace {

const std::uint64_t SEED = 1979;
const int SIGHT = 12;              // Field of view radius, in cells.
const float HUNT_RANGE = 20;       // Monsters farther than this on foot do not stir.
const float SCREENSHOT_NEAR = 3;   // The player walks by itself this near the stairs,
const int SCREENSHOT_TURNS = 400;  // or for this many turns at most.

// The world's turn: sent to every monster after each turn of the player.
const std::string TURN_EVENT = "cavern-turn";

const ov::Rgb WALL_SEEN{210, 170, 100}, FLOOR_SEEN{220, 220, 200};
const ov::Rgb WALL_REMEMBERED{80, 70, 60}, FLOOR_REMEMBERED{60, 60, 75};

// The cave of the current depth, what the player sees and remembers of it,
// the stairs down, and the map that leads the monsters to the player. It draws
// the cave under everything else.
class Cavern : public ov::Object {
 public:
  Cavern(int new_width, int new_height) : width(new_width), height(new_height) {
    setType("Cavern");
    setSolidness(ov::SPECTRAL);
    setAltitude(0);
    dig(1);
  }

  // A new cave for the depth, from its own seed: the same depth is always the same cave.
  void dig(int new_depth) {
    depth = new_depth;
    cave = ov::makeCave(SEED + (std::uint64_t)depth, width, height);
    fov.setCells(cave);
    toward_player.setCells(cave);
    remembered.assign((size_t)width * height, 0);
    ov::Random random(SEED + (std::uint64_t)depth);
    start = firstFloorFromTheLeft();
    stairs = farFloor(random, start, 1000.0f);
    monster_starts.clear();
    for (int i = 0; i < 3 + depth; i++)
      monster_starts.push_back(farFloor(random, start, 20.0f));
  }

  int getDepth() const { return depth; }
  ov::Vector getStart() const { return start; }
  ov::Vector getStairs() const { return stairs; }
  const std::vector<ov::Vector> &getMonsterStarts() const { return monster_starts; }
  bool isWall(ov::Vector cell) const { return cave.isWall(cell); }
  bool sees(ov::Vector cell) const { return fov.isVisible(cell); }
  ov::Vector stepToPlayer(ov::Vector from) const { return toward_player.stepToward(from); }
  float walkToPlayer(ov::Vector from) const { return toward_player.getDistance(from); }
  const ov::CellGrid &getCave() const { return cave; }
  // What the player's torch gives a cell in sight: a warm glow that fades with distance.
  ov::Rgb torchlight(ov::Vector cell) const {
    float light = 1.0f - ov::distance(cell, eye) / (float)(SIGHT + 1);
    light = light < 0 ? 0 : light;
    return ov::Rgb{(unsigned char)(12 + 78 * light), (unsigned char)(10 + 52 * light),
                   (unsigned char)(8 + 22 * light)};
  }

  // Sight and the monsters' map follow the player.
  void playerAt(ov::Vector where) {
    eye = where;
    fov.compute(where, SIGHT);
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        if (fov.isVisible(x, y))
          remembered[(size_t)y * width + x] = 1;
    toward_player.compute({where}, 1.41f);
  }

  int draw() override {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
        bool wall = cave.isWall(x, y);
        ov::Vector at((float)x, (float)y);
        if (fov.isVisible(x, y))
          display.drawChar(at, wall ? U'#' : U'.', wall ? WALL_SEEN : FLOOR_SEEN, torchlight(at));
        else if (remembered[(size_t)y * width + x])
          display.drawChar(at, wall ? U'#' : U'.', wall ? WALL_REMEMBERED : FLOOR_REMEMBERED);
      }
    if (remembered[(size_t)ov::gridCell(stairs).y * width + ov::gridCell(stairs).x])
      display.drawChar(stairs, U'>', ov::rgb::CYAN,
                       sees(stairs) ? torchlight(stairs) : display.getBackgroundColor());
    return 0;
  }

 private:
  ov::Vector firstFloorFromTheLeft() const {
    for (int x = 0; x < width; x++)
      for (int i = 0; i < height; i++) {
        int y = (i + height / 2) % height;
        if (!cave.isWall(x, y))
          return ov::Vector((float)x, (float)y);
      }
    return ov::Vector(1, 1);
  }

  // A random floor cell at least far away from the cell on foot, or the
  // farthest of many tries.
  ov::Vector farFloor(ov::Random &random, ov::Vector from_cell, float far) const {
    ov::DijkstraMap from(cave);
    from.compute({from_cell}, 1.41f);
    ov::Vector best = from_cell;
    float best_distance = 0;
    for (int tries = 0; tries < 10000 && best_distance < far; tries++) {
      int x = random.below(width), y = random.below(height);
      if (from.getDistance(x, y) > best_distance) {
        best_distance = from.getDistance(x, y);
        best = ov::Vector((float)x, (float)y);
      }
    }
    return best;
  }

  int width, height;
  int depth = 0;
  ov::CellGrid cave;
  ov::FieldOfView fov{0, 0};
  ov::DijkstraMap toward_player{0, 0};
  std::vector<char> remembered;
  ov::Vector start, stairs, eye;
  std::vector<ov::Vector> monster_starts;
};

class Player;

class Monster : public ov::Object {
 public:
  Monster(Cavern &new_cavern, Player &new_player, ov::Vector start);
  int eventHandler(const ov::Event *p_e) override;
  int draw() override;

 private:
  Cavern &cavern;
  Player &player;
};

// The monster standing on a cell, if any still lives there.
Monster *monsterAt(ov::Vector cell) {
  ov::ObjectList here = ov::WorldManager::getInstance().objectsAtPosition(cell);
  for (ov::ObjectListIterator li(&here); !li.isDone(); li.next())
    if (li.currentObject()->getType() == "Monster" && !li.currentObject()->isMarkedForDelete())
      return static_cast<Monster *>(li.currentObject());
  return nullptr;
}

// Which way a key walks: the arrows, the keypad, the number row, and the
// keys above the arrows for the diagonals. (0, 0) waits a turn.
bool walkDirection(ov::Keyboard::Key key, int &dx, int &dy) {
  using namespace ov::Keyboard;
  struct Way {
    Key keys[4];
    int dx, dy;
  };
  static const Way ways[] = {
      {{LEFTARROW, NUMPAD4, NUM4, UNDEFINED_KEY}, -1, 0},
      {{RIGHTARROW, NUMPAD6, NUM6, UNDEFINED_KEY}, 1, 0},
      {{UPARROW, NUMPAD8, NUM8, UNDEFINED_KEY}, 0, -1},
      {{DOWNARROW, NUMPAD2, NUM2, UNDEFINED_KEY}, 0, 1},
      {{HOME, NUMPAD7, NUM7, UNDEFINED_KEY}, -1, -1},
      {{PAGEUP, NUMPAD9, NUM9, UNDEFINED_KEY}, 1, -1},
      {{END, NUMPAD1, NUM1, UNDEFINED_KEY}, -1, 1},
      {{PAGEDOWN, NUMPAD3, NUM3, UNDEFINED_KEY}, 1, 1},
      {{NUMPAD5, NUM5, SPACE, UNDEFINED_KEY}, 0, 0},
  };
  for (const Way &way : ways)
    for (Key way_key : way.keys)
      if (way_key != UNDEFINED_KEY && way_key == key) {
        dx = way.dx;
        dy = way.dy;
        return true;
      }
  return false;
}

class Player : public ov::Object {
 public:
  explicit Player(Cavern &new_cavern) : cavern(new_cavern) {
    setType("Player");
    setSolidness(ov::SPECTRAL);
    setAltitude(2);
    registerInterest(ov::KEYBOARD_EVENT);
    registerInterest(ov::TEXT_EVENT);
    enterCave();
  }

  int getBites() const { return bites; }
  int getSlain() const { return slain; }
  int getTurns() const { return turns; }
  bool showsHelp() const { return help; }
  void setHelp(bool show) { help = show; }
  const std::string &getMessage() const { return message; }
  void bite() {
    bites++;
    message = "A monster bites you.";
  }

  // One turn: a step, a strike at the monster in the way, or a wait (0, 0).
  // Then the monsters take theirs.
  void act(int dx, int dy) {
    message.clear();
    ov::Vector to = getPosition() + ov::Vector((float)dx, (float)dy);
    if (Monster *p_monster = (dx || dy) ? monsterAt(to) : nullptr) {
      // Gone at the end of this step; until then it still gets the world's
      // turn below, and declines it (Monster::eventHandler).
      ov::WorldManager::getInstance().markForDelete(p_monster);
      slain++;
      message = "You strike it down.";
    } else if (cavern.isWall(to)) {
      return;  // Walking into rock takes no turn.
    } else {
      setPosition(to);
    }
    turns++;
    cavern.playerAt(getPosition());
    ov::Event turn;
    turn.setType(TURN_EVENT);
    ov::WorldManager::getInstance().onEvent(&turn);
  }

  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() == ov::TEXT_EVENT)
      return typed(static_cast<const ov::EventText *>(p_e)->getCodePoint());
    if (p_e->getType() != ov::KEYBOARD_EVENT)
      return 0;
    auto *p_key = static_cast<const ov::EventKeyboard *>(p_e);
    // A press, or the system's repeat of it while the key is held: one turn each.
    if (p_key->getKeyboardAction() != ov::KEY_PRESSED)
      return 0;
    int dx = 0, dy = 0;
    if (walkDirection(p_key->getKey(), dx, dy)) {
      act(dx, dy);
      return 1;
    }
    if (p_key->getKey() == ov::Keyboard::Q || p_key->getKey() == ov::Keyboard::ESCAPE) {
      ov::GameManager::getInstance().setGameOver();
      return 1;
    }
    return 0;
  }

  int draw() override {
    return ov::DisplayManager::getInstance().drawChar(getPosition(), U'@', ov::rgb::YELLOW,
                                                      cavern.torchlight(getPosition()));
  }

 private:
  // '>' and '?' are characters, typed with Shift on one layout and without on
  // another: they come as text, not as keys.
  int typed(char32_t character) {
    if (character == U'?') {
      help = !help;
      return 1;
    }
    if (character != U'>')
      return 0;
    if (ov::gridCell(*this) != ov::gridCell(cavern.getStairs())) {
      message = "No way down here.";
      return 1;
    }
    // The old level's monsters go at the end of this step; the new ones come now.
    ov::WorldManager &world = ov::WorldManager::getInstance();
    world.markForDelete(world.objectsOfType("Monster"));
    cavern.dig(cavern.getDepth() + 1);
    enterCave();
    message = "You climb down, deeper.";
    return 1;
  }

  void enterCave() {
    setPosition(cavern.getStart());
    cavern.playerAt(getPosition());
    for (ov::Vector where : cavern.getMonsterStarts())
      new Monster(cavern, *this, where);
  }

  Cavern &cavern;
  int bites = 0;
  int slain = 0;
  int turns = 0;
  bool help = false;
  std::string message;
};

Monster::Monster(Cavern &new_cavern, Player &new_player, ov::Vector start)
    : cavern(new_cavern), player(new_player) {
  setType("Monster");
  setSolidness(ov::SPECTRAL);
  setAltitude(1);
  setPosition(start);
  registerInterest(TURN_EVENT);
}

// Its turn: next to the player it bites, else it steps down the map toward
// the player when the player is near enough on foot. A monster struck this
// turn still receives the event and does nothing: it is marked for deletion.
int Monster::eventHandler(const ov::Event *p_e) {
  if (p_e->getType() != TURN_EVENT || isMarkedForDelete())
    return 0;
  if (cavern.walkToPlayer(getPosition()) > HUNT_RANGE)
    return 1;
  ov::Vector next = cavern.stepToPlayer(getPosition());
  if (ov::gridCell(next) == ov::gridCell(player))
    player.bite();
  else if (!monsterAt(next))
    setPosition(next);
  return 1;
}

int Monster::draw() {
  if (!cavern.sees(getPosition()))
    return 0;
  return ov::DisplayManager::getInstance().drawChar(getPosition(), U'g', ov::rgb::RED,
                                                    cavern.torchlight(getPosition()));
}

const char *const HELP[] = {
    "Cavern: the keys",
    "",
    "arrows, keypad, 1-9   walk; 7 9 1 3 diagonally",
    "Home PgUp End PgDn    walk diagonally",
    "5 or Space            wait a turn",
    "into a monster        strike it",
    ">                     go down the stairs",
    "?                     show or hide these keys",
    "Q or Escape           quit",
    "",
    "Hold a key to keep walking.",
};

// The status line and the help box, drawn last. In screenshot mode it also
// walks the player toward the stairs, shows the help and saves the picture.
class Status : public ov::Object {
 public:
  Status(Player &new_player, Cavern &new_cavern, std::string screenshot)
      : player(new_player), cavern(new_cavern), screenshot_file(screenshot) {
    setSolidness(ov::SPECTRAL);
    setAltitude(ov::MAX_ALTITUDE);
    if (!screenshot_file.empty())
      registerInterest(ov::STEP_EVENT);
  }

  // Screenshot mode: a turn every step, down the way to the stairs; there,
  // the keys are shown and the picture is taken two steps later.
  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() != ov::STEP_EVENT)
      return 0;
    steps++;
    ov::DijkstraMap to_stairs(cavern.getCave());
    to_stairs.compute({cavern.getStairs()}, 1.41f);
    bool arrived = to_stairs.getDistance(player.getPosition()) <= SCREENSHOT_NEAR ||
                   player.getTurns() >= SCREENSHOT_TURNS;
    if (!arrived) {
      ov::Cell from = ov::gridCell(player);
      ov::Cell to = ov::gridCell(to_stairs.stepToward(player.getPosition()));
      player.act(to.x - from.x, to.y - from.y);
    } else if (picture_step < 0) {
      player.setHelp(true);
      picture_step = steps + 2;
    }
    return 1;
  }

  int draw() override {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    float bottom = (float)display.getVerticalChars() - 1;
    std::string line = "Depth " + std::to_string(cavern.getDepth()) + "  turn " +
                       std::to_string(player.getTurns()) + "  slain " +
                       std::to_string(player.getSlain()) + "  bites " +
                       std::to_string(player.getBites()) + "  ?: keys  " + player.getMessage();
    display.drawString(ov::Vector(1, bottom), line, ov::JUSTIFY_LEFT, ov::WHITE);
    if (player.showsHelp())
      drawHelp(display);
    if (!screenshot_file.empty() && picture_step >= 0 && steps >= picture_step)
      savePictureAndEnd(screenshot_file, "cavern");
    return 0;
  }

 private:
  // A framed box in the top left corner, on a dark ground of its own.
  void drawHelp(ov::DisplayManager &display) {
    const ov::Rgb ink{230, 230, 230}, ground{20, 24, 48}, frame{120, 140, 220};
    const int lines = (int)(sizeof HELP / sizeof HELP[0]), inner = 50;
    const float left = 2, top = 1;
    for (int y = 0; y < lines + 2; y++)
      for (int x = 0; x < inner + 2; x++) {
        bool edge_x = x == 0 || x == inner + 1, edge_y = y == 0 || y == lines + 1;
        char32_t c = U' ';
        if (edge_x && edge_y)
          c = y == 0 ? (x == 0 ? U'╭' : U'╮') : (x == 0 ? U'╰' : U'╯');
        else if (edge_x)
          c = U'│';
        else if (edge_y)
          c = U'─';
        display.drawChar(ov::Vector(left + x, top + y), c, frame, ground);
      }
    for (int i = 0; i < lines; i++)
      display.drawString(ov::Vector(left + 2, top + 1 + i), HELP[i], ov::JUSTIFY_LEFT, ink, ground);
  }

  Player &player;
  Cavern &cavern;
  std::string screenshot_file;
  int steps = 0;
  int picture_step = -1;
};

}  // namespace

int main() {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr, "cavern: the engine did not start; see orvane.log\n");
    game.shutDown();
    return 1;
  }
  // A held key walks on, a turn at each of the system's repeats.
  ov::InputManager::getInstance().setKeyRepeat(true);
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  auto *p_cavern = new Cavern(display.getHorizontalChars(), display.getVerticalChars() - 1);
  auto *p_player = new Player(*p_cavern);
  const char *screenshot = std::getenv("ORVANE_SCREENSHOT");
  new Status(*p_player, *p_cavern, screenshot ? screenshot : "");
  game.run();
  game.shutDown();
  return 0;
}
