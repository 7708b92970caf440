#include "Player.h"

#include <cmath>
#include <cstdio>

#include <orvane/core/LogManager.h>
#include <orvane/events/EventStep.h>
#include <orvane/events/EventView.h>
#include <orvane/geometry/Box.h>
#include <orvane/geometry/utility.h>
#include <orvane/graphics/Animation.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/ObjectList.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>
#include <orvane/world/utility.h>
#include "End.h"
#include "Spike.h"
#include "Victory.h"
#include "Wall.h"
#include "level.h"

namespace {

// How far a stick must lean, of 100, before the player walks.
constexpr float STICK_DEAD_ZONE = 50;
// The gamepad's buttons, as numbered for the common pads.
constexpr int JUMP_BUTTON = 0;
constexpr int FLIP_BUTTONS[] = {1, 2};

int leaning(float position) {
  if (position <= -STICK_DEAD_ZONE)
    return -1;
  return position >= STICK_DEAD_ZONE ? 1 : 0;
}

// Moves a box by whole cells along one axis.
ov::Box shifted(ov::Box box, bool along_x, int cells) {
  ov::Vector corner = box.getCorner();
  if (along_x)
    corner.setX(corner.getX() + cells);
  else
    corner.setY(corner.getY() + cells);
  box.setCorner(corner);
  return box;
}

// How many more one-cell shifts the box may take in direction d before its
// trailing edge has passed the other box's far edge; past that the two can no
// longer meet. Never negative; capped where a float stops counting whole cells.
long shiftsBeforePassing(const ov::Box &box, const ov::Box &other, bool along_x, int d) {
  double low = along_x ? box.getCorner().getX() : box.getCorner().getY();
  double extent = along_x ? box.getHorizontal() : box.getVertical();
  double other_low = along_x ? other.getCorner().getX() : other.getCorner().getY();
  double other_extent = along_x ? other.getHorizontal() : other.getVertical();
  double room = d > 0 ? (other_low + other_extent) - low : (low + extent) - other_low;
  const double max_shifts = 16777216.0;  // 2^24
  if (!(room >= 0))                      // Also catches NaN.
    return 0;
  return static_cast<long>(std::floor(std::fmin(room, max_shifts)));
}

}  // namespace

Player::Player() : state(), paused(false), p_pause_banner(nullptr) {
  setSprite("spr_player");
  setPosition(ov::Vector(SPAWN_X, SPAWN_Y));
  registerInterest(ov::STEP_EVENT);
  registerInterest(ov::KEYBOARD_EVENT);
  registerInterest(ov::JOYSTICK_EVENT);
  setAltitude(4);  // Above the level pieces.
  ov::WorldManager::getInstance().setViewFollowing(this);
  setSolidness(ov::SOFT);
}

int Player::eventHandler(const ov::Event *p_e) {
  if (p_e->getType() == ov::KEYBOARD_EVENT) {
    // Only the input manager sends keyboard events; anything else is ignored.
    if (const auto *p_keyboard_event = dynamic_cast<const ov::EventKeyboard *>(p_e))
      handleKeyboard(p_keyboard_event);
    return 1;
  }
  if (p_e->getType() == ov::JOYSTICK_EVENT) {
    if (const auto *p_joystick_event = dynamic_cast<const ov::EventJoystick *>(p_e))
      handleJoystick(p_joystick_event);
    return 1;
  }
  if (p_e->getType() == ov::STEP_EVENT) {
    handleStep();
    return 1;
  }
  return 0;
}

int Player::draw() {
  ov::Animation drawn = getAnimation();
  ov::Vector at = ov::snapToPixels(getPosition());
  if (paused) {
    const ov::Sprite *p_sprite = drawn.getSprite();
    return p_sprite ? p_sprite->draw(drawn.getIndex(), at, p_sprite->getTransparency()) : 0;
  }
  int result = drawn.draw(at);
  setAnimation(drawn, false);  // The frame counters moved on.
  return result;
}

