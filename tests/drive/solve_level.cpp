// Finds a way through Gravity Flip's level with the game's own code, and
// records it as a replay file:
//
//   solve_level [OUT]   searches, then records the run it found to OUT
//                       (default gravity_flip_win.rec)
//
// It runs from the directory holding the sprites, as the game does, without a
// window. The search plays the real level: the real Player, walls, spikes and
// flag in a headless engine, with key events handed to the input manager's
// objects and one step event per step, on a clock that moves exactly one frame
// (33 ms) per step. To try a move and take it back it keeps the player's state
// (Player::getState) and the view, the only things a step changes before the
// flag is reached; nothing of the physics is copied here.
//
// Every input it chooses is held for at least HOLD_STEPS steps, and W and
// SPACE are let go for as long before they are pressed again, so a person
// could press the same keys.
//
// The recording is made by a second run of this program: a fresh engine with
// ORVANE_RECORD set, the game loop itself, and the chosen keys handed in at
// the first clock reading of each step, as drive_game does. What the file
// holds is what the game did.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <unordered_set>
#include <vector>

#include <orvane/orvane.h>
#include "Player.h"
#include "level.h"
#include "platform/platform.h"

namespace {

const int FRAME_MS = 33;
const int HOLD_STEPS = 3;      // 100 ms: no input lasts less.
const int AFTER_VICTORY = 90;  // Steps kept after the flag, to see the end banner.
const int MAX_STEPS = 6000;    // A run longer than this is not worth finding.
const std::size_t MAX_STATES = 4000000;
const std::int64_t START_US = 1000000;

// The keys held during a step.
struct Keys {
  int walk = 0;  // -1 A, 0 none, +1 D.
  bool jump = false;
  bool flip = false;

  bool operator==(const Keys &other) const {
    return walk == other.walk && jump == other.jump && flip == other.flip;
  }
};

// One letter per step in the plan handed to the recording run.
char encode(Keys keys) { return (char)('a' + (keys.walk + 1) * 4 + keys.jump * 2 + keys.flip); }

Keys decode(char letter) {
  int value = letter - 'a';
  Keys keys;
  keys.walk = value / 4 - 1;
  keys.jump = (value & 2) != 0;
  keys.flip = (value & 1) != 0;
  return keys;
}

std::string describe(Keys keys) {
  std::string text = keys.walk < 0 ? "A" : keys.walk > 0 ? "D" : "";
  if (keys.jump)
    text += text.empty() ? "W" : "+W";
  if (keys.flip)
    text += text.empty() ? "SPACE" : "+SPACE";
  return text.empty() ? "-" : text;
}

// The key events a keyboard gives when the held keys change from before to
// now: presses and releases first, then one held-down event per held key in
// the order the input manager samples them (SPACE, then the letters).
void deliverKeys(Keys before, Keys now) {
  struct Held {
    ov::Keyboard::Key key;
    bool before, now;
  };
  const Held keys[] = {{ov::Keyboard::SPACE, before.flip, now.flip},
                       {ov::Keyboard::A, before.walk < 0, now.walk < 0},
                       {ov::Keyboard::D, before.walk > 0, now.walk > 0},
                       {ov::Keyboard::W, before.jump, now.jump}};
  ov::InputManager &input = ov::InputManager::getInstance();
  auto deliver = [&input](ov::Keyboard::Key key, ov::EventKeyboardAction action) {
    ov::EventKeyboard keyboard;
    keyboard.setKey(key);
    keyboard.setKeyboardAction(action);
    input.deliver(&keyboard);  // Recorded too, when recording.
  };
  for (const Held &held : keys)
    if (held.before != held.now)
      deliver(held.key, held.now ? ov::KEY_PRESSED : ov::KEY_RELEASED);
  for (const Held &held : keys)
    if (held.now)
      deliver(held.key, ov::KEY_DOWN);
}

// A clock that moves one frame per step and only when told, with sleeps that
// return at once. In the recording run it also plays the plan: at the first
// clock reading of each loop iteration (the loop's own, right after the
// recorder has begun the step) it moves the time on and hands in that step's
// keys.
class SteppedTime : public ov::platform::TimeSource {
 public:
  std::int64_t nowMicroseconds() override {
    if (p_plan)
      playPlan();
    return START_US + tick * FRAME_MS * 1000;
  }
  void sleepMilliseconds(int) override {}

