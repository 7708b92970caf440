// The player's physics, driven step by step on a fake clock: gravity and
// landing, walking into walls, jumping, flipping gravity on the charge,
// spikes and the victory flag.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>

#include <orvane/orvane.h>
#include <orvane/world/ViewObject.h>
#include "TestSupport.h"
#include "game.h"

namespace {

const int FRAME_MS = 33;

class PlayerPhysics : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ovtest::startGameWithoutWindow());
    ASSERT_EQ(loadResources(), 0);
    p_player = new Player;  // At (10, 5); its step clock starts on the fake time.
  }
  void TearDown() override { ov::GameManager::getInstance().shutDown(); }

  static ov::WorldManager &world() { return ov::WorldManager::getInstance(); }

  // One game step, ms after the previous one.
  void step(int ms = FRAME_MS) {
    time.advanceMilliseconds(ms);
    ov::EventStep event(0);
    EXPECT_EQ(p_player->eventHandler(&event), 1);
  }

  void key(ov::Keyboard::Key k, ov::EventKeyboardAction action) {
    ov::EventKeyboard event;
    event.setKey(k);
    event.setKeyboardAction(action);
    EXPECT_EQ(p_player->eventHandler(&event), 1);
  }

  // Steps until the player stands on something; false if it never does.
  bool stepUntilOnGround(int max_steps = 200) {
    for (int i = 0; i < max_steps; i++) {
      step();
      if (p_player->isOnGround())
        return true;
    }
    return false;
  }

  static ov::Object *wallAt(float x, float y) {
    Wall *p_wall = new Wall;
    p_wall->setPosition(ov::Vector(x, y));
    return p_wall;
  }

  static bool touches(const ov::Object *p_a, const ov::Object *p_b,
                      ov::Vector shift = ov::Vector()) {
    ov::Box a = ov::getWorldBox(p_a);
    a.setCorner(a.getCorner() + shift);
    return ov::boxIntersectsBox(a, ov::getWorldBox(p_b));
  }

  void reachTheFlag(bool spiked);

  // What every view object in the world says, in the world's order.
  static std::vector<std::string> viewStrings() {
    std::vector<std::string> strings;
    ov::ObjectList views = world().objectsOfType("ViewObject");
    for (ov::ObjectListIterator li(&views); !li.isDone(); li.next())
      strings.push_back(static_cast<ov::ViewObject *>(li.currentObject())->getViewString());
    return strings;
  }

  static bool wholeCells(float distance) {
    return std::fabs(distance - std::round(distance)) < 1e-3;
  }

  ovtest::LogCapture log{false};
  ovtest::FakeTime time;
  Player *p_player = nullptr;
};

TEST_F(PlayerPhysics, FallsOntoAWallAndStopsAWholeNumberOfCellsShort) {
  ov::Object *p_floor = wallAt(10, 22);
  float y_before = 0;
  bool landed = false;
  for (int i = 0; i < 200 && !landed; i++) {
    y_before = p_player->getPosition().getY();
    step();
    landed = p_player->isOnGround();
    if (!landed) {  // Falling speeds up by gravity x step time, up to 4 cells a step.
      EXPECT_LE(p_player->getVerticalVelocity(), 4.0);
    }
  }
  ASSERT_TRUE(landed);
  EXPECT_EQ(p_player->getVerticalVelocity(), 0.0);
  EXPECT_TRUE(wholeCells(p_player->getPosition().getY() - y_before));
  EXPECT_FALSE(touches(p_player, p_floor));
  EXPECT_TRUE(touches(p_player, p_floor, ov::Vector(0, 1)));

  // Gravity then eases it down the last fraction of a cell, and it stands.
  for (int i = 0; i < 10; i++)
    step();
  ov::Vector standing = p_player->getPosition();
  step();
  EXPECT_TRUE(p_player->isOnGround());
  EXPECT_EQ(p_player->getPosition(), standing);
  EXPECT_FALSE(touches(p_player, p_floor));
  EXPECT_TRUE(touches(p_player, p_floor, ov::Vector(0, 0.1f)));

  // Events it does not handle are left alone.
  ov::EventCollision collision(p_player, p_floor, standing);
  EXPECT_EQ(p_player->eventHandler(&collision), 0);
}

