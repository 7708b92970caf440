// The world manager: moving with the collision rules, sliding, out-of-world
// events, the world step, deletion, queries and the collision normal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

using ov::Vector;
using ovtest::Recorder;

// Each test gets a world bounded by a 100 by 100 box from the origin, so the objects placed below
// at small coordinates stay inside it and raise no out-of-world events.
class WorldManagerTest : public ::testing::Test {
 protected:
  WorldManagerTest() { wm.setBoundary(ov::Box(Vector(0, 0), 100, 100)); }

  // Objects are made with new and never deleted by the tests; the shutDown test below shows the
  // world destroying every object it holds, marked or not. The default HARD makes a plain call
  // build a wall or a blocking mover.
  Recorder *at(float x, float y, ov::Solidness solidness = ov::HARD) {
    auto *p_o = new Recorder;
    p_o->setPosition(Vector(x, y));
    p_o->setSolidness(solidness);
    return p_o;
  }

  ovtest::StartedWorld world;
  // Members are initialised in declaration order, so world is built before this reference is
  // bound, and the constructor body's setBoundary runs only after both.
  ov::WorldManager &wm = ov::WorldManager::getInstance();
};

// Keeps the list's own order, so comparing the result with an expected vector also checks the
// order the world returns; an empty list gives an empty vector.
std::vector<int> ids(const ov::ObjectList &list) {
  std::vector<int> result;
  for (ov::ObjectListIterator li(&list); !li.isDone(); li.next())
    result.push_back(li.currentObject()->getId());
  return result;
}

// The hard mover at x 4 tries to step onto the hard wall at x 5: the move is refused with -1 and
// the mover stays put.
TEST_F(WorldManagerTest, HardMoverStopsAtAHardWallAndBothHearOfIt) {
  Recorder *p_wall = at(5, 5);
  Recorder *p_mover = at(4, 5);
  EXPECT_EQ(wm.moveObject(p_mover, Vector(5, 5)), -1);
  EXPECT_EQ(p_mover->getPosition(), Vector(4, 5));
  // The mover and the wall get the same event: the mover is object 1, the wall is object 2, and
  // the position is the intended destination (5, 5), not where the mover stopped.
  for (Recorder *p_r : {p_mover, p_wall}) {
    ASSERT_EQ(p_r->collisions.size(), 1u);
    EXPECT_EQ(p_r->collisions[0].getObject1(), p_mover);
    EXPECT_EQ(p_r->collisions[0].getObject2(), p_wall);
    EXPECT_EQ(p_r->collisions[0].getPosition(), Vector(5, 5));
  }
}

// Each row gives the mover's solidness and no-soft flag, the other object's solidness, whether the
// move goes ahead, and whether both objects hear a collision. A soft mover with no-soft passes
// hard objects but not soft ones, and SPECTRAL on either side means no event at all.
TEST_F(WorldManagerTest, SolidnessDecidesWhetherAMoveGoesAhead) {
  const struct {
    const char *what;
    ov::Solidness mover;
    bool no_soft;
    ov::Solidness other;
    bool moves;
    bool events;
  } cases[] = {
      {"hard into hard", ov::HARD, false, ov::HARD, false, true},
      {"hard into soft", ov::HARD, false, ov::SOFT, true, true},
      {"hard with no_soft into soft", ov::HARD, true, ov::SOFT, false, true},
      {"hard with no_soft into hard", ov::HARD, true, ov::HARD, false, true},
      {"soft into hard", ov::SOFT, false, ov::HARD, true, true},
      {"soft into soft", ov::SOFT, false, ov::SOFT, true, true},
      {"soft with no_soft into soft", ov::SOFT, true, ov::SOFT, false, true},
      {"soft with no_soft into hard", ov::SOFT, true, ov::HARD, true, true},
      {"spectral into hard", ov::SPECTRAL, true, ov::HARD, true, false},
      {"hard into spectral", ov::HARD, true, ov::SPECTRAL, true, false},
  };
  float y = 5;
  for (const auto &c : cases) {
    Recorder *p_other = at(5, y, c.other);
    Recorder *p_mover = at(4, y, c.mover);
    p_mover->setNoSoft(c.no_soft);
    // A move that goes ahead returns 0 and one that is blocked returns -1; the streamed label
    // names the failing row.
    EXPECT_EQ(wm.moveObject(p_mover, Vector(5, y)), c.moves ? 0 : -1) << c.what;
    EXPECT_EQ(p_mover->getPosition(), Vector(c.moves ? 5 : 4, y)) << c.what;
    EXPECT_EQ(p_mover->collisions.size(), c.events ? 1u : 0u) << c.what;
    EXPECT_EQ(p_other->collisions.size(), c.events ? 1u : 0u) << c.what;
    y += 3;  // Each pair on its own row.
  }
}