  void setTick(std::int64_t step_tick) { tick = step_tick; }

  // The recording run: keys per step, one letter each.
  const std::string *p_plan = nullptr;
  int victory_step = -1;

 private:
  void playPlan() {
    ov::GameManager &game = ov::GameManager::getInstance();
    int step = game.getStepCount();
    // The loop clears game over once its own clock is made, just before the
    // first step: readings before that belong to no step.
    if (game.getGameOver() || step == last_step)
      return;
    last_step = step;
    noteVictory(step);
    tick = step + 1;
    Keys before = step > 0 ? decode((*p_plan)[(std::size_t)step - 1]) : Keys();
    deliverKeys(before, decode((*p_plan)[(std::size_t)step]));
    if (step + 1 >= (int)p_plan->size())
      game.setGameOver(true);  // This is the plan's last step.
  }

  void noteVictory(int step) {
    auto *p_player = dynamic_cast<Player *>(ov::WorldManager::getInstance().getViewFollowing());
    if (victory_step < 0 && p_player && p_player->getVictoryReached())
      victory_step = step - 1;
  }

  std::int64_t tick = 0;
  int last_step = -1;
};

SteppedTime stepped_time;

// Starts the engine without a window, at the game's frame time and view size,
// and builds the level as the game does.
Player *startLevel() {
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  if (!std::getenv("ORVANE_LOG"))
    setenv("ORVANE_LOG", "solve_level.log", 1);
  ov::Config::getInstance().loadConfig(
      "headless:true,frame_time:33,window_horizontal_chars:80,window_vertical_chars:50,"
      "random_seed:1,");
  ov::platform::setTimeSource(&stepped_time);
  if (ov::GameManager::getInstance().startUp() != 0) {
    std::fprintf(stderr, "solve_level: the engine did not start; see the log\n");
    return nullptr;
  }
  if (loadResources() != 0) {
    std::fprintf(stderr,
                 "solve_level: the sprites did not load; run it from the game's directory\n");
    return nullptr;
  }
  sizeWorld();
  populateWorld();
  return dynamic_cast<Player *>(ov::WorldManager::getInstance().getViewFollowing());
}

// How far, in cells, the player's centre is from the flag through free space:
// a grid of half cells where the player's box meets no wall and no spike,
// searched breadth first from the places where it meets the flag. Only a guide
// for the search; the steps themselves decide where the player can go.
class DistanceField {
 public:
  explicit DistanceField(const ov::Box &player_box) {
    ov::Box boundary = ov::WorldManager::getInstance().getBoundary();
    width = (int)(boundary.getHorizontal() * 2) + 1;
    height = 2450 * 2;  // The level ends above y 2410.
    distance.assign((std::size_t)width * height, UNREACHED);
    std::vector<char> blocked((std::size_t)width * height, 0);
    std::vector<int> frontier;
    ov::ObjectList all = ov::WorldManager::getInstance().getAllObjects();
    for (ov::ObjectListIterator li(&all); !li.isDone(); li.next()) {
      std::string type = li.currentObject()->getType();
      bool flag = type == "victory";
      if (!flag && type != "wall" && type != "spike")
        continue;
      ov::Box box = ov::getWorldBox(li.currentObject());
      // The centres at which the player's box meets this box (boxes are closed).
      int x0 = (int)std::ceil(2 * (box.getCorner().getX() - player_box.getCorner().getX() -
                                   player_box.getHorizontal()));
      int x1 = (int)std::floor(
          2 * (box.getCorner().getX() + box.getHorizontal() - player_box.getCorner().getX()));
      int y0 = (int)std::ceil(
          2 * (box.getCorner().getY() - player_box.getCorner().getY() - player_box.getVertical()));
      int y1 = (int)std::floor(
          2 * (box.getCorner().getY() + box.getVertical() - player_box.getCorner().getY()));
      for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); y++)
        for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); x++) {
          std::size_t i = (std::size_t)y * width + x;
          if (flag) {
            distance[i] = 0;
            frontier.push_back((int)i);
          } else {
            blocked[i] = 1;
          }
        }
    }
    spread(frontier, blocked);
  }

  // The distance at the nearest grid points around the centre.
  double at(ov::Vector where) const {
    int gx = (int)std::floor(where.getX() * 2), gy = (int)std::floor(where.getY() * 2);
    int best = UNREACHED;
    for (int dy = 0; dy <= 1; dy++)
      for (int dx = 0; dx <= 1; dx++) {
        int x = gx + dx, y = gy + dy;
        if (x >= 0 && x < width && y >= 0 && y < height)
          best = std::min(best, distance[(std::size_t)y * width + x]);
      }
    return best / 2.0;
  }

  static constexpr int UNREACHED = 1 << 28;

 private:
  void spread(std::vector<int> frontier, const std::vector<char> &blocked) {
    for (std::size_t next = 0; next < frontier.size(); next++) {
      int i = frontier[next];
      int x = i % width, y = i / width;
      const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; k++) {
        int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || nx >= width || ny < 0 || ny >= height)
          continue;
        std::size_t n = (std::size_t)ny * width + nx;
        if (blocked[n] || distance[n] != UNREACHED)
          continue;
        distance[n] = distance[(std::size_t)i] + 1;
        frontier.push_back((int)n);
      }
    }
  }

  int width = 0, height = 0;
  std::vector<int> distance;
};