void Player::handleKeyboard(const ov::EventKeyboard *p_keyboard_event) {
  ov::Keyboard::Key key = p_keyboard_event->getKey();
  ov::EventKeyboardAction action = p_keyboard_event->getKeyboardAction();
  if ((key == ov::Keyboard::P || key == ov::Keyboard::ESCAPE) && action == ov::KEY_PRESSED) {
    togglePause();
    return;
  }
  if (paused)
    return;  // Frozen: no walking, jumping, flipping or restarting.
  switch (key) {
    case ov::Keyboard::R:
      if (action == ov::KEY_PRESSED)
        state.restart_requested = true;
      break;
    case ov::Keyboard::SPACE:
      if (action == ov::KEY_PRESSED)
        flipGravity();
      break;
    case ov::Keyboard::A:
    case ov::Keyboard::D:
      if (action == ov::KEY_DOWN) {
        walk(key == ov::Keyboard::A ? Direction::LEFT : Direction::RIGHT);
        state.walked_by_key = true;
      }
      break;
    case ov::Keyboard::W:
      if (action == ov::KEY_PRESSED && state.on_ground)
        jump();
      break;
    default: break;
  }
}

// Buttons act on the press, like W and SPACE. A stick only reports where it
// moved to, so its position is kept and walked on every step (handleStep),
// as a held A or D is.
void Player::handleJoystick(const ov::EventJoystick *p_joystick_event) {
  int button = p_joystick_event->getButton();
  switch (p_joystick_event->getJoystickAction()) {
    case ov::JOYSTICK_BUTTON_PRESSED:
      if (button == PAUSE_BUTTON) {
        togglePause();
        break;
      }
      if (paused)
        break;
      if (button == JUMP_BUTTON && state.on_ground)
        jump();
      for (int flip_button : FLIP_BUTTONS)
        if (button == flip_button)
          flipGravity();
      break;
    case ov::JOYSTICK_AXIS_MOVED:
      if (p_joystick_event->getAxis() == ov::Joystick::X)
        state.stick_x = p_joystick_event->getPosition();
      else if (p_joystick_event->getAxis() == ov::Joystick::POV_X)
        state.pad_x = p_joystick_event->getPosition();
      break;
    case ov::JOYSTICK_DISCONNECTED:
      state.stick_x = 0;  // A pad pulled out mid-walk must not walk on.
      state.pad_x = 0;
      break;
    default: break;
  }
}

int Player::gamepadDirection() const {
  int pad = leaning(state.pad_x);
  return pad != 0 ? pad : leaning(state.stick_x);
}

void Player::flipGravity() { state.gravity_flipped = !state.gravity_flipped; }

void Player::jump() {
  // Away from whatever surface gravity holds the player against.
  if (!state.gravity_flipped)
    state.vertical_velocity = JUMP_SPEED * state.time_step;
  else
    state.vertical_velocity = -JUMP_SPEED * state.time_step;
}

void Player::walk(Direction way) {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  state.horizontal_direction = static_cast<int>(way);
  state.horizontal_velocity = WALK_CELLS_PER_SECOND * state.horizontal_direction * state.time_step;
  ov::ObjectList collisions =
      world.getCollisions(this, getPosition() + ov::Vector(state.horizontal_velocity, 0));
  for (ov::ObjectListIterator li(&collisions); !li.isDone(); li.next()) {
    if (li.currentObject()->getType() == WALL_TYPE) {
      state.horizontal_velocity = 0;
      approachX(state.horizontal_direction, li.currentObject());
    }
  }
  ov::Vector here = getPosition();
  world.moveObject(this, ov::Vector(here.getX() + state.horizontal_velocity, here.getY()));
}

