// The game object: ids, defaults, setters and their refusals, kinematics,
// event interests, path events and path walking.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <orvane/input/InputManager.h>
#include <orvane/network/NetworkManager.h>
#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

using ov::Vector;

// An object whose modified flags a test can clear.
class Flagged : public ov::Object {
 public:
  // Walks every attribute index from 0 to ATTRIBUTE_COUNT - 1 and clears its flag through the
  // protected setter. A test can then see exactly which attributes a single call marks.
  void clearFlags() {
    for (int i = 0; i < ov::ATTRIBUTE_COUNT; i++)
      setModified(static_cast<ov::ObjectAttribute>(i), false);
  }
};

// Each test runs in a started world. Objects made with new while it runs are taken by the world,
// so the tests delete them only through markForDelete and update.
class ObjectTest : public ::testing::Test {
 protected:
  ovtest::StartedWorld world;
  ov::WorldManager &wm = ov::WorldManager::getInstance();
};

// The first object in each test gets id 1. setId(10) pushes the counter so the next object gets
// 11. setId(5) is below the counter, so it does not lower it, and the next id is 12. Id 2 is now
// nobody's.
TEST_F(ObjectTest, IdsCountFromOneAndSetIdMovesTheCounterOnlyForward) {
  auto *p_first = new ov::Object;
  auto *p_second = new ov::Object;
  EXPECT_EQ(p_first->getId(), 1);
  EXPECT_EQ(p_second->getId(), 2);
  p_first->setId(10);
  EXPECT_EQ((new ov::Object)->getId(), 11);
  p_second->setId(5);
  EXPECT_EQ(p_second->getId(), 5);
  EXPECT_EQ((new ov::Object)->getId(), 12);
  EXPECT_EQ(wm.objectWithId(10), p_first);
  EXPECT_EQ(wm.objectWithId(2), nullptr);
}

// The counter stops at the largest int instead of overflowing (an id read
// from text can be anything).
TEST_F(ObjectTest, IdCounterStopsAtTheLargestInt) {
  // Once the counter reaches INT_MAX it hands out INT_MAX again, so ids can repeat there.
  auto *p_o = new ov::Object;
  p_o->setId(INT_MAX - 1);
  EXPECT_EQ((new ov::Object)->getId(), INT_MAX);
  EXPECT_EQ((new ov::Object)->getId(), INT_MAX);
  p_o->setId(INT_MAX);
  EXPECT_EQ(p_o->getId(), INT_MAX);
  EXPECT_EQ((new ov::Object)->getId(), INT_MAX);
}