TEST_F(PlayerPhysics, WalkingIntoAWallStopsAWholeNumberOfCellsShort) {
  struct Case {
    ov::Keyboard::Key key;
    float wall_x;
    float toward;
  };
  for (const Case &c : {Case{ov::Keyboard::D, 20, 1}, Case{ov::Keyboard::A, 0, -1}}) {
    SCOPED_TRACE(c.wall_x);
    p_player->setPosition(ov::Vector(10, 5));
    ov::Object *p_wall = wallAt(c.wall_x, 5);
    step();  // Sets the step time the walk uses.

    key(c.key, ov::KEY_PRESSED);  // A press alone does not walk.
    EXPECT_EQ(p_player->getPosition().getX(), 10);

    // Hold the key until a walk is cut short at the wall.
    float x_before = 10;
    for (int i = 0; i < 15; i++) {
      x_before = p_player->getPosition().getX();
      key(c.key, ov::KEY_DOWN);
      ASSERT_FALSE(touches(p_player, p_wall));
      if (p_player->getHorizontalVelocity() == 0)
        break;
    }
    // Stopped: the last walk was cut to whole cells and goes no further.
    EXPECT_EQ(p_player->getHorizontalVelocity(), 0.0);
    EXPECT_TRUE(wholeCells(p_player->getPosition().getX() - x_before));
    EXPECT_TRUE(touches(p_player, p_wall, ov::Vector(c.toward, 0)));
    float stopped = p_player->getPosition().getX();
    key(c.key, ov::KEY_DOWN);
    EXPECT_EQ(p_player->getPosition().getX(), stopped);
    world().markForDelete(p_wall);
    world().update();
  }
}

TEST_F(PlayerPhysics, WalkingSpeedFollowsTheStepTime) {
  step(50);
  key(ov::Keyboard::D, ov::KEY_DOWN);
  EXPECT_DOUBLE_EQ(p_player->getHorizontalVelocity(), 30 * 0.05);
  EXPECT_FLOAT_EQ(p_player->getPosition().getX(), 11.5f);
  key(ov::Keyboard::A, ov::KEY_DOWN);
  EXPECT_DOUBLE_EQ(p_player->getHorizontalVelocity(), -30 * 0.05);
  EXPECT_FLOAT_EQ(p_player->getPosition().getX(), 10.0f);
}

TEST_F(PlayerPhysics, JumpsOnlyOffAWallAndAwayFromIt) {
  struct Case {
    bool flipped;
    float wall_y;
    double jump;  // Vertical velocity a jump gives, per second of step time.
  };
  for (const Case &c : {Case{false, 22, -16}, Case{true, -2, 16}}) {
    SCOPED_TRACE(c.flipped ? "flipped" : "normal");
    p_player->setPosition(ov::Vector(10, 5));
    if (c.flipped)
      key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
    ov::Object *p_wall = wallAt(10, c.wall_y);

    step();  // In the air.
    ASSERT_FALSE(p_player->isOnGround());
    double falling = p_player->getVerticalVelocity();
    key(ov::Keyboard::W, ov::KEY_PRESSED);
    EXPECT_EQ(p_player->getVerticalVelocity(), falling);

    ASSERT_TRUE(stepUntilOnGround());
    key(ov::Keyboard::W, ov::KEY_DOWN);  // Holding is not jumping.
    EXPECT_EQ(p_player->getVerticalVelocity(), 0.0);
    key(ov::Keyboard::W, ov::KEY_PRESSED);
    EXPECT_EQ(p_player->getVerticalVelocity(), c.jump * 0.033);

    float y = p_player->getPosition().getY();
    step();
    EXPECT_FALSE(p_player->isOnGround());
    EXPECT_GT((p_player->getPosition().getY() - y) * c.jump, 0.0) << "moved away from the wall";

    if (c.flipped)
      key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
    world().markForDelete(p_wall);
    world().update();
  }
}