TEST_F(WorldManagerTest, EveryMoveThatEndsOverlappingSendsEvents) {
  Recorder *p_wall = at(5, 5);
  p_wall->setBox(ov::Box(Vector(-1.5f, -0.5f), 2.99f, 0.99f));  // From x 3.5 to 6.49.
  Recorder *p_ghost = at(3, 5, ov::SOFT);
  p_ghost->setVelocity(Vector(1, 0));
  // At velocity 1, four steps take the ghost from x 3 to x 7. Its box starts clear of the wall
  // (2.5 to 3.49 against 3.5) and is clear again at 7 (6.5 to 7.49 against 6.49).
  for (int i = 0; i < 4; i++)
    wm.update();
  // At 4, 5 and 6 it overlaps the wall; at 7 it is clear again.
  EXPECT_EQ(p_ghost->getPosition(), Vector(7, 5));
  EXPECT_EQ(p_ghost->count(ov::COLLISION_EVENT), 3);
  EXPECT_EQ(p_wall->count(ov::COLLISION_EVENT), 3);

  // Objects that overlap without moving hear nothing.
  Recorder *p_still = at(20, 20);
  // A second hard object is placed on the first; only the world keeps its pointer.
  at(20, 20);
  wm.update();
  EXPECT_TRUE(p_still->collisions.empty());
}

TEST_F(WorldManagerTest, MoverHearsOfEachObjectBeforeThatObjectDoes) {
  std::vector<std::string> heard;
  // Each listener replaces a recorder's handler with one that logs its name and object 2 of the
  // event, which is the object collided with. The static_cast holds because only collision events
  // arrive during this move.
  auto listen = [&heard](Recorder *p_r, std::string name) {
    p_r->on_event = [&heard, name](const ov::Event *p_e) {
      auto p_c = static_cast<const ov::EventCollision *>(p_e);
      heard.push_back(name + ":" + std::to_string(p_c->getObject2()->getId()));
    };
  };
  Recorder *p_mover = at(4, 5);
  // Both targets are SOFT, so the hard mover passes through and each overlap is delivered rather
  // than stopping at the first.
  Recorder *p_a = at(5, 5, ov::SOFT);
  Recorder *p_b = at(5.2f, 5, ov::SOFT);
  listen(p_mover, "mover");
  listen(p_a, "a");
  listen(p_b, "b");
  EXPECT_EQ(wm.moveObject(p_mover, Vector(5, 5)), 0);
  std::string a = std::to_string(p_a->getId()), b = std::to_string(p_b->getId());
  // For each overlapped object in turn, the mover hears first and then that object, before the
  // next object is handled.
  EXPECT_EQ(heard, (std::vector<std::string>{"mover:" + a, "a:" + a, "mover:" + b, "b:" + b}));
}

// The block is decided on the solidness as it is after both handlers ran.
TEST_F(WorldManagerTest, CollisionHandlersCanChangeTheOutcome) {
  Recorder *p_door = at(5, 5);
  Recorder *p_mover = at(4, 5);
  // The door's handler runs inside moveObject. Once it has turned the door SPECTRAL, the
  // hard-into-hard block no longer applies, and the move returns 0.
  p_door->on_event = [p_door](const ov::Event *) { p_door->setSolidness(ov::SPECTRAL); };
  EXPECT_EQ(wm.moveObject(p_mover, Vector(5, 5)), 0);
  EXPECT_EQ(p_mover->getPosition(), Vector(5, 5));

  Recorder *p_trap = at(5, 8, ov::SOFT);
  Recorder *p_victim = at(4, 8);
  // The reverse case: the soft trap turns HARD in its handler, so the hard victim is refused.
  p_trap->on_event = [p_trap](const ov::Event *) { p_trap->setSolidness(ov::HARD); };
  EXPECT_EQ(wm.moveObject(p_victim, Vector(5, 8)), -1);
}

