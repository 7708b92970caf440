// The world's place index: every question answered through it gives the same
// objects in the same order as walking the world, whatever the world holds and
// however it changes; whole world steps play out the same either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

using ov::Box;
using ov::Vector;

// Each test starts the world itself through start and may shut it down again before TearDown runs.
class WorldIndexTest : public ::testing::Test {
 protected:
  // The bucket sizes go into the config before startUp, and the 100 by 60 boundary from the origin
  // is set after it, so every world in a test shares the same boundary whatever its grid.
  void start(int bucket_width, int bucket_height) {
    ov::Config::getInstance().setGridWidth(bucket_width);
    ov::Config::getInstance().setGridHeight(bucket_height);
    ASSERT_EQ(wm.startUp(), 0);
    wm.setBoundary(Box(Vector(0, 0), 100, 60));
  }
  // Only shut down when a test left the world running, and turn the index back on so a test that
  // switched it off does not carry that into the next.
  void TearDown() override {
    if (wm.isStarted())
      wm.shutDown();
    wm.setUseIndex(true);
  }

  ovtest::LogCapture log;
  ov::WorldManager &wm = ov::WorldManager::getInstance();
};

// Copies a list in iteration order, so comparing two results checks their order as well as their
// members.
std::vector<ov::Object *> members(const ov::ObjectList &list) {
  std::vector<ov::Object *> result;
  for (ov::ObjectListIterator li(&list); !li.isDone(); li.next())
    result.push_back(li.currentObject());
  return result;
}

// Random numbers of the kinds that trouble a grid: bucket edges, negative and
// enormous coordinates, boxes of every size and sign.
struct Dice {
  std::mt19937 rng;
  explicit Dice(unsigned seed) : rng(seed) {}

  float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

  // Each case is one tenth of the draws except the default, which is half. Case 0 gives multiples
  // of 4 from -12 to 32 (for example, a draw of 2 gives 8), and case 1 gives half a unit below one
  // (7.5). NaN comes from one draw in a hundred.
  float coordinate() {
    switch (whole(0, 9)) {
      case 0: return (float)(whole(-3, 8) * 4);  // On a bucket edge (buckets are 4 or 20 wide).
      case 1: return (float)(whole(-3, 8) * 4) - 0.5f;
      case 2: return real(-300, -1);
      case 3:
        if (chance(0.1))
          return std::numeric_limits<float>::quiet_NaN();
        return chance(0.5) ? 1e30f : -1e30f;
      case 4: return real(100, 400);  // Past the boundary.
      default: return real(-5, 105);
    }
  }
  Vector position() { return Vector(coordinate(), coordinate()); }
  // Half the extents are small and positive; infinite, zero and negative widths each come one time
  // in eight.
  float extent() {
    switch (whole(0, 7)) {
      case 0: return real(20, 500);  // Spans many buckets.
      case 1: return -real(0, 5);    // Negative: a box that meets only what holds its corner.
      case 2: return 0;
      case 3: return std::numeric_limits<float>::infinity();
      default: return real(0.2f, 6);
    }
  }
  // One box in ten is the fixed 0.99-wide box whose corner sits half a unit back; the rest get a
  // corner offset between -3 and 1 and two independent extents.
  Box box() {
    if (chance(0.1))
      return Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f);
    return Box(Vector(real(-3, 1), real(-3, 1)), extent(), extent());
  }
  ov::Solidness solidness() {
    int s = whole(0, 2);
    return s == 0 ? ov::HARD : s == 1 ? ov::SOFT : ov::SPECTRAL;
  }
};

// Made after startUp, the object turns up in the world's answers, as the test on outsiders relies
// on; thirty percent keep their default box.
ov::Object *randomObject(Dice &dice) {
  auto *p_o = new ov::Object;
  p_o->setPosition(dice.position());
  if (dice.chance(0.7))
    p_o->setBox(dice.box());
  p_o->setSolidness(dice.solidness());
  if (dice.chance(0.1))
    p_o->setVisible(false);
  if (dice.chance(0.1))
    p_o->setActive(false);
  return p_o;
}

// An empty vector, or one draw in ten, adds an object; otherwise one existing object gets one of
// seven changes, each equally likely.
void change(Dice &dice, std::vector<ov::Object *> &objects) {
  if (objects.empty() || dice.chance(0.1)) {
    objects.push_back(randomObject(dice));
    return;
  }
  std::size_t i = (std::size_t)dice.whole(0, (int)objects.size() - 1);
  ov::Object *p_o = objects[i];
  switch (dice.whole(0, 6)) {
    case 0: p_o->setPosition(dice.position()); break;
    case 1:  // A small step, often across a bucket edge.
      p_o->setPosition(p_o->getPosition() + Vector(dice.real(-3, 3), dice.real(-3, 3)));
      break;
    case 2: p_o->setBox(dice.box()); break;
    case 3: p_o->setSolidness(dice.solidness()); break;
    case 4: p_o->setActive(!p_o->isActive()); break;
    case 5: {
      ov::Animation animation;  // No sprite: an empty box, taken without re-listing.
      p_o->setAnimation(animation, true);
      break;
    }
    default:
      // Deleting also removes the pointer from the vector, so later picks never reach a freed
      // object.
      delete p_o;
      objects.erase(objects.begin() + (long)i);
      break;
  }
}