TEST_F(PlayerPhysics, FlippedGravityDrainsTheChargeAndNormalGravityRefillsIt) {
  auto *p_display = new ov::ViewObject;
  p_display->setViewString(CHARGE_TAG);
  p_display->setValue(MAX_ANTI_GRAVITY_CHARGE);

  key(ov::Keyboard::SPACE, ov::KEY_DOWN);  // Only a press flips.
  EXPECT_EQ(p_player->getGravity(), 1.0);
  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);  // Two presses in one iteration cancel.
  EXPECT_EQ(p_player->getGravity(), 1.0);

  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
  EXPECT_EQ(p_player->getGravity(), -1.0);
  EXPECT_EQ(p_player->getAntiGravityCharge(), 300);  // Flipping itself costs nothing.
  for (int i = 0; i < 5; i++)
    step();
  EXPECT_EQ(p_player->getAntiGravityCharge(), 295);
  EXPECT_EQ(p_display->getValue(), 295);
  EXPECT_LT(p_player->getVerticalVelocity(), 0.0);  // Falling up.

  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
  for (int i = 0; i < 3; i++)
    step();
  EXPECT_EQ(p_player->getAntiGravityCharge(), 298);
  EXPECT_EQ(p_display->getValue(), 298);
  for (int i = 0; i < 4; i++)  // Refills to full and no further.
    step();
  EXPECT_EQ(p_player->getAntiGravityCharge(), 300);
  EXPECT_EQ(p_display->getValue(), 300);
}

TEST_F(PlayerPhysics, AnEmptyChargeTurnsGravityBackInTheSameStep) {
  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
  for (int i = 0; i < 299; i++)
    step();
  EXPECT_EQ(p_player->getAntiGravityCharge(), 1);
  EXPECT_EQ(p_player->getGravity(), -1.0);
  step();
  EXPECT_EQ(p_player->getAntiGravityCharge(), 0);
  EXPECT_EQ(p_player->getGravity(), 1.0);
  step();
  EXPECT_EQ(p_player->getAntiGravityCharge(), 1);
  EXPECT_EQ(p_player->getGravity(), 1.0);
}

// Pressing SPACE in the very iteration after the charge ran out drains it
// below zero; gravity must then turn back once and stay normal while the
// charge refills, not flip on its own every step.
TEST_F(PlayerPhysics, FlippingOnAnEmptyChargeTurnsBackOnceAndStaysNormal) {
  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
  for (int i = 0; i < 300; i++)
    step();
  ASSERT_EQ(p_player->getAntiGravityCharge(), 0);
  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
  step();
  EXPECT_EQ(p_player->getAntiGravityCharge(), -1);
  EXPECT_EQ(p_player->getGravity(), 1.0);
  for (int i = 0; i < 4; i++) {
    step();
    EXPECT_EQ(p_player->getGravity(), 1.0) << "step " << i;
    EXPECT_EQ(p_player->getAntiGravityCharge(), i);
  }
}

TEST_F(PlayerPhysics, ASpikeSendsThePlayerBackToTheStartKeepingGravityAndCharge) {
  p_player->setPosition(ov::Vector(30, 20));
  new Spike("spr_spike2", ov::Vector(30, 12));  // Overhead.
  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
  int steps = 0;
  while (steps < 100 && p_player->getPosition() != ov::Vector(10, 5)) {
    step();
    steps++;
  }
  ASSERT_LT(steps, 100);
  EXPECT_EQ(p_player->getVerticalVelocity(), 0.0);
  EXPECT_EQ(p_player->getGravity(), -1.0);
  EXPECT_EQ(p_player->getAntiGravityCharge(), 300 - steps);
  EXPECT_EQ(p_player->getDeaths(), 1);
  // The view followed the player back.
  EXPECT_EQ(world().getView().getCorner(), ov::Vector(0, 0));
}

TEST_F(PlayerPhysics, MeetingAWallAndASpikeInOneStepStillRespawns) {
  p_player->setPosition(ov::Vector(30, 20));
  wallAt(30, 30);                                  // Box top at 29.
  new Spike("spr_spike2", ov::Vector(30, 29.5f));  // Box top at 29 too: met together.
  int steps = 0;
  while (steps < 100 && p_player->getPosition() != ov::Vector(10, 5)) {
    step();
    steps++;
  }
  ASSERT_LT(steps, 100);
  EXPECT_TRUE(p_player->isOnGround());  // The wall was handled in the same step.
  EXPECT_EQ(p_player->getVerticalVelocity(), 0.0);
}