// One loop iteration's work for the player: its keys, then the step event,
// then the world's update.
void playStep(Keys before, Keys now, int step) {
  stepped_time.setTick(step + 1);
  deliverKeys(before, now);
  ov::EventStep event(step);
  ov::GameManager::getInstance().onEvent(&event);
  ov::WorldManager::getInstance().update();
}

// A place the search has reached: the player as it was after `step` steps,
// the view, the keys held in its last step, and how it got there.
struct Node {
  Player::State player;
  ov::Box view;
  Keys held;
  int step;
  int parent;
  double penalty;  // What the path so far costs in presses that must land on their step.
};

class Search {
 public:
  // Searches from `from` (the player and view as they are there) with at most
  // `budget` expansions; `spawn` is where a spike sends the player.
  Search(Player *p_searching, const DistanceField &distances, ov::Vector spawn_place,
         std::size_t budget = MAX_STATES)
      : p_player(p_searching), field(distances), spawn(spawn_place), max_expanded(budget) {}

  // The keys of every step from the start to the flag (those before the start
  // node's step are left empty); empty if none found.
  std::vector<Keys> run(const Node &start) {
    nodes.push_back(start);
    open.push(Entry{score(nodes[0]), 0});
    while (!open.empty() && nodes.size() < MAX_STATES && expanded < max_expanded) {
      int index = open.top().node;
      open.pop();
      expanded++;
      if (expand(index))
        return plan(start.step);
      if (verbose && expanded % 20000 == 0)
        progress(index);
    }
    return std::vector<Keys>();
  }

  std::size_t statesExplored() const { return expanded; }
  std::size_t statesSeen() const { return nodes.size(); }
  int victoryStep() const { return victory_step; }
  bool verbose = true;
  bool forgiving = false;  // Weigh presses by how late they may come (unforgiving()).
  // Another way to succeed: the node has found its way back onto a known
  // winning path (the caller checks that the path then wins).
  std::function<bool(const Node &)> rejoins;

 private:
  struct Entry {
    double score;
    int node;
    bool operator<(const Entry &other) const { return score > other.score; }  // Least first.
  };

  static ov::WorldManager &world() { return ov::WorldManager::getInstance(); }

  double score(const Node &node) const {
    return field.at(node.player.position) + STEP_WEIGHT * node.step + node.penalty;
  }

  // Tries every input from the node for HOLD_STEPS steps. True when one of
  // them reaches the flag.
  bool expand(int index) {
    for (Keys keys : choices(nodes[(std::size_t)index])) {
      const Node from = nodes[(std::size_t)index];
      if (holdFrom(from, keys, 0)) {
        found = Node{p_player->getState(), world().getView(), keys, from.step + HOLD_STEPS, index,
                     from.penalty};
        return true;
      }
      if (p_player->getPosition() == spawn)
        continue;  // A spike sent it back.
      Node child{p_player->getState(), world().getView(), keys, from.step + HOLD_STEPS, index,
                 from.penalty};
      if (rejoins && rejoins(child)) {
        found = child;
        return true;
      }
      if (forgiving)
        child.penalty += unforgiving(from, keys);  // Plays from `from` again: after the copy.
      add(child);
    }
    return false;
  }