void Player::handleStep() {
  if (paused) {
    // The clock is read and the reading dropped, so that the first step after
    // the pause spans one frame, not the whole pause.
    state.step_clock.delta();
    state.walked_by_key = false;
    return;
  }
  ov::WorldManager &world = ov::WorldManager::getInstance();
  // The stick's walk, before this step's timing, as held keys walk in the
  // input phase just before the step. A key that walked this step wins: key
  // and stick together must not walk twice as fast.
  int stick = gamepadDirection();
  if (stick != 0 && !state.walked_by_key)
    walk(stick < 0 ? Direction::LEFT : Direction::RIGHT);
  state.walked_by_key = false;
  state.time_step = state.step_clock.delta() / 1000000.0;
  countTime();
  state.on_ground = false;
  bool hit_spike = false;
  bool hit_victory = false;

  state.vertical_velocity += getGravity() * state.time_step;
  state.vertical_direction = state.vertical_velocity >= 0 ? 1 : -1;
  if (std::fabs(state.vertical_velocity) > MAX_FALL_CELLS_PER_STEP)
    state.vertical_velocity = MAX_FALL_CELLS_PER_STEP * state.vertical_direction;

  ov::ObjectList collisions =
      world.getCollisions(this, getPosition() + ov::Vector(0, state.vertical_velocity));
  for (ov::ObjectListIterator li(&collisions); !li.isDone(); li.next()) {
    ov::Object *p_other = li.currentObject();
    std::string other_type = p_other->getType();
    if (other_type == WALL_TYPE) {
      state.on_ground = true;
      state.vertical_velocity = 0;
      approachY(state.vertical_direction, p_other);
    } else if (other_type == SPIKE_TYPE) {
      hit_spike = true;
    } else if (other_type == VICTORY_TYPE) {
      hit_victory = true;
    }
  }

  scrollView();

  if (hit_victory && !state.victory_reached) {
    reachVictory();
  } else if (hit_spike || state.restart_requested) {
    countDeath();
    // Straight back to the start, then a move in place so the world's
    // collision handling and the view catch up with the jump.
    setPosition(ov::Vector(SPAWN_X, SPAWN_Y));
    state.vertical_velocity = 0;
    world.moveObject(this, getPosition());
  } else {
    ov::Vector here = getPosition();
    world.moveObject(this, ov::Vector(here.getX(), here.getY() + state.vertical_velocity));
  }

  state.restart_requested = false;
  updateCharge();
}

// The banner goes up where the level keeps room for it, beside the flag.
void Player::reachVictory() {
  End *p_end = new End;
  p_end->setPosition(endBannerPosition());
  state.victory_reached = true;
  // Always written: anyone can see in the log that (and when) a run won.
  ov::LogManager::getInstance().writeLog("Player: victory reached at step %d",
                                         ov::GameManager::getInstance().getStepCount());
  showFinalScore();
}

void Player::togglePause() {
  paused = !paused;
  if (paused) {
    ov::ViewObject *p_banner = new ov::ViewObject;
    p_banner->setViewString(PAUSED_TEXT);
    p_banner->setDrawValue(false);
    p_banner->setColor(ov::YELLOW);
    p_banner->setLocation(ov::CENTER_CENTER);
    p_pause_banner = p_banner;
  } else if (p_pause_banner) {
    ov::WorldManager::getInstance().markForDelete(p_pause_banner);
    p_pause_banner = nullptr;
  }
}

void Player::countDeath() {
  state.deaths++;
  ov::EventView death(DEATHS_TAG, 1, true);
  ov::WorldManager::getInstance().onEvent(&death);
}

// The display shows whole seconds: it hears of the time when that changes.
void Player::countTime() {
  int shown = static_cast<int>(state.play_time);
  state.play_time += state.time_step;
  if (static_cast<int>(state.play_time) != shown) {
    ov::EventView time(TIME_TAG, static_cast<int>(state.play_time), false);
    ov::WorldManager::getInstance().onEvent(&time);
  }
}