// Drops the player onto the victory flag, optionally with a spike whose top
// is level with the flag's, and checks the step in which the flag is met.
void PlayerPhysics::reachTheFlag(bool spiked) {
  p_player->setPosition(ov::Vector(112.5f, 2380));
  (new Victory)->setPosition(ov::Vector(112.5f, 2395));  // Box top at 2390.5.
  if (spiked)
    new Spike("spr_spike1", ov::Vector(112.5f, 2391));  // Box top at 2390.5.

  float y_before = 0;
  int steps = 0;
  while (steps < 100 && !p_player->getVictoryReached()) {
    y_before = p_player->getPosition().getY();
    step();
    steps++;
  }
  ASSERT_TRUE(p_player->getVictoryReached());
  EXPECT_EQ(p_player->getPosition().getY(), y_before);  // Neither moved nor respawned.
  ov::ObjectList ends = world().objectsOfType("end");
  ASSERT_EQ(ends.getCount(), 1);
  // Where the level keeps room for it, beside its flag.
  EXPECT_EQ(ov::ObjectListIterator(&ends).currentObject()->getPosition(), endBannerPosition());
  EXPECT_TRUE(log.contains("Player: victory reached at step 0"));  // No loop runs: step 0.
  // The banner gives the time played, to a tenth of a second, and the deaths.
  char score[80];
  std::snprintf(score, sizeof score, "Finished in %.1f s with 0 deaths", steps * 0.033);
  EXPECT_EQ(viewStrings(), std::vector<std::string>{score});

  step();  // Still on the flag: now a spike counts, or else the player falls on.
  if (spiked)
    EXPECT_EQ(p_player->getPosition(), ov::Vector(10, 5));
  else
    EXPECT_GT(p_player->getPosition().getY(), y_before);
  for (int i = 0; i < 5; i++)
    step();
  EXPECT_EQ(world().objectsOfType("end").getCount(), 1);
  int said = 0;
  for (const std::string &line : log.lines())
    said += line.find("Player: victory reached") != std::string::npos;
  EXPECT_EQ(said, 1);  // Only the first touch is news.
}

TEST_F(PlayerPhysics, TheFlagPutsUpTheEndBannerOnce) { reachTheFlag(false); }

TEST_F(PlayerPhysics, TheFlagWinsOverASpikeMetInTheSameStep) { reachTheFlag(true); }

// A player that already overlaps a wall and moves away from it finds the wall
// at its destination but never ahead; the approach must still end.
TEST_F(PlayerPhysics, ApproachingAWallThatIsNotAheadEnds) {
  struct Case {
    const char *name;
    float wall_x, wall_y;  // The player's box is 9.5..10.5 x 4.5..5.5.
    bool walk;
  };
  const Case cases[] = {
      {"falling away from a ceiling", 10, 4, false},  // Wall box ends at y 5.
      {"walking away from a wall", 7.5f, 5, true},    // Wall box ends at x 10.
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    p_player->setPosition(ov::Vector(10, 5));
    ov::Object *p_wall = wallAt(c.wall_x, c.wall_y);
    ASSERT_TRUE(touches(p_player, p_wall));
    step(10);  // A short step: moves of a fraction of a cell.
    EXPECT_TRUE(p_player->isOnGround());
    if (c.walk)
      key(ov::Keyboard::D, ov::KEY_DOWN);
    EXPECT_EQ(p_player->getPosition(), ov::Vector(10, 5));
    world().markForDelete(p_wall);
    world().update();
  }
}

TEST_F(PlayerPhysics, TheViewScrollsByTheLastWalkEveryStep) {
  world().setView(ov::Box(ov::Vector(40, 0), 80, 50));
  p_player->setPosition(ov::Vector(80, 25));
  step();
  key(ov::Keyboard::D, ov::KEY_DOWN);
  double walk = p_player->getHorizontalVelocity();
  ASSERT_GT(walk, 0.0);
  // The player stays inside the view's slack box, so the world's following
  // leaves the view alone and only the player's own scrolling shows.
  ov::Vector before = world().getView().getCorner();
  step();
  EXPECT_NEAR(world().getView().getCorner().getX(), before.getX() + walk, 1e-4);
  EXPECT_NEAR(world().getView().getCorner().getY(), before.getY() + p_player->getVerticalVelocity(),
              1e-4);
  before = world().getView().getCorner();
  step();  // No walk this step: the last one still counts.
  EXPECT_NEAR(world().getView().getCorner().getX(), before.getX() + walk, 1e-4);
}

// Gamepad input goes in as the window library delivers it, through the input
// manager's translation.
void pad(const sf::Event &event) {
  EXPECT_TRUE(ov::InputManager::getInstance().handleWindowEvent(event));
}