  // Plays `keys` for HOLD_STEPS steps from the node, after `late` more steps of
  // the node's own keys. True when the flag is reached; stops at a spike.
  bool holdFrom(const Node &from, Keys keys, int late) {
    restore(from);
    Keys before = from.held;
    for (int s = 0; s < late + HOLD_STEPS; s++) {
      Keys now = s < late ? from.held : keys;
      playStep(before, now, from.step + s);
      before = now;
      if (p_player->getVictoryReached()) {
        victory_step = from.step + s;
        return true;
      }
      if (p_player->getPosition() == spawn)
        return false;
    }
    return false;
  }

  // A press that a person could easily make a step or two late is worth more
  // than one that must land on its step: each late try that ends on a spike,
  // or meets different ground, costs. Only inputs that change the keys count.
  double unforgiving(const Node &from, Keys keys) {
    if (keys == from.held)
      return 0;
    double cost = 0;
    for (int late = 1; late <= FORGIVING_STEPS; late++) {
      if (holdFrom(from, keys, late))
        continue;
      if (p_player->getPosition() == spawn)
        cost += LATE_PENALTY;
    }
    return cost;
  }

  // The inputs worth trying: walk left, right or not, with W pressed (only
  // when standing, or it does nothing) or SPACE pressed. A key pressed in the
  // last input is let go in this one, so it is up for as long as it was down.
  std::vector<Keys> choices(const Node &node) const {
    std::vector<Keys> keys;
    for (int walk = -1; walk <= 1; walk++)
      for (int jump = 0; jump <= 1; jump++)
        for (int flip = 0; flip <= 1; flip++) {
          if ((jump && (node.held.jump || !node.player.on_ground)) || (flip && node.held.flip))
            continue;
          Keys k;
          k.walk = walk;
          k.jump = jump != 0;
          k.flip = flip != 0;
          keys.push_back(k);
        }
    return keys;
  }

  void restore(const Node &node) {
    p_player->setState(node.player);
    world().setView(node.view);
  }

  void add(const Node &node) {
    if (node.step > MAX_STEPS || !seen.insert(key(node)).second)
      return;
    nodes.push_back(node);
    open.push(Entry{score(node), (int)nodes.size() - 1});
  }

  // States closer than this are taken as the same place.
  static std::uint64_t key(const Node &node) {
    const Player::State &p = node.player;
    std::uint64_t k = (std::uint64_t)std::llround(p.position.getX() * 4) & 0x3ff;
    k = k << 14 | ((std::uint64_t)std::llround(p.position.getY() * 4) & 0x3fff);
    k = k << 10 | ((std::uint64_t)(std::llround(p.vertical_velocity * 50) + 512) & 0x3ff);
    k = k << 1 | (std::uint64_t)!p.gravity_flipped;
    k = k << 5 | (std::uint64_t)(p.anti_gravity_charge / 10);
    k = k << 1 | (std::uint64_t)p.on_ground;
    k = k << 2 | (std::uint64_t)(node.held.jump * 2 + node.held.flip);
    return k;
  }

  // The keys of every step, and where the player was before each input.
  std::vector<Keys> plan(int first) {
    std::vector<Keys> steps((std::size_t)found.step);
    places.assign((std::size_t)found.step, ov::Vector());
    Node node = found;
    int to = found.step;
    while (node.parent >= 0 && to > first) {
      const Node &from = nodes[(std::size_t)node.parent];
      for (int s = from.step; s < to; s++) {
        steps[(std::size_t)s] = node.held;
        places[(std::size_t)s] = from.player.position;
      }
      to = from.step;
      node = from;
    }
    return steps;
  }

 public:
  // Where the player was when the input of a step began.
  std::vector<ov::Vector> places;

 private:
  void progress(int index) const {
    const Node &node = nodes[(std::size_t)index];
    std::printf("solve_level: %zu states explored; at (%.1f, %.1f), %.0f cells from the flag\n",
                expanded, node.player.position.getX(), node.player.position.getY(),
                field.at(node.player.position));
    std::fflush(stdout);
  }