// The floor's box spans x from -5 to 15 and y from 5.5 to 6.49. The mover's velocity is about
// (1.41, 1.41), so its predicted box, y from about 4.91 to 5.90, reaches past the floor's top
// face.
class SlideTest : public WorldManagerTest {
 protected:
  // A wide HARD floor whose top face is at y = 5.5, and a HARD mover above it
  // heading down and to the right at speed 2.
  SlideTest() {
    p_floor = at(5, 6);
    p_floor->setBox(ov::Box(Vector(-10, -0.5f), 20, 0.99f));
    p_mover = at(5, 4);
    Vector down_right(1, 1);
    down_right.normalize();
    p_mover->setDirection(down_right);
    p_mover->setSpeed(2);
    p_mover->setAvoidCollisions(true);
  }
  Recorder *p_floor;
  Recorder *p_mover;
};

// The normal (0, -1) names the floor's top face. Sliding drops the part of the motion into the
// face and keeps the full speed 2 along it, so x goes from 5 to 7 and y stays at 4.
TEST_F(SlideTest, HardMoverSlidesAlongTheFaceAtFullSpeed) {
  EXPECT_EQ(ov::getNormal(p_mover, p_floor), Vector(0, -1));
  EXPECT_EQ(wm.moveObject(p_mover, p_mover->predictPosition()), 0);
  EXPECT_EQ(p_mover->getPosition(), Vector(7, 4));
  EXPECT_TRUE(p_mover->collisions.empty());  // The obstacle slid past gives no event.
  EXPECT_TRUE(p_floor->collisions.empty());
}

TEST_F(SlideTest, SoftObjectsAtTheSlideDestinationStillHearOfIt) {
  // The coin sits exactly at the slide destination (7, 4). It hears the collision at that place,
  // while the floor that was slid along hears nothing.
  Recorder *p_coin = at(7, 4, ov::SOFT);
  EXPECT_EQ(wm.moveObject(p_mover, p_mover->predictPosition()), 0);
  EXPECT_EQ(p_mover->getPosition(), Vector(7, 4));
  EXPECT_EQ(p_coin->collisions.size(), 1u);
  EXPECT_EQ(p_coin->collisions[0].getPosition(), Vector(7, 4));
  EXPECT_TRUE(p_floor->collisions.empty());
}

TEST_F(SlideTest, ABlockedSlideIsADoubleCollision) {
  // The log level is raised before the move so that the double-collision message reaches
  // world.log.
  ov::LogManager::getInstance().setLogLevel(5);
  // A hard block at the slide destination refuses the slide as well. The mover stays at (5, 4)
  // with -1, and no object gets an event.
  Recorder *p_block = at(7, 4);
  EXPECT_EQ(wm.moveObject(p_mover, p_mover->predictPosition()), -1);
  EXPECT_EQ(p_mover->getPosition(), Vector(5, 4));
  EXPECT_TRUE(world.log.contains(
      "WorldManager::moveObject(): Double collision. Object (avoid obstacles) cannot move."));
  EXPECT_TRUE(p_mover->collisions.empty());
  EXPECT_TRUE(p_block->collisions.empty());
  EXPECT_TRUE(p_floor->collisions.empty());
}

TEST_F(SlideTest, WithoutAvoidingTheMoverJustStops) {
  p_mover->setAvoidCollisions(false);
  // Without avoidance the plain collision rule applies: the move is refused, and the floor hears
  // of it.
  EXPECT_EQ(wm.moveObject(p_mover, p_mover->predictPosition()), -1);
  EXPECT_EQ(p_mover->getPosition(), Vector(5, 4));
  EXPECT_EQ(p_floor->collisions.size(), 1u);
}

// The wall's box spans 4.5 to 5.49 on both axes. getNormal works from the mover's position and
// velocity alone, so one mover is moved from case to case without moveObject.
TEST_F(WorldManagerTest, CollisionNormalNamesTheSideMet) {
  const struct {
    const char *what;
    Vector from, velocity, normal;
  } cases[] = {
      {"down onto the top", Vector(5, 3), Vector(0, 2), Vector(0, -1)},
      {"up into the bottom", Vector(5, 7), Vector(0, -2), Vector(0, 1)},
      {"right into the left side", Vector(3, 5), Vector(2, 0), Vector(-1, 0)},
      {"left into the right side", Vector(7, 5), Vector(-2, 0), Vector(1, 0)},
      {"diagonally onto the top-left corner", Vector(3, 3), Vector(2, 2), Vector(-1, -1)},
      {"diagonally onto the bottom-right corner", Vector(7, 7), Vector(-2, -2), Vector(1, 1)},
  };
  Recorder *p_wall = at(5, 5);
  // The mover starts far away at (20, 20) so that it does not overlap the wall before any case
  // sets its place.
  Recorder *p_mover = at(20, 20);
  for (const auto &c : cases) {
    p_mover->setPosition(c.from);
    p_mover->setVelocity(c.velocity);
    EXPECT_EQ(ov::getNormal(p_mover, p_wall), c.normal) << c.what;
  }
  // None of the six cases fell back to the zero normal, since that fallback writes a getNormal()
  // line to the log.
  EXPECT_FALSE(world.log.contains("getNormal()"));

  // Deep inside the obstacle at every try: no side can be told.
  p_wall->setBox(ov::Box(Vector(-5, -5), 10, 10));
  p_mover->setPosition(Vector(5, 5));
  p_mover->setVelocity(Vector(1, 0));
  EXPECT_EQ(ov::getNormal(p_mover, p_wall), Vector(0, 0));
  EXPECT_TRUE(world.log.contains("getNormal(): collision not detected. Returning (0,0)."));
}