TEST_F(ObjectTest, NewObjectHasTheDefaults) {
  auto *p_o = new ov::Object;
  EXPECT_EQ(p_o->getType(), "(Undefined)");
  EXPECT_TRUE(p_o->isActive());
  EXPECT_TRUE(p_o->isVisible());
  // The default box is 0.99 wide and high, offset by -0.5 from the position.
  EXPECT_EQ(p_o->getBox(), ov::Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
  EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
  EXPECT_EQ(p_o->getSpeed(), 0);
  EXPECT_EQ(p_o->getAcceleration(), Vector(0, 0));
  EXPECT_EQ(p_o->getAltitude(), 2);
  EXPECT_EQ(p_o->getSolidness(), ov::HARD);
  EXPECT_TRUE(p_o->isSolid());
  EXPECT_FALSE(p_o->getNoSoft());
  EXPECT_FALSE(p_o->getFollowPath());
  EXPECT_FALSE(p_o->getAvoidCollisions());
  // Every attribute starts marked modified.
  for (int i = 0; i < ov::ATTRIBUTE_COUNT; i++)
    EXPECT_TRUE(p_o->isModified(static_cast<ov::ObjectAttribute>(i))) << i;
  // toString gives id, type and position, separated by commas.
  EXPECT_EQ(p_o->toString(), "1, (Undefined), (1,1)");
  p_o->setType("wall");
  p_o->setPosition(Vector(10, 5));
  EXPECT_EQ(p_o->toString(), "1, wall, (10,5)");
}

TEST_F(ObjectTest, AltitudeAndSolidnessRefuseValuesOutOfRange) {
  auto *p_o = new ov::Object;
  // Valid altitudes are [0,4]. A refused value keeps the previous one. Trace: 5 and -1 are refused
  // and the altitude stays 2, then 4 is accepted.
  const struct {
    int altitude;
    int result;
  } altitudes[] = {{5, -1}, {-1, -1}, {4, 0}, {0, 0}, {2, 0}};
  for (const auto &c : altitudes) {
    int before = p_o->getAltitude();
    EXPECT_EQ(p_o->setAltitude(c.altitude), c.result) << c.altitude;
    EXPECT_EQ(p_o->getAltitude(), c.result == 0 ? c.altitude : before);
  }
  EXPECT_EQ(world.log.count("Object::setAltitude(): Altitude 5 not in range [0,4].  Ignored."), 1);
  EXPECT_EQ(world.log.count("Object::setAltitude(): Altitude -1 not in range [0,4].  Ignored."), 1);

  // A value outside the three solidness names is refused, logged and leaves HARD.
  EXPECT_EQ(p_o->setSolidness(static_cast<ov::Solidness>(3)), -1);
  EXPECT_EQ(p_o->getSolidness(), ov::HARD);
  EXPECT_TRUE(
      world.log.contains("Object::setSolidness(): Solidness 3 not one of HARD, SOFT or SPECTRAL."));
  EXPECT_EQ(p_o->setSolidness(ov::HARD), 0);
  EXPECT_EQ(p_o->setSolidness(ov::SOFT), 0);
  // SOFT still counts as solid; only SPECTRAL does not.
  EXPECT_TRUE(p_o->isSolid());
  EXPECT_EQ(p_o->setSolidness(ov::SPECTRAL), 0);
  EXPECT_FALSE(p_o->isSolid());
}

// Each setter given the value the object already has returns 0 and marks nothing.
TEST_F(ObjectTest, UnchangedValuesMarkNothing) {
  auto *p_o = new Flagged;
  p_o->clearFlags();
  EXPECT_EQ(p_o->setPosition(Vector(1, 1)), 0);
  EXPECT_EQ(p_o->setActive(true), 0);
  EXPECT_EQ(p_o->setVisible(true), 0);
  EXPECT_EQ(p_o->setAltitude(2), 0);
  EXPECT_EQ(p_o->setSolidness(ov::HARD), 0);
  p_o->setBox(p_o->getBox());
  p_o->setId(p_o->getId());
  p_o->applyAcceleration();  // Zero acceleration: the velocity is not touched.
  EXPECT_FALSE(p_o->isModified());

  // Each case clears the flags, makes one change and then checks that exactly the listed
  // attributes are marked. setType marks TYPE even when the type is unchanged, and setVelocity
  // marks both SPEED and DIRECTION.
  const struct {
    const char *what;
    std::function<void()> change;
    std::vector<ov::ObjectAttribute> marked;
  } cases[] = {
      {"position", [&] { p_o->setPosition(Vector(2, 1)); }, {ov::POSITION}},
      {"type, even unchanged", [&] { p_o->setType(p_o->getType()); }, {ov::TYPE}},
      {"velocity", [&] { p_o->setVelocity(Vector(1, 0)); }, {ov::SPEED, ov::DIRECTION}},
      {"acceleration",
       [&] {
         // The acceleration is still zero here, so this call marks nothing and only
         // setAcceleration marks ACCELERATION.
         p_o->applyAcceleration();
         p_o->setAcceleration(Vector(0, 1));
       },
       {ov::ACCELERATION}},
      {"box", [&] { p_o->setBox(ov::Box(Vector(0, 0), 2, 2)); }, {ov::BOX}},
      {"altitude", [&] { p_o->setAltitude(3); }, {ov::ALTITUDE}},
      {"interest", [&] { p_o->registerInterest(ov::VIEW_EVENT); }, {ov::EVENTS}},
  };
  for (const auto &c : cases) {
    p_o->clearFlags();
    c.change();
    for (int i = 0; i < ov::ATTRIBUTE_COUNT; i++) {
      auto attribute = static_cast<ov::ObjectAttribute>(i);
      bool expected = std::find(c.marked.begin(), c.marked.end(), attribute) != c.marked.end();
      EXPECT_EQ(p_o->isModified(attribute), expected) << c.what << ", attribute " << i;
    }
  }
}

// Velocity (3,4) has length 5, so speed is 5 and direction is (0.6,0.8). predictPosition adds the
// velocity to the position (1,1), giving (4,5).
TEST_F(ObjectTest, VelocityIsSpeedAlongAUnitDirection) {
  auto *p_o = new ov::Object;
  p_o->setVelocity(Vector(3, 4));
  EXPECT_EQ(p_o->getSpeed(), 5);
  EXPECT_EQ(p_o->getDirection(), Vector(0.6f, 0.8f));
  EXPECT_FLOAT_EQ(p_o->getVelocity().getX(), 3);
  EXPECT_FLOAT_EQ(p_o->getVelocity().getY(), 4);
  EXPECT_FLOAT_EQ(p_o->predictPosition().getX(), 4);
  EXPECT_FLOAT_EQ(p_o->predictPosition().getY(), 5);

  p_o->setVelocity(Vector(0, 0));
  EXPECT_EQ(p_o->getSpeed(), 0);
  EXPECT_EQ(p_o->getDirection(), Vector(0, 0));

  p_o->setDirection(Vector(3, 0));  // Taken as given, not normalised.
  EXPECT_EQ(p_o->getDirection(), Vector(3, 0));

  // Velocity (1,0) plus acceleration (0,0.5) gives (1,0.5), whose length is sqrt(1.25), about
  // 1.118. The new direction is that velocity divided by its length.
  p_o->setDirection(Vector(1, 0));
  p_o->setSpeed(1);
  p_o->setAcceleration(Vector(0, 0.5f));
  p_o->applyAcceleration();
  EXPECT_FLOAT_EQ(p_o->getSpeed(), std::sqrt(1.25f));
  EXPECT_FLOAT_EQ(p_o->getDirection().getX(), 1 / std::sqrt(1.25f));
  EXPECT_FLOAT_EQ(p_o->getDirection().getY(), 0.5f / std::sqrt(1.25f));

  // Aiming at its own position gives a zero direction. Aiming at an offset of (0,-7) gives the
  // unit vector (0,-1).
  p_o->setDirectionTo(p_o->getPosition());
  EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
  p_o->setDirectionTo(p_o->getPosition() + Vector(0, -7));
  EXPECT_EQ(p_o->getDirection(), Vector(0, -1));
}

// onEvent returns how many objects were handed the event. The 101st interest is refused and
// logged, so game-extra reaches nobody until a slot is freed by unregistering game-0.
TEST_F(ObjectTest, AtMostAHundredInterestsAndEachGoesToItsManager) {
  auto *p_o = new ovtest::Recorder;
  for (int i = 0; i < ov::MAX_OBJ_EVENTS; i++)
    ASSERT_EQ(p_o->registerInterest("game-" + std::to_string(i)), 0) << i;
  EXPECT_EQ(p_o->registerInterest("game-extra"), -1);
  EXPECT_TRUE(world.log.contains(
      "Object::registerInterest(): maximum (100) reached, cannot register for event 'game-extra'"));
  ov::Event extra;
  extra.setType("game-extra");
  EXPECT_EQ(wm.onEvent(&extra), 0);

  ASSERT_EQ(p_o->unregisterInterest("game-0"), 0);
  EXPECT_EQ(p_o->registerInterest("game-extra"), 0);
  EXPECT_EQ(wm.onEvent(&extra), 1);

  // Step events are served by the game manager, not the world.
  auto *p_stepper = new ovtest::Recorder;
  ASSERT_EQ(p_stepper->registerInterest(ov::STEP_EVENT), 0);
  ov::EventStep step(3);
  EXPECT_EQ(ov::GameManager::getInstance().onEvent(&step), 1);
  EXPECT_EQ(p_stepper->count(ov::STEP_EVENT), 1);

  // One registered with the game manager directly is handed the same step, through
  // any reference to it.
  auto *p_direct = new ovtest::Recorder;
  // Called through the Manager base reference, so both registration and delivery must work there.
  // The step then reaches two objects, and the stepper has now seen two steps.
  ov::Manager &game_manager = ov::GameManager::getInstance();
  ASSERT_EQ(game_manager.registerInterest(p_direct, ov::STEP_EVENT), 0);
  EXPECT_EQ(game_manager.onEvent(&step), 2);
  EXPECT_EQ(p_direct->count(ov::STEP_EVENT), 1);
  EXPECT_EQ(p_stepper->count(ov::STEP_EVENT), 2);
  ASSERT_EQ(game_manager.unregisterInterest(p_direct, ov::STEP_EVENT), 0);
}

// For each type, registering through the object must land with the listed manager: that manager
// delivers to one object, and after unregistering it delivers to none.
TEST_F(ObjectTest, EachInterestGoesToTheManagerThatServesItsType) {
  const struct {
    std::string type;
    ov::Manager &manager;
  } cases[] = {
      {ov::KEYBOARD_EVENT, ov::InputManager::getInstance()},
      {ov::MOUSE_EVENT, ov::InputManager::getInstance()},
      {ov::TEXT_EVENT, ov::InputManager::getInstance()},
      {ov::STEP_EVENT, ov::GameManager::getInstance()},
      {ov::NETWORK_EVENT, ov::NetworkManager::getInstance()},
      {ov::CUSTOM_NETWORK_EVENT, ov::NetworkManager::getInstance()},
      {ov::KEYBOARD_NETWORK_EVENT, ov::NetworkManager::getInstance()},
      {ov::MOUSE_NETWORK_EVENT, ov::NetworkManager::getInstance()},
      {ov::VIEW_EVENT, wm},
      {"game-event", wm},
  };
  for (const auto &c : cases) {
    auto *p_o = new ovtest::Recorder;
    ov::Event event;
    event.setType(c.type);
    EXPECT_EQ(p_o->registerInterest(c.type), 0) << c.type;
    EXPECT_EQ(c.manager.onEvent(&event), 1) << c.type;
    EXPECT_EQ(p_o->unregisterInterest(c.type), 0) << c.type;  // Back through the same manager.
    EXPECT_EQ(c.manager.onEvent(&event), 0) << c.type;
  }
}

TEST_F(ObjectTest, AMarkedObjectStillGetsTheStepsEventsAndCanTellItIsMarked) {
  // A monster slain early in the step still receives the world's turn event;
  // only the handler's own check keeps it from biting back.
  auto *p_monster = new ovtest::Recorder;
  auto *p_other = new ovtest::Recorder;
  int bites = 0, destroyed = 0;
  // The counter is checked after update to show that marking alone destroys nothing.
  p_monster->p_destroyed = &destroyed;
  p_monster->on_event = [&](const ov::Event *) {
    if (!p_monster->isMarkedForDelete())
      bites++;
  };
  ASSERT_EQ(p_monster->registerInterest("world-turn"), 0);
  ov::Event turn;
  turn.setType("world-turn");

  EXPECT_FALSE(p_monster->isMarkedForDelete());
  wm.onEvent(&turn);
  EXPECT_EQ(bites, 1);
  ASSERT_EQ(wm.markForDelete(p_monster), 0);
  EXPECT_TRUE(p_monster->isMarkedForDelete());
  EXPECT_FALSE(p_other->isMarkedForDelete());
  // Delivery is counted even though the handler did nothing.
  EXPECT_EQ(wm.onEvent(&turn), 1);  // Delivered, and declined.
  EXPECT_EQ(p_monster->count("world-turn"), 2);
  EXPECT_EQ(bites, 1);
  wm.update();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(p_other->isMarkedForDelete());
}

TEST_F(ObjectTest, RefusedAndRepeatedInterests) {
  auto *p_o = new ovtest::Recorder;
  // The collision interest is refused and recorded nowhere, so unregistering it also fails.
  EXPECT_EQ(p_o->registerInterest(ov::COLLISION_EVENT), -1);  // The world raises it itself.
  EXPECT_TRUE(
      world.log.contains("WorldManager::isValid(): Event ov-collision handled automatically."));
  EXPECT_EQ(p_o->unregisterInterest(ov::COLLISION_EVENT), -1);  // Nothing was recorded.
  EXPECT_TRUE(world.log.contains(
      "Object::unregisterInterest(): event 'ov-collision' not previously registered"));

  ASSERT_EQ(p_o->registerInterest(ov::VIEW_EVENT), 0);
  // A repeated interest is delivered twice; one unregister removes one of them.
  ASSERT_EQ(p_o->registerInterest(ov::VIEW_EVENT), 0);
  ov::EventView view;
  EXPECT_EQ(wm.onEvent(&view), 2);
  ASSERT_EQ(p_o->unregisterInterest(ov::VIEW_EVENT), 0);
  EXPECT_EQ(wm.onEvent(&view), 1);
}

// After destruction, no manager delivers to it: the step, view and game events each reach 0
// objects.
TEST_F(ObjectTest, DestructionDropsEveryInterest) {
  auto *p_o = new ovtest::Recorder;
  ASSERT_EQ(p_o->registerInterest(ov::STEP_EVENT), 0);
  ASSERT_EQ(p_o->registerInterest(ov::VIEW_EVENT), 0);
  ASSERT_EQ(p_o->registerInterest("game-event"), 0);
  wm.markForDelete(p_o);
  wm.update();
  ov::EventStep step;
  ov::EventView view;
  ov::Event game;
  game.setType("game-event");
  EXPECT_EQ(ov::GameManager::getInstance().onEvent(&step), 0);
  EXPECT_EQ(wm.onEvent(&view), 0);
  EXPECT_EQ(wm.onEvent(&game), 0);
}

// Status 0 is handled, returning 1, but the path is not adopted. Status 2 is adopted and turns
// following on. From (1,1), the first node (1,5) gives direction (0,1).
TEST_F(ObjectTest, PathEventsAreAdoptedWhenAPathWasFound) {
  auto *p_o = new ov::Object;
  ov::Path path;
  path.setNodes({Vector(1, 5), Vector(1, 9)});
  ov::EventPath none(path);
  none.setStatus(0);
  EXPECT_EQ(p_o->eventHandler(&none), 1);
  EXPECT_FALSE(p_o->getFollowPath());
  EXPECT_TRUE(p_o->getPath().getNodes().empty());

  ov::EventPath found(path);
  found.setStatus(2);
  EXPECT_EQ(p_o->eventHandler(&found), 1);
  EXPECT_TRUE(p_o->getFollowPath());
  EXPECT_EQ(p_o->getPath().getNodes().size(), 2u);
  EXPECT_EQ(p_o->getDirection(), Vector(0, 1));  // Aimed at the first node.

  // A plain event carrying the path type fails the cast and is reported as not handled. A step is
  // not handled by a bare object either.
  ov::Event fake;
  fake.setType(ov::PATH_EVENT);
  EXPECT_EQ(p_o->eventHandler(&fake), 0);
  EXPECT_TRUE(
      world.log.contains("Object::eventHandler(): Error! Dynamic cast to EventPath failed."));
  ov::EventStep step;
  EXPECT_EQ(p_o->eventHandler(&step), 0);
}

// Speed 4 sets the jump reach at 0.75 × 4 = 3. Trace from (1,1): the nodes are 2, 3 and 3 cells
// apart, so all three are jumped. The path is then done, following stops and the direction is
// zeroed.
TEST_F(ObjectTest, PathWalkingJumpsToNodesWithinThreeQuartersOfTheSpeed) {
  auto *p_o = new ov::Object;
  p_o->setSpeed(4);  // Jumps reach nodes within 3 cells.
  ov::Path path;
  path.setNodes({Vector(3, 1), Vector(6, 1), Vector(6, 4)});
  p_o->setPath(path);
  p_o->setFollowPath(true);
  p_o->moveAlongPath();
  EXPECT_EQ(p_o->getPosition(), Vector(6, 4));
  EXPECT_FALSE(p_o->getFollowPath());
  EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
  EXPECT_TRUE(p_o->getPath().isDone());

  // A far node is aimed at, not reached.
  path.setNodes({Vector(7, 4), Vector(16, 4)});
  p_o->setPath(path);
  p_o->setFollowPath(true);
  p_o->moveAlongPath();
  EXPECT_EQ(p_o->getPosition(), Vector(7, 4));
  EXPECT_EQ(p_o->getDirection(), Vector(1, 0));
  EXPECT_TRUE(p_o->getFollowPath());
  EXPECT_EQ(p_o->getPath().getIndex(), 1);

  // Without speed only the node it stands on is passed.
  p_o->setSpeed(0);
  path.setNodes({Vector(7, 4), Vector(7, 5)});
  p_o->setPath(path);
  p_o->moveAlongPath();
  EXPECT_EQ(p_o->getPosition(), Vector(7, 4));
  EXPECT_EQ(p_o->getPath().getIndex(), 1);
  EXPECT_EQ(p_o->getDirection(), Vector(0, 1));

  // Not following: nothing happens.
  p_o->setFollowPath(false);
  p_o->setSpeed(10);
  p_o->moveAlongPath();
  EXPECT_EQ(p_o->getPosition(), Vector(7, 4));
}

// The world box is the box corner plus the position: (-1,-2) + (10,20) = (9,18). Passing (0,0)
// leaves the box as it is. From (10,20) to (13,24) the offsets are 3 and 4, so the distance is 5.
// Either object being null gives -1.
TEST_F(ObjectTest, WorldBoxAndDistance) {
  auto *p_a = new ov::Object;
  auto *p_b = new ov::Object;
  p_a->setPosition(Vector(10, 20));
  p_a->setBox(ov::Box(Vector(-1, -2), 3, 4));
  EXPECT_EQ(ov::getWorldBox(p_a), ov::Box(Vector(9, 18), 3, 4));
  EXPECT_EQ(ov::getWorldBox(p_a, Vector(0, 0)), ov::Box(Vector(-1, -2), 3, 4));
  p_b->setPosition(Vector(13, 24));
  EXPECT_EQ(ov::distance(p_a, p_b), 5);
  EXPECT_EQ(ov::distance(p_a, nullptr), -1);
  EXPECT_EQ(ov::distance(nullptr, p_b), -1);
}

// Made before the world starts: it exists, but the world never sees it.
TEST(ObjectOutsideTheWorld, IsNotInsertedBeforeTheWorldStarts) {
  // There is no started world here. Log level 2 lets the warning reach the log.
  ovtest::LogCapture log;
  ov::LogManager::getInstance().setLogLevel(2);
  auto *p_early = new ov::Object;
  EXPECT_TRUE(log.contains("WorldManager::insertObject(): Warning! Not adding Object 1"));
  EXPECT_TRUE(log.contains("                              because WorldManager not started."));

  ov::WorldManager &wm = ov::WorldManager::getInstance();
  ASSERT_EQ(wm.startUp(), 0);
  // The object is not in the world, so update does not move it despite its velocity, and the
  // world's list is empty.
  p_early->setVelocity(Vector(1, 0));
  wm.update();
  EXPECT_EQ(p_early->getPosition(), Vector(1, 1));
  EXPECT_EQ(wm.getAllObjects(true).getCount(), 0);

  // A new box (as setSprite gives) must not slip it into the world either.
  p_early->setBox(ov::Box(Vector(-1, -1), 2, 2));
  // Checked after the box change, because that change could re-file the object.
  bool in_world = wm.objectWithId(p_early->getId()) != nullptr;
  EXPECT_FALSE(in_world);
  wm.shutDown();  // Destroys it if it did get in.
  if (!in_world)
    delete p_early;  // The world did not own it.
}

}  // namespace