sf::Event padButton(unsigned int number) {
  sf::Event event;
  event.type = sf::Event::JoystickButtonPressed;
  event.joystickButton.joystickId = 0;
  event.joystickButton.button = number;
  return event;
}

sf::Event padAxis(sf::Joystick::Axis axis, float position) {
  sf::Event event;
  event.type = sf::Event::JoystickMoved;
  event.joystickMove.joystickId = 0;
  event.joystickMove.axis = axis;
  event.joystickMove.position = position;
  return event;
}

TEST_F(PlayerPhysics, TheLeftStickOrTheDPadWalksEveryStepWhileHeld) {
  step(50);
  struct Case {
    sf::Joystick::Axis axis;
    float position;
    float x_after;  // Each step walks 30 cells/s x 0.05 s, as a held key does.
  };
  const Case cases[] = {
      {sf::Joystick::X, -100, 8.5f}, {sf::Joystick::X, -100, 7.0f},     // Still held: walks on.
      {sf::Joystick::X, 30, 7.0f},                                      // Barely leaning: stands.
      {sf::Joystick::X, 75, 8.5f},   {sf::Joystick::PovX, -100, 7.0f},  // The d-pad wins.
      {sf::Joystick::PovX, 0, 8.5f},                                    // Back to the stick.
      {sf::Joystick::X, 0, 8.5f},    {sf::Joystick::Y, 100, 8.5f},      // Up and down do not walk.
  };
  for (const Case &c : cases) {
    pad(padAxis(c.axis, c.position));
    step(50);
    EXPECT_FLOAT_EQ(p_player->getPosition().getX(), c.x_after)
        << "axis " << c.axis << " at " << c.position;
  }
  pad(padAxis(sf::Joystick::X, 100));
  sf::Event unplugged;
  unplugged.type = sf::Event::JoystickDisconnected;
  unplugged.joystickConnect.joystickId = 0;
  pad(unplugged);
  step(50);
  EXPECT_FLOAT_EQ(p_player->getPosition().getX(), 8.5f);
}

TEST_F(PlayerPhysics, AKeyAndTheStickTogetherWalkAsFastAsOne) {
  step(50);
  pad(padAxis(sf::Joystick::X, 100));
  key(ov::Keyboard::D, ov::KEY_DOWN);
  step(50);
  EXPECT_FLOAT_EQ(p_player->getPosition().getX(), 11.5f);  // One walk of 1.5 cells.
  step(50);  // The key is no longer held: the stick walks on.
  EXPECT_FLOAT_EQ(p_player->getPosition().getX(), 13.0f);
}

TEST_F(PlayerPhysics, ButtonZeroJumpsOffAWallAndButtonsOneAndTwoFlipGravity) {
  wallAt(10, 22);
  step();  // In the air: no jump.
  double falling = p_player->getVerticalVelocity();
  pad(padButton(0));
  EXPECT_EQ(p_player->getVerticalVelocity(), falling);
  ASSERT_TRUE(stepUntilOnGround());
  pad(padButton(0));
  EXPECT_EQ(p_player->getVerticalVelocity(), -16 * 0.033);

  pad(padButton(1));
  EXPECT_EQ(p_player->getGravity(), -1.0);
  pad(padButton(2));
  EXPECT_EQ(p_player->getGravity(), 1.0);
  pad(padButton(3));  // Any other button does nothing.
  EXPECT_EQ(p_player->getGravity(), 1.0);
}