  // A press is tried this many steps late; each late try that ends on a
  // spike costs as many cells of distance as LATE_PENALTY.
  static constexpr int FORGIVING_STEPS = 3;
  static constexpr double LATE_PENALTY = 4.0;

  // Each step spent counts for this many cells of distance: enough to prefer
  // shorter runs, little enough that the search heads for the flag.
  static constexpr double STEP_WEIGHT = 0.1;

  Player *p_player;
  const DistanceField &field;
  ov::Vector spawn;
  std::size_t max_expanded;
  std::vector<Node> nodes;
  std::priority_queue<Entry> open;
  std::unordered_set<std::uint64_t> seen;
  std::size_t expanded = 0;
  Node found{};
  int victory_step = -1;
};

// Plays a plan step by step as the search does, keeping the player and the
// view before every step, so that a press can be moved and the rest tried.
class Playback {
 public:
  Playback(Player *p_playing, ov::Vector spawn_place) : p_player(p_playing), spawn(spawn_place) {}

  // Plays the whole plan from the start state; true when it reaches the flag.
  bool record(const Node &start, const std::vector<Keys> &plan) {
    before.clear();
    restore(start.player, start.view);
    Keys held = start.held;
    for (std::size_t s = 0; s < plan.size(); s++) {
      before.push_back(Node{p_player->getState(), world().getView(), held, (int)s, -1, 0});
      playStep(held, plan[s], (int)s);
      held = plan[s];
      if (p_player->getVictoryReached())
        return true;
    }
    return false;
  }

  // The player, view and held keys before step s of the recorded plan.
  const Node &at(int s) const { return before[(std::size_t)s]; }
  int length() const { return (int)before.size(); }

  enum Outcome { DIED, FLAG, ENDED };

  // Plays plan[from ...] starting from `start` (whose held keys come first)
  // until the flag, a spike or the plan's end; steps are numbered from
  // start.step. The player is left where it ended.
  Outcome play(const Node &start, const std::vector<Keys> &plan, std::size_t from) {
    restore(start.player, start.view);
    Keys held = start.held;
    int step = start.step;
    for (std::size_t s = from; s < plan.size(); s++, step++) {
      playStep(held, plan[s], step);
      held = plan[s];
      if (p_player->getVictoryReached())
        return FLAG;
      if (p_player->getPosition() == spawn)
        return DIED;
    }
    return ENDED;
  }

  Node here(Keys held, int step) const {
    return Node{p_player->getState(), world().getView(), held, step, -1, 0};
  }

 private:
  static ov::WorldManager &world() { return ov::WorldManager::getInstance(); }

  void restore(const Player::State &player, const ov::Box &view) {
    p_player->setState(player);
    world().setView(view);
  }

  Player *p_player;
  ov::Vector spawn;
  std::vector<Node> before;
};

// One press on a path: a key going down (W, SPACE) or the walk changing.
struct Press {
  int step;
  int channel;  // 0 walk, 1 W, 2 SPACE.
  int from_value, to_value;
  int window = 1, early = 0, late = 0;
  bool early_capped = false, late_capped = false;  // Could move further than measured.
};

int channelValue(Keys keys, int channel) {
  return channel == 0 ? keys.walk : channel == 1 ? keys.jump : keys.flip;
}

void setChannel(Keys &keys, int channel, int value) {
  if (channel == 0)
    keys.walk = value;
  else if (channel == 1)
    keys.jump = value != 0;
  else
    keys.flip = value != 0;
}

std::string describePress(const Press &press) {
  if (press.channel == 1)
    return "W";
  if (press.channel == 2)
    return "SPACE";
  auto name = [](int walk) { return walk < 0 ? "A" : "D"; };
  if (press.from_value == 0)
    return std::string(name(press.to_value)) + " down";
  if (press.to_value == 0)
    return std::string(name(press.from_value)) + " up";
  return std::string(name(press.from_value)) + " up, " + name(press.to_value) + " down";
}