TEST_F(WorldManagerTest, LeavingTheBoundaryGivesOneOutEvent) {
  wm.setBoundary(ov::Box(Vector(0, 0), 20, 20));
  // SPECTRAL keeps collisions out of this test; only out events are counted.
  Recorder *p_o = at(18.5f, 10, ov::SPECTRAL);
  p_o->setVelocity(Vector(2, 0));
  wm.update();  // Box now from 20 to 20.99: touching the edge is still inside.
  EXPECT_EQ(p_o->count(ov::OUT_EVENT), 0);
  wm.update();  // Wholly outside.
  EXPECT_EQ(p_o->count(ov::OUT_EVENT), 1);
  wm.update();  // Further outside: nothing new.
  EXPECT_EQ(p_o->count(ov::OUT_EVENT), 1);

  // Coming back in and leaving again counts again; a direct setPosition never does.
  p_o->setPosition(Vector(10, 10));
  EXPECT_EQ(p_o->count(ov::OUT_EVENT), 1);
  EXPECT_EQ(wm.moveObject(p_o, Vector(-5, 10)), 0);
  EXPECT_EQ(p_o->count(ov::OUT_EVENT), 2);
}

// A step moves with the velocity held at its start and only then adds the acceleration. From (1,
// 1) with velocity (1, 0), the first step reaches (2, 1) and the velocity becomes (1, 1), so the
// second step reaches (3, 2).
TEST_F(WorldManagerTest, UpdateMovesThenFollowsThePathThenAccelerates) {
  Recorder *p_o = at(1, 1, ov::SPECTRAL);
  p_o->setVelocity(Vector(1, 0));
  p_o->setAcceleration(Vector(0, 1));
  wm.update();
  EXPECT_EQ(p_o->getPosition(), Vector(2, 1));  // Moved with the old velocity.
  EXPECT_FLOAT_EQ(p_o->getVelocity().getY(), 1);
  wm.update();
  EXPECT_FLOAT_EQ(p_o->getPosition().getX(), 3);
  EXPECT_FLOAT_EQ(p_o->getPosition().getY(), 2);

  // An inactive object is kept but not moved.
  Recorder *p_idle = at(10, 10, ov::SPECTRAL);
  p_idle->setVelocity(Vector(1, 0));
  p_idle->setActive(false);
  wm.update();
  EXPECT_EQ(p_idle->getPosition(), Vector(10, 10));
}

TEST_F(WorldManagerTest, ObjectsMadeDuringAStepFirstMoveInTheNext) {
  Recorder *p_spawner = at(5, 5, ov::SOFT);
  Recorder *p_mover = at(4, 5);
  p_mover->setVelocity(Vector(1, 0));
  Recorder *p_spawned = nullptr;
  // The spawner's handler makes one object during the step, when the hard mover reaches the soft
  // spawner. The null check keeps it to one object however often the handler fires.
  p_spawner->on_event = [&](const ov::Event *) {
    if (!p_spawned) {
      p_spawned = at(50, 50, ov::SPECTRAL);
      p_spawned->setVelocity(Vector(1, 0));
    }
  };
  wm.update();
  ASSERT_NE(p_spawned, nullptr);
  // The object made mid-step is not moved in that step, although it already has a velocity; the
  // next step moves it by 1.
  EXPECT_EQ(p_spawned->getPosition(), Vector(50, 50));
  wm.update();
  EXPECT_EQ(p_spawned->getPosition(), Vector(51, 50));
}

