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

namespace {

// How far a stick must lean, of 100, before the player walks.
const float STICK_DEAD_ZONE = 50;
const int JUMP_BUTTON = 0;
const int FLIP_BUTTONS[] = {1, 2};

int leaning(float position) {
  if (position <= -STICK_DEAD_ZONE)
    return -1;
  return position >= STICK_DEAD_ZONE ? 1 : 0;
}

// Where the end banner goes up, beside the victory flag.
const ov::Vector END_POSITION(135, 2393);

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

Player::Player()
    : horizontal_speed(30.0),
      jump_speed(-16.0),
      gravity(1.0),
      max_fall_speed(4.0),
      anti_gravity_charge(MAX_ANTI_GRAVITY_CHARGE),
      on_ground(false),
      spawn_x(10),
      spawn_y(5),
      step_clock(),
      time_step(0),
      horizontal_direction(1),
      vertical_direction(1),
      horizontal_velocity(0),
      vertical_velocity(0),
      normal_gravity(1.0),
      victory_reached(false),
      stick_x(0),
      pad_x(0),
      walked_by_key(false),
      paused(false),
      restart_requested(false),
      deaths(0),
      play_time(0),
      p_pause_banner(nullptr) {
  setSprite("spr_player");
  setPosition(ov::Vector(spawn_x, spawn_y));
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
        restart_requested = true;
      break;
    case ov::Keyboard::SPACE:
      if (action == ov::KEY_PRESSED)
        flipGravity();
      break;
    case ov::Keyboard::A:
    case ov::Keyboard::D:
      if (action == ov::KEY_DOWN) {
        moveHorizontally(key);
        walked_by_key = true;
      }
      break;
    case ov::Keyboard::W:
      if (action == ov::KEY_PRESSED && on_ground)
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
      if (button == JUMP_BUTTON && on_ground)
        jump();
      for (int flip_button : FLIP_BUTTONS)
        if (button == flip_button)
          flipGravity();
      break;
    case ov::JOYSTICK_AXIS_MOVED:
      if (p_joystick_event->getAxis() == ov::Joystick::X)
        stick_x = p_joystick_event->getPosition();
      else if (p_joystick_event->getAxis() == ov::Joystick::POV_X)
        pad_x = p_joystick_event->getPosition();
      break;
    case ov::JOYSTICK_DISCONNECTED:
      stick_x = 0;  // A pad pulled out mid-walk must not walk on.
      pad_x = 0;
      break;
    default: break;
  }
}

int Player::gamepadDirection() const {
  int pad = leaning(pad_x);
  return pad != 0 ? pad : leaning(stick_x);
}

void Player::flipGravity() { gravity = -gravity; }

void Player::jump() {
  // Away from whatever surface gravity holds the player against.
  if (gravity == normal_gravity)
    vertical_velocity = jump_speed * time_step;
  else
    vertical_velocity = -jump_speed * time_step;
}

void Player::moveHorizontally(ov::Keyboard::Key key) {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  horizontal_direction = key == ov::Keyboard::A ? -1 : 1;
  horizontal_velocity = horizontal_speed * horizontal_direction * time_step;
  ov::ObjectList collisions =
      world.getCollisions(this, getPosition() + ov::Vector(horizontal_velocity, 0));
  for (ov::ObjectListIterator li(&collisions); !li.isDone(); li.next()) {
    if (li.currentObject()->getType() == WALL_TYPE) {
      horizontal_velocity = 0;
      approachX(horizontal_direction, li.currentObject());
    }
  }
  ov::Vector here = getPosition();
  world.moveObject(this, ov::Vector(here.getX() + horizontal_velocity, here.getY()));
}