std::vector<Press> pressesOf(const std::vector<Keys> &plan) {
  std::vector<Press> presses;
  for (std::size_t s = 0; s < plan.size(); s++)
    for (int channel = 0; channel < 3; channel++) {
      int was = s > 0 ? channelValue(plan[s - 1], channel) : 0;
      int now = channelValue(plan[s], channel);
      bool counts = channel == 0 ? now != was : now && !was;
      if (counts) {
        Press press;
        press.step = (int)s;
        press.channel = channel;
        press.from_value = was;
        press.to_value = now;
        presses.push_back(press);
      }
    }
  return presses;
}

// How many consecutive steps each press of a plan could be made at, the rest
// still leading to the flag: the press is moved a step at a time, earlier and
// later, everything else staying on its step, and from the moment the moved
// press has done its work (its hold over) the rest must still win: as planned,
// or shifted along with the press, or by a short search from there, as a
// player who reacts would.
class SlackMeter {
 public:
  SlackMeter(Player *p_playing, const DistanceField &distances, ov::Vector spawn_place,
             const std::vector<Keys> &winning)
      : p_player(p_playing),
        field(distances),
        spawn(spawn_place),
        plan(winning),
        replaying(p_playing, spawn_place) {}

  static constexpr int MAX_SHIFT = 6;  // Steps either way worth telling apart.
  std::size_t rescue_budget = 800;     // Expansions of a rescue search.
  int only_step = -1;                  // Measures only the presses of this step, when set.

  std::vector<Press> measure(const Node &start) {
    replaying.record(start, plan);
    indexPath();
    std::vector<Press> presses = pressesOf(plan);
    if (only_step >= 0)
      presses.erase(std::remove_if(presses.begin(), presses.end(),
                                   [this](const Press &press) { return press.step != only_step; }),
                    presses.end());
    for (Press &press : presses) {
      // Nobody can press before the game starts: the first press is as early as it gets.
      if (press.step == 0)
        press.early = MAX_SHIFT;
      while (press.early < MAX_SHIFT && holds(press, -(press.early + 1)))
        press.early++;
      while (press.late < MAX_SHIFT && holds(press, press.late + 1))
        press.late++;
      press.early_capped = press.early == MAX_SHIFT;
      press.late_capped = press.late == MAX_SHIFT;
      press.window = 1 + press.early + press.late;
    }
    return presses;
  }

  std::size_t rescues() const { return rescue_searches; }
  const Playback &playback() const { return replaying; }

 private:
  // True when the press moved by `shift` steps still leads to the flag.
  bool holds(const Press &press, int shift) {
    const int at = press.step + shift;
    int run_end = press.step;  // First step after the pressed (or walked) run.
    while (run_end < (int)plan.size() &&
           channelValue(plan[(std::size_t)run_end], press.channel) == press.to_value)
      run_end++;
    int run_start = press.step;  // First step of the run before the press.
    while (run_start > 0 &&
           channelValue(plan[(std::size_t)run_start - 1], press.channel) == press.from_value)
      run_start--;
    // At or before the key's last change (no step of the old value left) it
    // would be another sequence of keys, not this press made early.
    if (at <= run_start && press.step > 0)
      return false;
    if (at < 0)
      return false;
    const int length = run_end - press.step;
    const int hold = press.channel == 0 ? 1 : length;  // Until the moved press has done its work.
    const int first = std::min(at, press.step);
    const int done = std::min(std::max(at, press.step) + hold, (int)plan.size());
    std::vector<Keys> moved(plan.begin(), plan.begin() + done);
    for (int s = first; s < done; s++) {
      int value = press.channel == 0 ? (s < at ? press.from_value : press.to_value)
                                     : (s >= at && s < at + length ? 1 : 0);
      setChannel(moved[(std::size_t)s], press.channel, value);
    }
    Playback::Outcome outcome = replaying.play(replaying.at(first), moved, (std::size_t)first);
    if (outcome != Playback::ENDED)
      return outcome == Playback::FLAG;
    Node there = replaying.here(moved.back(), done);
    // The rest as planned: on the same steps, or moved along with the press.
    for (int from : {done, done - shift}) {
      if (from >= 0 && from < (int)plan.size() &&
          replaying.play(there, plan, (std::size_t)from) == Playback::FLAG)
        return true;
    }
    // A player who reacts: a short search from there.
    rescue_searches++;
    Search rescue(p_player, field, spawn, rescue_budget);
    rescue.verbose = false;
    int tries = 0;
    rescue.rejoins = [this, &tries, &press](const Node &node) {
      return tries < MAX_REJOIN_TRIES && rejoin(node, press.step, tries);
    };
    return !rescue.run(there).empty();
  }