TEST_F(WorldManagerTest, MarkedObjectsLiveOutTheStepAndAreDestroyedOnce) {
  int wall_destroyed = 0, marked_destroyed = 0, marked_hits = 0;
  // The wall's box spans x from 4.5 to 5.49, so both movers overlap it after one step. It is SOFT,
  // so both pass.
  Recorder *p_wall = at(5, 5, ov::SOFT);
  p_wall->setBox(ov::Box(Vector(-0.5f, -2.5f), 0.99f, 4.99f));  // From y 2.5 to 7.49.
  p_wall->p_destroyed = &wall_destroyed;
  // The id is kept because the pointer no longer names a live object once the step has destroyed
  // the wall.
  int wall_id = p_wall->getId();
  // The wall marks itself on the first hit and still hears the second mover.
  p_wall->on_event = [&](const ov::Event *) { EXPECT_EQ(wm.markForDelete(p_wall), 0); };
  Recorder *p_first = at(4, 4);
  Recorder *p_marked = at(6, 6);
  p_first->setVelocity(Vector(1, 0));
  p_marked->setVelocity(Vector(-1, 0));
  p_marked->p_destroyed = &marked_destroyed;
  p_marked->on_event = [&](const ov::Event *) { marked_hits++; };
  EXPECT_EQ(wm.markForDelete(p_marked), 0);
  // Marking the same object twice must still lead to exactly one destruction, as the counter
  // checks below.
  EXPECT_EQ(wm.markForDelete(p_marked), 0);
  wm.update();
  EXPECT_EQ(marked_hits, 1);  // Marked before the step, it still moved and collided.
  EXPECT_EQ(marked_destroyed, 1);
  EXPECT_EQ(wall_destroyed, 1);
  EXPECT_EQ(p_first->collisions.size(), 1u);
  EXPECT_EQ(p_first->getPosition(), Vector(5, 4));
  EXPECT_EQ(wm.objectWithId(wall_id), nullptr);
  // Only the first mover survives the step; both marked objects are gone from the world's lists,
  // inactive ones included.
  EXPECT_EQ(ids(wm.getAllObjects(true)), std::vector<int>{p_first->getId()});
  wm.update();
  EXPECT_EQ(wall_destroyed, 1);
  EXPECT_EQ(p_first->getPosition(), Vector(6, 4));
}

// Game code must not delete objects itself; if it does while they are marked,
// the world forgets them instead of deleting them a second time.
TEST_F(WorldManagerTest, AMarkedObjectDestroyedElsewhereLeavesTheDeletions) {
  int first_destroyed = 0, second_destroyed = 0;
  Recorder *p_first = at(1, 1);
  Recorder *p_second = at(3, 3);
  p_first->p_destroyed = &first_destroyed;
  p_second->p_destroyed = &second_destroyed;
  ov::ObjectList both;
  both.insert(p_first);
  both.insert(p_second);
  // A whole list can be marked in one call.
  EXPECT_EQ(wm.markForDelete(both), 0);
  // The direct delete comes between the marking and the step that would delete it.
  delete p_first;
  wm.update();
  EXPECT_EQ(first_destroyed, 1);
  EXPECT_EQ(second_destroyed, 1);
  EXPECT_EQ(wm.getAllObjects(true).getCount(), 0);
}

TEST_F(WorldManagerTest, ShutDownDestroysEveryObject) {
  ov::LogManager::getInstance().setLogLevel(5);
  int destroyed = 0;
  Recorder *p_inactive = at(1, 1);
  Recorder *p_marked = at(2, 2);
  Recorder *p_plain = at(3, 3);
  for (Recorder *p_r : {p_inactive, p_marked, p_plain})
    p_r->p_destroyed = &destroyed;
  p_inactive->setActive(false);
  EXPECT_EQ(wm.getObjectCount(), 3);  // The inactive one counts too.
  // Passing false leaves inactive objects out, while getObjectCount counts all three.
  EXPECT_EQ(wm.getAllObjects(false).getCount(), 2);
  wm.markForDelete(p_marked);
  wm.shutDown();
  // shutDown destroys the marked object once, along with the others.
  EXPECT_EQ(destroyed, 3);
  EXPECT_FALSE(wm.isStarted());
  EXPECT_EQ(wm.getAllObjects(true).getCount(), 0);
  EXPECT_EQ(wm.getObjectCount(), 0);
  EXPECT_TRUE(world.log.contains("WorldManager::shutDown(): Successfully stopped."));

  // Started again, the world is empty and works; marked objects are long gone.
  ASSERT_EQ(wm.startUp(), 0);
  // The update after restart finds no marked objects left from before, so the counter stays at 3.
  wm.update();
  EXPECT_EQ(destroyed, 3);
}