// At the bottom of the screen, in the middle: the time to a tenth of a second
// and the deaths, for as long as the game runs on.
void Player::showFinalScore() const {
  char score[80];
  std::snprintf(score, sizeof score, "Finished in %.1f s with %d death%s", state.play_time,
                state.deaths, state.deaths == 1 ? "" : "s");
  ov::ViewObject *p_banner = new ov::ViewObject;
  p_banner->setViewString(score);
  p_banner->setDrawValue(false);
  p_banner->setColor(ov::CYAN);
  p_banner->setLocation(ov::BOTTOM_CENTER);
}

// The player scrolls the view by its own velocities, on top of the world
// manager's following; the horizontal part is whatever the last walk left.
void Player::scrollView() const {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  ov::Box view = world.getView();
  ov::Vector corner = view.getCorner();
  corner.setXY(corner.getX() + state.horizontal_velocity, corner.getY() + state.vertical_velocity);
  view.setCorner(corner);
  world.setView(view);
}

void Player::updateCharge() {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  if (!state.gravity_flipped && state.anti_gravity_charge < MAX_ANTI_GRAVITY_CHARGE) {
    state.anti_gravity_charge++;
    ov::EventView refill(CHARGE_TAG, 1, true);
    world.onEvent(&refill);
  } else if (state.gravity_flipped) {
    state.anti_gravity_charge--;
    ov::EventView drain(CHARGE_TAG, -1, true);
    world.onEvent(&drain);
  }
  // An empty charge ends flipped gravity. Only flipped gravity turns back:
  // flipping a normal gravity here would, after a SPACE press in the step the
  // charge ran out, leave gravity toggling every step with the charge stuck
  // at 0 and -1.
  if (state.anti_gravity_charge <= 0 && state.gravity_flipped)
    state.gravity_flipped = false;
}

void Player::approachX(int towards, const ov::Object *p_other) { approach(true, towards, p_other); }

void Player::approachY(int towards, const ov::Object *p_other) {
  approach(false, towards, p_other);
}

// Steps the player towards the other object in whole cells and stops at the
// last offset at which the two boxes do not yet meet, dropping any fraction of
// the velocity. When the other object is not ahead (the player overlaps it and
// is leaving it, say), no offset ever meets it: the search gives up once the
// player's box has passed it and the player keeps its place.
void Player::approach(bool along_x, int towards, const ov::Object *p_other) {
  const int d = towards < 0 ? -1 : 1;
  ov::Vector here = getPosition();
  const float start = along_x ? here.getX() : here.getY();
  float coordinate = start;
  ov::Box player_box = shifted(ov::getWorldBox(this), along_x, d);
  const ov::Box other_box = ov::getWorldBox(p_other);
  long shifts_left = shiftsBeforePassing(player_box, other_box, along_x, d);
  while (!ov::boxIntersectsBox(player_box, other_box)) {
    if (shifts_left-- <= 0) {
      coordinate = start;
      break;
    }
    coordinate += d;
    player_box = shifted(player_box, along_x, d);
  }
  if (along_x)
    here.setX(coordinate);
  else
    here.setY(coordinate);
  ov::WorldManager::getInstance().moveObject(this, here);
}

double Player::getGravity() const { return state.gravity_flipped ? -GRAVITY : GRAVITY; }
bool Player::isGravityFlipped() const { return state.gravity_flipped; }
int Player::getAntiGravityCharge() const { return state.anti_gravity_charge; }
bool Player::isOnGround() const { return state.on_ground; }
double Player::getTimeStep() const { return state.time_step; }
double Player::getHorizontalVelocity() const { return state.horizontal_velocity; }
double Player::getVerticalVelocity() const { return state.vertical_velocity; }
bool Player::getVictoryReached() const { return state.victory_reached; }
bool Player::isPaused() const { return paused; }
int Player::getDeaths() const { return state.deaths; }
double Player::getPlayTime() const { return state.play_time; }

Player::State Player::getState() const {
  State saved = state;
  saved.position = getPosition();
  return saved;
}

void Player::setState(const State &saved) {
  state = saved;
  setPosition(saved.position);
}