// Asks the same question with the index and by walking the world.
template <typename Ask>
void expectSameAnswers(ov::WorldManager &wm, Ask ask, const std::string &what) {
  // The same question is asked twice, and the index is on again afterwards so later questions and
  // world steps use it.
  wm.setUseIndex(true);
  std::vector<ov::Object *> indexed = members(ask());
  wm.setUseIndex(false);
  std::vector<ov::Object *> walked = members(ask());
  wm.setUseIndex(true);
  ASSERT_EQ(indexed, walked) << what;
}

// Four rounds of questions; half of them are placed on an existing object's position so point and
// box questions meet objects rather than empty space.
void askEverything(ov::WorldManager &wm, Dice &dice, const std::vector<ov::Object *> &objects) {
  for (int q = 0; q < 4; q++) {
    Vector where =
        dice.chance(0.5) || objects.empty()
            ? dice.position()
            : objects[(std::size_t)dice.whole(0, (int)objects.size() - 1)]->getPosition();
    Box box(where, dice.extent(), dice.extent());
    expectSameAnswers(
        wm, [&] { return wm.objectsInBox(box); }, "box at " + where.toString());
    expectSameAnswers(
        wm, [&] { return wm.objectsAtPosition(where); }, "position " + where.toString());
    if (!objects.empty()) {
      ov::Object *p_o = objects[(std::size_t)dice.whole(0, (int)objects.size() - 1)];
      // The target is either the question point or one unit to the right of the object, a short
      // move that often stays near its own bucket.
      Vector to = dice.chance(0.5) ? where : p_o->getPosition() + Vector(1, 0);
      expectSameAnswers(
          wm, [&] { return wm.getCollisions(p_o, to); }, "collisions at " + to.toString());
      // The path search's question: the first HARD object met.
      ov::Object *p_first = wm.getSceneGraph().firstHardCollision(p_o, to);
      // The walked collision list, taken in walking order, gives the expected first HARD object;
      // so firstHardCollision must match both the set and the order of the walk.
      wm.setUseIndex(false);
      ov::ObjectList walked = wm.getCollisions(p_o, to);
      wm.setUseIndex(true);
      ov::Object *p_walked_first = nullptr;
      for (ov::ObjectListIterator li(&walked); !li.isDone() && !p_walked_first; li.next())
        if (li.currentObject()->getSolidness() == ov::HARD)
          p_walked_first = li.currentObject();
      ASSERT_EQ(p_first, p_walked_first) << "first HARD at " << to.toString();
    }
  }
}

// The fixed seed makes every run meet the same 120 worlds.
TEST_F(WorldIndexTest, AnswersEqualTheWalkOfTheWorldInOrder) {
  Dice dice(16016);
  int found = 0;
  for (int world = 0; world < 120; world++) {
    SCOPED_TRACE("world " + std::to_string(world));
    // Widths alternate 20 and 4 and heights are 8 only when the world number divides by 3: world 0
    // is 20 by 8, world 3 is 4 by 8, world 1 is 4 by 4.
    start(world % 2 ? 4 : 20, world % 3 ? 4 : 8);
    std::vector<ov::Object *> objects;
    int count = dice.whole(0, 60);
    for (int i = 0; i < count; i++)
      objects.push_back(randomObject(dice));
    for (int step = 0; step < 40; step++) {
      change(dice, objects);
      askEverything(wm, dice, objects);
      // An ASSERT inside the helpers only leaves the helper, so the test stops here to avoid
      // asking again after a mismatch.
      if (HasFatalFailure())
        return;
      // Counts what lies inside the boundary after each step, as evidence that the questions met
      // populated worlds.
      found += wm.objectsInBox(Box(Vector(0, 0), 100, 60)).getCount();
    }
    wm.shutDown();
  }
  EXPECT_GT(found, 10000);  // The worlds are not empty where asked.
}

// Objects made before the world started are in none of its lists and in no
// answer, but may still ask.
TEST_F(WorldIndexTest, ObjectsMadeBeforeTheWorldStartedStayOutOfTheAnswers) {
  // Built on the stack before startUp, so the world never lists it and the test's scope destroys
  // it.
  ov::Object outsider;  // The world has not started: it stays out.
  start(20, 8);
  outsider.setPosition(Vector(5, 5));
  auto *p_in = new ov::Object;
  p_in->setPosition(Vector(5, 5));
  EXPECT_EQ(members(wm.objectsAtPosition(Vector(5, 5))), std::vector<ov::Object *>{p_in});
  // The outsider can still ask about collisions, and the answer holds only the object made inside
  // the world.
  EXPECT_EQ(members(wm.getCollisions(&outsider, Vector(5, 5))), std::vector<ov::Object *>{p_in});
}