TEST_F(WorldManagerTest, StartUpTwiceOnlySaysSo) {
  // A second startUp is not an error: it returns 0, logs, and leaves the world started.
  EXPECT_EQ(wm.startUp(), 0);
  EXPECT_TRUE(world.log.contains("WorldManager::startup(): already started."));
  EXPECT_TRUE(wm.isStarted());
}

TEST_F(WorldManagerTest, ServesEveryEventTypeButThoseItRaisesOrDoesNotHandle) {
  const struct {
    std::string type;
    bool valid;
    const char *message;
  } cases[] = {
      {ov::KEYBOARD_EVENT, false,
       "WorldManager::isValid(): WorldManager does not handle ov-keyboard"},
      {ov::MOUSE_EVENT, false, "WorldManager::isValid(): WorldManager does not handle ov-mouse"},
      {ov::STEP_EVENT, false, "WorldManager::isValid(): WorldManager does not handle ov-step"},
      {ov::OUT_EVENT, false, "WorldManager::isValid(): Event ov-out handled automatically."},
      {ov::COLLISION_EVENT, false,
       "WorldManager::isValid(): Event ov-collision handled automatically."},
      {ov::VIEW_EVENT, true, nullptr},
      {ov::PATH_EVENT, true, nullptr},
      {"game-bonus", true, nullptr},
  };
  // A valid type adds nothing to the log; each refused one adds exactly one line.
  for (const auto &c : cases) {
    EXPECT_EQ(wm.isValid(c.type), c.valid) << c.type;
    if (c.message) {
      EXPECT_EQ(world.log.count(c.message), 1) << c.type;
    }
  }
  // The three valid types log nothing, so the five refusals make up the whole log.
  EXPECT_EQ(world.log.lines().size(), 5u);
}

TEST_F(WorldManagerTest, QueriesFindActiveObjectsByPlace) {
  Recorder *p_cell = at(3, 4);
  // The object at x 3.9 is found at (3, 4), while the one at x 4 is found only by the wider box
  // query.
  Recorder *p_same_cell = at(3.9f, 4, ov::SPECTRAL);
  p_same_cell->setVisible(false);  // Any solidness and visibility count.
  Recorder *p_next_cell = at(4, 4);
  Recorder *p_inactive = at(3, 4);
  p_inactive->setActive(false);
  Recorder *p_far = at(30, 30);

  EXPECT_EQ(ids(wm.objectsAtPosition(Vector(3, 4))),
            (std::vector<int>{p_cell->getId(), p_same_cell->getId()}));
  // A box from (3, 4) with width 1 and height 0 takes in all three active objects on row 4. The
  // inactive object at (3, 4) is left out of every place query.
  EXPECT_EQ(ids(wm.objectsInBox(ov::Box(Vector(3, 4), 1, 0))),
            (std::vector<int>{p_cell->getId(), p_same_cell->getId(), p_next_cell->getId()}));
  // (30, 30) lies about 1.41 from the circle's centre at (31, 31), inside its radius of 1.5.
  EXPECT_EQ(ids(wm.objectsInCircle(ov::Circle(Vector(31, 31), 1.5f))),
            std::vector<int>{p_far->getId()});
  EXPECT_EQ(ids(wm.objectsOnLine(ov::Line(Vector(0, 30), Vector(40, 30)))),
            std::vector<int>{p_far->getId()});
  EXPECT_TRUE(wm.objectsOnLine(ov::Line(Vector(0, 20), Vector(40, 20))).isEmpty());

  // Look-up by id finds inactive objects too.
  EXPECT_EQ(wm.objectWithId(p_inactive->getId()), p_inactive);
  EXPECT_EQ(wm.objectWithId(999), nullptr);
  // Five objects were made and four are counted, so the default leaves inactive objects out.
  EXPECT_EQ(wm.getAllObjects().getCount(), 4);
  // The inactive object was made before p_far yet comes last, so inactive objects are listed after
  // the active ones.
  EXPECT_EQ(ids(wm.getAllObjects(true)).back(), p_inactive->getId());
  // None of the objects was given a type, so all four active ones match this name.
  EXPECT_EQ(wm.objectsOfType("(Undefined)").getCount(), 4);
}

}  // namespace