// P, Escape and the pad's start button each pause and resume. While paused no
// key moves the player, the steps move nothing (not even the draining charge)
// and a banner says so; the first step after it spans one frame, not the pause.
TEST_F(PlayerPhysics, PausingFreezesEverythingUntilTheSameKeyResumes) {
  struct Case {
    const char *name;
    std::function<void()> press;
  };
  const Case cases[] = {
      {"P", [this] { key(ov::Keyboard::P, ov::KEY_PRESSED); }},
      {"Escape", [this] { key(ov::Keyboard::ESCAPE, ov::KEY_PRESSED); }},
      {"start button", [] { pad(padButton(PAUSE_BUTTON)); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    p_player->setPosition(ov::Vector(40, 60));
    key(ov::Keyboard::SPACE, ov::KEY_PRESSED);  // Flipped: rising, the charge draining.
    for (int i = 0; i < 5; i++)
      step();
    const Player::State before = p_player->getState();
    const ov::Box view = world().getView();

    c.press();
    ASSERT_TRUE(p_player->isPaused());
    for (int i = 0; i < 20; i++) {
      key(ov::Keyboard::D, ov::KEY_DOWN);
      key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
      key(ov::Keyboard::R, ov::KEY_PRESSED);
      world().update();
      step(i == 0 ? 5000 : FRAME_MS);  // A long pause.
    }
    EXPECT_EQ(p_player->getPosition(), before.position);
    EXPECT_EQ(p_player->getVerticalVelocity(), before.vertical_velocity);
    EXPECT_EQ(p_player->isGravityFlipped(), before.gravity_flipped);
    EXPECT_EQ(p_player->getAntiGravityCharge(), before.anti_gravity_charge);
    EXPECT_EQ(p_player->getPlayTime(), before.play_time);
    EXPECT_EQ(p_player->getDeaths(), 0);
    EXPECT_EQ(world().getView(), view);
    EXPECT_EQ(viewStrings(), std::vector<std::string>{PAUSED_TEXT});

    c.press();
    EXPECT_FALSE(p_player->isPaused());
    world().update();  // The banner goes at the end of the world's update.
    EXPECT_TRUE(viewStrings().empty());
    step();
    EXPECT_NEAR(p_player->getTimeStep(), 0.033, 1e-9);
    EXPECT_EQ(p_player->getAntiGravityCharge(), before.anti_gravity_charge - 1);
    // One frame of flipped gravity on the velocity, and the move it makes.
    EXPECT_NEAR(p_player->getVerticalVelocity(), before.vertical_velocity - 0.033, 1e-9);
    EXPECT_NEAR(p_player->getPosition().getY(),
                before.position.getY() + p_player->getVerticalVelocity(), 1e-4);
    key(ov::Keyboard::SPACE, ov::KEY_PRESSED);  // Back to normal for the next case.
    for (int i = 0; i < 10; i++)
      step();
  }
}

// R sends the player to the start in the next step, as a spike does: gravity
// and charge kept, a death counted, the view back with it.
TEST_F(PlayerPhysics, RestartSendsThePlayerBackToTheStartAsASpikeDoes) {
  auto *p_deaths = new ov::ViewObject;
  p_deaths->setViewString(DEATHS_TAG);
  wallAt(40, 62);
  p_player->setPosition(ov::Vector(40, 50));
  ASSERT_TRUE(stepUntilOnGround());
  key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
  step();
  key(ov::Keyboard::R, ov::KEY_DOWN);  // Only a press restarts.
  step();
  ASSERT_NE(p_player->getPosition(), ov::Vector(10, 5));
  int charge = p_player->getAntiGravityCharge();

  key(ov::Keyboard::R, ov::KEY_PRESSED);
  EXPECT_NE(p_player->getPosition(), ov::Vector(10, 5));  // Not before the step.
  step();
  EXPECT_EQ(p_player->getPosition(), ov::Vector(10, 5));
  EXPECT_EQ(p_player->getVerticalVelocity(), 0.0);
  EXPECT_EQ(p_player->getGravity(), -1.0);
  EXPECT_EQ(p_player->getAntiGravityCharge(), charge - 1);
  EXPECT_EQ(world().getView().getCorner(), ov::Vector(0, 0));
  EXPECT_EQ(p_player->getDeaths(), 1);
  EXPECT_EQ(p_deaths->getValue(), 1);
  step();  // Once only.
  EXPECT_NE(p_player->getPosition(), ov::Vector(10, 5));
  EXPECT_EQ(p_player->getDeaths(), 1);
}

// The time display shows whole seconds of play, told when the second turns.
TEST_F(PlayerPhysics, TheTimeDisplayCountsWholeSecondsOfPlay) {
  auto *p_time = new ov::ViewObject;
  p_time->setViewString(TIME_TAG);
  const int steps_per_second = 1000 / FRAME_MS + 1;  // 31 steps of 33 ms: 1.023 s.
  for (int i = 0; i < steps_per_second - 1; i++)
    step();
  EXPECT_EQ(p_time->getValue(), 0);
  step();
  EXPECT_EQ(p_time->getValue(), 1);
  EXPECT_NEAR(p_player->getPlayTime(), steps_per_second * 0.033, 1e-9);
  for (int i = 0; i < 2 * steps_per_second; i++)
    step(50);
  EXPECT_EQ(p_time->getValue(), (int)(p_player->getPlayTime()));
  EXPECT_EQ(p_time->getValue(), 4);  // 1.023 + 62 x 0.05
}

// A clock the test can wind back, so that a player put back in an earlier
// state reads the same step times as it did the first time. Stands in for
// the fixture's clock for its lifetime.
class RewindableTime : public ov::platform::TimeSource {
 public:
  RewindableTime() : p_before(ov::platform::getTimeSource()) { ov::platform::setTimeSource(this); }
  ~RewindableTime() override { ov::platform::setTimeSource(p_before); }
  std::int64_t nowMicroseconds() override { return now_us; }
  void sleepMilliseconds(int) override {}
  std::int64_t now_us = 1000000000LL;  // Where the fixture's clock starts.

 private:
  ov::platform::TimeSource *p_before;
};

// What a step leaves behind that shows, compared bit for bit.
struct Snapshot {
  float x, y;
  double vertical, horizontal, time_step, play_time;
  int charge, deaths;
  bool flipped, on_ground;
  ov::Vector view;

  bool operator==(const Snapshot &o) const {
    return x == o.x && y == o.y && vertical == o.vertical && horizontal == o.horizontal &&
           time_step == o.time_step && play_time == o.play_time && charge == o.charge &&
           deaths == o.deaths && flipped == o.flipped && on_ground == o.on_ground && view == o.view;
  }
};

// A state taken mid-run (between a step's input and the step, with the stick
// held, gravity flipped and in the air) and put back later plays the rest of
// the run exactly as it went the first time: the solver relies on this.
TEST_F(PlayerPhysics, ARestoredStatePlaysOnExactlyAsTheFirstTime) {
  RewindableTime clock;
  for (int x = 0; x <= 60; x += 3)
    wallAt((float)x, 22);
  wallAt(45, 20);

  // The input of step i, then the step itself, of a varying length.
  auto play = [&](int i) {
    if (i == 12)
      pad(padAxis(sf::Joystick::X, 100));
    if (i == 40)
      pad(padAxis(sf::Joystick::X, 0));
    if (i == 20 || i == 47 || i == 85)
      key(ov::Keyboard::W, ov::KEY_PRESSED);
    if (i == 25 || i == 34)
      key(ov::Keyboard::SPACE, ov::KEY_PRESSED);
    if (i == 60)
      key(ov::Keyboard::R, ov::KEY_PRESSED);
    if (i >= 28 && i < 56)
      key(ov::Keyboard::D, ov::KEY_DOWN);
    if (i >= 65 && i < 80)
      key(ov::Keyboard::A, ov::KEY_DOWN);
  };
  auto stepAndLook = [&](int i) {
    clock.now_us += 1000 * (25 + (i * 7) % 20);
    ov::EventStep event(i);
    p_player->eventHandler(&event);
    return Snapshot{p_player->getPosition().getX(),   p_player->getPosition().getY(),
                    p_player->getVerticalVelocity(),  p_player->getHorizontalVelocity(),
                    p_player->getTimeStep(),          p_player->getPlayTime(),
                    p_player->getAntiGravityCharge(), p_player->getDeaths(),
                    p_player->isGravityFlipped(),     p_player->isOnGround(),
                    world().getView().getCorner()};
  };

  const int saved_at = 30, steps = 90;
  Player::State saved;
  ov::Box saved_view;
  std::int64_t saved_time = 0;
  std::vector<Snapshot> first;
  for (int i = 0; i < steps; i++) {
    play(i);
    if (i == saved_at) {
      saved = p_player->getState();
      saved_view = world().getView();
      saved_time = clock.now_us;
    }
    first.push_back(stepAndLook(i));
  }
  // The run went through what the state must carry.
  ASSERT_TRUE(saved.gravity_flipped);
  ASSERT_TRUE(saved.walked_by_key);
  ASSERT_GT(saved.stick_x, 50);
  ASSERT_EQ(p_player->getDeaths(), 1);

  p_player->setState(saved);
  world().setView(saved_view);
  clock.now_us = saved_time;
  for (int i = saved_at; i < steps; i++) {
    if (i > saved_at)
      play(i);
    EXPECT_TRUE(stepAndLook(i) == first[(std::size_t)i]) << "step " << i;
  }
}

}  // namespace