// A population of movers, bouncing off walls and each other, some deleting
// themselves on contact; what every object hears and where it ends.
std::string playWorld(ov::WorldManager &wm, unsigned seed, int steps) {
  Dice dice(seed);
  std::vector<ovtest::Recorder *> all;
  std::string story;
  // Names an object by its creation order in all; anything not made here, or null, prints as -1.
  auto number = [&all](const ov::Object *p_o) {
    for (std::size_t i = 0; i < all.size(); i++)
      if (all[i] == p_o)
        return (int)i;
    return -1;
  };
  int count = dice.whole(20, 80);
  for (int i = 0; i < count; i++) {
    auto *p_r = new ovtest::Recorder;
    all.push_back(p_r);
    p_r->setPosition(Vector(dice.real(-5, 105), dice.real(-5, 65)));
    if (dice.chance(0.3))
      p_r->setBox(Box(Vector(-1, -1), dice.real(0.5f, 30), dice.real(0.5f, 8)));
    p_r->setSolidness(dice.solidness());
    p_r->setNoSoft(dice.chance(0.2));
    if (dice.chance(0.6)) {
      p_r->setVelocity(Vector(dice.real(-2, 2), dice.real(-2, 2)));
      p_r->setAvoidCollisions(dice.chance(0.5));
    }
    bool fragile = dice.chance(0.1);
    // The handler holds story, wm and the number lambda by reference, so it writes into this
    // call's story. A fragile recorder logs each collision it hears and then marks itself for
    // deletion, so deletions happen in the middle of a step.
    p_r->on_event = [&, p_r, fragile](const ov::Event *p_event) {
      std::string line = std::to_string(number(p_r)) + " " + p_event->getType();
      if (auto p_c = dynamic_cast<const ov::EventCollision *>(p_event)) {
        line += " " + std::to_string(number(p_c->getObject1())) + "/" +
                std::to_string(number(p_c->getObject2())) + " " + p_c->getPosition().toString();
        if (fragile)
          wm.markForDelete(p_r);
      }
      story += line + "\n";
    };
  }
  for (int s = 0; s < steps; s++) {
    wm.update();
    story += "step\n";
  }
  // Ends the story with every remaining object and its position, in the order the world lists
  // them.
  ov::ObjectList left = wm.getAllObjects(true);
  for (ov::ObjectListIterator li(&left); !li.isDone(); li.next())
    story += std::to_string(number(li.currentObject())) + " at " +
             li.currentObject()->getPosition().toString() + "\n";
  return story;
}

TEST_F(WorldIndexTest, WorldStepsPlayOutTheSameWithAndWithoutTheIndex) {
  int events = 0;
  // Each seed plays twice, first without the index and then with it, and the world is started
  // afresh both times so neither run inherits the other's state.
  for (unsigned seed = 1; seed <= 40; seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string story[2];
    for (int use_index = 0; use_index < 2; use_index++) {
      // Odd seeds use 20 by 8 buckets, even seeds 3 by 3, so small recorders often span several
      // buckets.
      start(seed % 2 ? 20 : 3, seed % 2 ? 8 : 3);
      wm.setUseIndex(use_index == 1);
      story[use_index] = playWorld(wm, seed, 30);
      wm.shutDown();
    }
    ASSERT_EQ(story[1], story[0]);
    // Each collision line holds one '/' between the two object numbers, so this counts the
    // collisions heard.
    events += (int)std::count(story[0].begin(), story[0].end(), '/');
  }
  EXPECT_GT(events, 1000);  // Plenty of collisions happened.
}

// Cases run in order against the same two objects, so each change starts from the state the
// previous case left.
TEST_F(WorldIndexTest, ChangeCountMovesWithEveryChangeThatCanAlterABlockedCell) {
  start(20, 8);
  auto *p_solid = new ov::Object;
  auto *p_spectral = new ov::Object;
  p_spectral->setSolidness(ov::SPECTRAL);
  const struct {
    const char *what;
    std::function<void()> change;
    bool moves;
  } cases[] = {
      {"solid moved", [&] { p_solid->setPosition(Vector(3, 3)); }, true},
      {"solid box", [&] { p_solid->setBox(Box(Vector(0, 0), 2, 2)); }, true},
      {"spectral box (it may be a searcher)", [&] { p_spectral->setBox(Box(Vector(0, 0), 2, 2)); },
       true},
      {"solidness", [&] { p_solid->setSolidness(ov::SOFT); }, true},
      {"deactivated", [&] { p_solid->setActive(false); }, true},
      {"activated", [&] { p_solid->setActive(true); }, true},
      {"solid made", [&] { new ov::Object; }, true},
      {"solid destroyed", [&] { delete p_solid; }, true},
      {"spectral moved", [&] { p_spectral->setPosition(Vector(9, 9)); }, false},
      {"spectral speed", [&] { p_spectral->setSpeed(2); }, false},
      {"a question", [&] { wm.objectsInBox(Box(Vector(0, 0), 50, 50)); }, false},
  };
  for (const auto &c : cases) {
    std::uint64_t before = wm.getChangeCount();
    c.change();
    // Only whether the count changed is checked, not by how much.
    EXPECT_EQ(wm.getChangeCount() != before, c.moves) << c.what;
  }
}

}  // namespace