  // Cells of the winning path, and the steps at which the player was in them.
  void indexPath() {
    for (int s = 0; s < replaying.length(); s++)
      on_path[cellOf(replaying.at(s).player.position)].push_back(s);
  }

  static std::pair<long, long> cellOf(ov::Vector where) {
    return {std::lround(where.getX()), std::lround(where.getY())};
  }

  // True when the node is close to where the winning path was after the
  // press (same gravity, same footing, within REJOIN_CELLS) and the rest of
  // the path, played from there, reaches the flag.
  bool rejoin(const Node &node, int after, int &tries) {
    std::pair<long, long> cell = cellOf(node.player.position);
    for (long dy = -1; dy <= 1; dy++)
      for (long dx = -1; dx <= 1; dx++) {
        auto near = on_path.find({cell.first + dx, cell.second + dy});
        if (near == on_path.end())
          continue;
        for (int s : near->second) {
          const Player::State &was = replaying.at(s).player;
          if (s <= after || was.gravity_flipped != node.player.gravity_flipped ||
              was.on_ground != node.player.on_ground ||
              std::fabs(was.position.getX() - node.player.position.getX()) > REJOIN_CELLS ||
              std::fabs(was.position.getY() - node.player.position.getY()) > REJOIN_CELLS)
            continue;
          if (++tries > MAX_REJOIN_TRIES)
            return false;
          if (replaying.play(node, plan, (std::size_t)s) == Playback::FLAG)
            return true;
        }
      }
    return false;
  }

  static constexpr double REJOIN_CELLS = 0.75;
  static constexpr int MAX_REJOIN_TRIES = 24;

  Player *p_player;
  const DistanceField &field;
  ov::Vector spawn;
  const std::vector<Keys> &plan;
  std::map<std::pair<long, long>, std::vector<int>> on_path;
  Playback replaying;
  std::size_t rescue_searches = 0;
};

void printSlack(std::vector<Press> presses, const Playback &playback) {
  std::printf("slack: how many steps each press of the path may be made at\n");
  std::printf("  %5s  %-14s %-18s %6s %6s %7s\n", "step", "press", "where", "early", "late",
              "window");
  for (const Press &press : presses) {
    ov::Vector where = playback.at(press.step).player.position;
    char place[40];
    std::snprintf(place, sizeof place, "(%.1f, %.1f)", where.getX(), where.getY());
    std::printf("  %5d  %-14s %-18s %5d%s %5d%s %6d\n", press.step, describePress(press).c_str(),
                place, press.early, press.early_capped ? "+" : " ", press.late,
                press.late_capped ? "+" : " ", press.window);
  }
  std::stable_sort(presses.begin(), presses.end(),
                   [](const Press &a, const Press &b) { return a.window < b.window; });
  std::printf("the ten tightest:\n");
  for (std::size_t i = 0; i < presses.size() && i < 10; i++)
    std::printf("  step %5d  %-14s window %2d (%d early, %d late)\n", presses[i].step,
                describePress(presses[i]).c_str(), presses[i].window, presses[i].early,
                presses[i].late);
  std::printf("tightest window: %d steps\n", presses.empty() ? 0 : presses[0].window);
}

// The plan as runs of the same keys, one line each, with where each began.
void printPlan(const std::vector<Keys> &steps, const std::vector<ov::Vector> &places) {
  std::size_t start = 0;
  for (std::size_t s = 1; s <= steps.size(); s++)
    if (s == steps.size() || !(steps[s] == steps[start])) {
      std::printf("  steps %4zu-%4zu (%3zu) from (%6.2f, %7.2f): %s\n", start, s - 1, s - start,
                  places[start].getX(), places[start].getY(), describe(steps[start]).c_str());
      start = s;
    }
}