void Player::handleStep() {
  if (paused) {
    // The clock is read and the reading dropped, so that the first step after
    // the pause spans one frame, not the whole pause.
    step_clock.delta();
    walked_by_key = false;
    return;
  }
  ov::WorldManager &world = ov::WorldManager::getInstance();
  // The stick's walk, before this step's timing, as held keys walk in the
  // input phase just before the step. A key that walked this step wins: key
  // and stick together must not walk twice as fast.
  int walk = gamepadDirection();
  if (walk != 0 && !walked_by_key)
    moveHorizontally(walk < 0 ? ov::Keyboard::A : ov::Keyboard::D);
  walked_by_key = false;
  time_step = step_clock.delta() / 1000000.0;
  countTime();
  on_ground = false;
  bool hit_spike = false;
  bool hit_victory = false;

  vertical_velocity += gravity * time_step;
  vertical_direction = vertical_velocity >= 0 ? 1 : -1;
  if (std::fabs(vertical_velocity) > max_fall_speed)
    vertical_velocity = max_fall_speed * vertical_direction;

  ov::ObjectList collisions =
      world.getCollisions(this, getPosition() + ov::Vector(0, vertical_velocity));
  for (ov::ObjectListIterator li(&collisions); !li.isDone(); li.next()) {
    ov::Object *p_other = li.currentObject();
    std::string other_type = p_other->getType();
    if (other_type == WALL_TYPE) {
      on_ground = true;
      vertical_velocity = 0;
      approachY(vertical_direction, p_other);
    } else if (other_type == SPIKE_TYPE) {
      hit_spike = true;
    } else if (other_type == VICTORY_TYPE) {
      hit_victory = true;
    }
  }

  scrollView();

  if (hit_victory && !victory_reached) {
    End *p_end = new End;
    p_end->setPosition(END_POSITION);
    victory_reached = true;
    // Always written: anyone can see in the log that (and when) a run won.
    ov::LogManager::getInstance().writeLog("Player: victory reached at step %d",
                                           ov::GameManager::getInstance().getStepCount());
    showFinalScore();
  } else if (hit_spike || restart_requested) {
    countDeath();
    // Straight back to the start, then a move in place so the world's
    // collision handling and the view catch up with the jump.
    setPosition(ov::Vector(spawn_x, spawn_y));
    vertical_velocity = 0;
    world.moveObject(this, getPosition());
  } else {
    ov::Vector here = getPosition();
    world.moveObject(this, ov::Vector(here.getX(), here.getY() + vertical_velocity));
  }

  restart_requested = false;
  updateCharge();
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
  deaths++;
  ov::EventView death(DEATHS_TAG, 1, true);
  ov::WorldManager::getInstance().onEvent(&death);
}

// The display shows whole seconds: it hears of the time when that changes.
void Player::countTime() {
  int shown = static_cast<int>(play_time);
  play_time += time_step;
  if (static_cast<int>(play_time) != shown) {
    ov::EventView time(TIME_TAG, static_cast<int>(play_time), false);
    ov::WorldManager::getInstance().onEvent(&time);
  }
}

// At the bottom of the screen, in the middle: the time to a tenth of a second
// and the deaths, for as long as the game runs on.
void Player::showFinalScore() const {
  char score[80];
  std::snprintf(score, sizeof score, "Finished in %.1f s with %d death%s", play_time, deaths,
                deaths == 1 ? "" : "s");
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
  corner.setXY(corner.getX() + horizontal_velocity, corner.getY() + vertical_velocity);
  view.setCorner(corner);
  world.setView(view);
}

void Player::updateCharge() {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  if (gravity == normal_gravity && anti_gravity_charge < MAX_ANTI_GRAVITY_CHARGE) {
    anti_gravity_charge++;
    ov::EventView refill(CHARGE_TAG, 1, true);
    world.onEvent(&refill);
  } else if (gravity != normal_gravity) {
    anti_gravity_charge--;
    ov::EventView drain(CHARGE_TAG, -1, true);
    world.onEvent(&drain);
  }
  // An empty charge ends flipped gravity. Only flipped gravity turns back:
  // flipping a normal gravity here would, after a SPACE press in the step the
  // charge ran out, leave gravity toggling every step with the charge stuck
  // at 0 and -1.
  if (anti_gravity_charge <= 0 && gravity != normal_gravity)
    gravity = -gravity;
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

double Player::getGravity() const { return gravity; }
int Player::getAntiGravityCharge() const { return anti_gravity_charge; }
bool Player::isOnGround() const { return on_ground; }
double Player::getTimeStep() const { return time_step; }
double Player::getHorizontalVelocity() const { return horizontal_velocity; }
double Player::getVerticalVelocity() const { return vertical_velocity; }
bool Player::getVictoryReached() const { return victory_reached; }
bool Player::isPaused() const { return paused; }
int Player::getDeaths() const { return deaths; }
double Player::getPlayTime() const { return play_time; }

Player::State Player::getState() const {
  return State{getPosition(),
               gravity,
               anti_gravity_charge,
               on_ground,
               step_clock,
               time_step,
               horizontal_direction,
               vertical_direction,
               horizontal_velocity,
               vertical_velocity,
               victory_reached,
               stick_x,
               pad_x,
               walked_by_key,
               restart_requested,
               deaths,
               play_time};
}

void Player::setState(const State &state) {
  setPosition(state.position);
  gravity = state.gravity;
  anti_gravity_charge = state.anti_gravity_charge;
  on_ground = state.on_ground;
  step_clock = state.step_clock;
  time_step = state.time_step;
  horizontal_direction = state.horizontal_direction;
  vertical_direction = state.vertical_direction;
  horizontal_velocity = state.horizontal_velocity;
  vertical_velocity = state.vertical_velocity;
  victory_reached = state.victory_reached;
  stick_x = state.stick_x;
  pad_x = state.pad_x;
  walked_by_key = state.walked_by_key;
  restart_requested = state.restart_requested;
  deaths = state.deaths;
  play_time = state.play_time;
}