// The recording run, in this process (started afresh by search()).
int record(const std::string &plan, const std::string &out) {
  setenv("ORVANE_RECORD", out.c_str(), 1);
  Player *p_player = startLevel();
  if (!p_player)
    return 1;
  stepped_time.p_plan = &plan;
  ov::GameManager &game = ov::GameManager::getInstance();
  game.setGameOver(true);  // Until the loop begins; see SteppedTime::playPlan.
  game.run();
  stepped_time.p_plan = nullptr;
  int steps = game.getStepCount();
  bool won = p_player->getVictoryReached();
  game.shutDown();
  ov::platform::setTimeSource(nullptr);
  if (!won) {
    std::fprintf(stderr, "solve_level: the recorded run did not reach the flag\n");
    return 1;
  }
  std::printf("solve_level: recorded %d steps to %s; the flag was reached at step %d\n", steps,
              out.c_str(), stepped_time.victory_step);
  return 0;
}

struct Options {
  bool slack = false;     // Measure and print the slack of the path found, record nothing.
  bool forgiving = true;  // Prefer presses that may come a step or two late.
  std::size_t rescue_budget = 800;  // Expansions of each search that tries to save a moved press.
  int only_step = -1;               // Measure only the presses of this step.
  std::string out = "gravity_flip_win.rec";
};

int search(const Options &options) {
  auto started = std::chrono::steady_clock::now();
  unsetenv("ORVANE_RECORD");  // The search itself is no run to keep.
  unsetenv("ORVANE_REPLAY");
  Player *p_player = startLevel();
  if (!p_player)
    return 1;
  const ov::Vector spawn = p_player->getPosition();
  const DistanceField field(p_player->getBox());
  const Node start{
      p_player->getState(), ov::WorldManager::getInstance().getView(), Keys(), 0, -1, 0};
  Search searching(p_player, field, spawn);
  searching.forgiving = options.forgiving;
  std::vector<Keys> steps = searching.run(start);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (steps.empty()) {
    ov::GameManager::getInstance().shutDown();
    std::fprintf(stderr, "solve_level: no way to the flag found (%zu states explored)\n",
                 searching.statesExplored());
    return 1;
  }
  std::printf(
      "solve_level: the flag at step %d (%.1f s of play); %zu states explored, "
      "%zu kept, in %.1f s\n",
      searching.victoryStep(), searching.victoryStep() * FRAME_MS / 1000.0,
      searching.statesExplored(), searching.statesSeen(), seconds);
  printPlan(steps, searching.places);
  if (options.slack) {
    std::fflush(stdout);
    started = std::chrono::steady_clock::now();
    SlackMeter meter(p_player, field, spawn, steps);
    meter.rescue_budget = options.rescue_budget;
    meter.only_step = options.only_step;
    std::vector<Press> presses = meter.measure(start);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("solve_level: slack measured in %.1f s (%zu rescue searches)\n", seconds,
                meter.rescues());
    printSlack(presses, meter.playback());
    ov::GameManager::getInstance().shutDown();
    return 0;
  }
  ov::GameManager::getInstance().shutDown();
  ov::platform::setTimeSource(nullptr);
  std::string plan;
  for (Keys keys : steps)
    plan += encode(keys);
  plan += std::string(AFTER_VICTORY, encode(Keys()));
  std::fflush(stdout);

  // A fresh process for the recording, so that the world is built exactly as
  // the game builds it (object ids included, which the checksums cover).
  pid_t child = fork();
  if (child == 0) {
    execl("/proc/self/exe", "solve_level", "--record", plan.c_str(), options.out.c_str(),
          static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return 1;
  return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::strcmp(argv[1], "--record") == 0)
    return record(argv[2], argv[3]);
  Options options;
  bool named = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--slack") == 0) {
      options.slack = true;
    } else if (std::strcmp(argv[i], "--rescue") == 0 && i + 1 < argc) {
      options.rescue_budget = (std::size_t)std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      options.only_step = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--hasty") == 0) {
      options.forgiving = false;
    } else if (argv[i][0] != '-' && !named) {
      options.out = argv[i];
      named = true;
    } else {
      std::fprintf(
          stderr,
          "usage: solve_level [--slack [--rescue EXPANSIONS] [--only STEP]] [--hasty] [OUT.rec]\n");
      return 2;
    }
  }
  return search(options);
}
