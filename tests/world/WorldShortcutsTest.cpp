// The world's shortcuts for crowded still screens: a step passes over still
// objects, and the draw tests objects against the view's edges found once.
// With them on or off the world plays out the same (events, places, checksums)
// and the same objects are drawn in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float INFINITE = std::numeric_limits<float>::infinity();

ov::Path nodes(std::vector<Vector> places) {
  ov::Path path;
  path.setNodes(places);
  return path;
}

// Notes its draws, as a recorder does.
class DrawnViewObject : public ov::ViewObject {
 public:
  int draw() override {
    if (on_draw)
      on_draw();
    return 0;
  }
  std::function<void()> on_draw;
};

class WorldShortcutsTest : public ::testing::Test {
 protected:
  void TearDown() override { wm.setShortcuts(true); }

  ovtest::StartedWorld world;
  ov::WorldManager &wm = ov::WorldManager::getInstance();
};

TEST_F(WorldShortcutsTest, AnObjectIsStillOnlyWhenAStepWouldLeaveItAsItIs) {
  const struct {
    const char *what;
    std::function<void(ov::Object &)> set;
    bool still;
  } cases[] = {
      {"as made", [](ov::Object &) {}, true},
      {"a direction but no speed", [](ov::Object &o) { o.setDirection(Vector(1, 0)); }, true},
      {"a speed but no direction", [](ov::Object &o) { o.setSpeed(2); }, true},
      {"moving", [](ov::Object &o) { o.setVelocity(Vector(0, -0.25f)); }, false},
      {"a step too small to tell at its place",
       [](ov::Object &o) {
         o.setPosition(Vector(1e8f, 1e8f));
         o.setVelocity(Vector(1e-3f, 0));
       },
       true},
      {"accelerating from rest", [](ov::Object &o) { o.setAcceleration(Vector(0, 0.1f)); }, false},
      {"following a path",
       [](ov::Object &o) {
         o.setPath(nodes({Vector(5, 5)}));
         o.setFollowPath(true);
       },
       false},
      {"at a place that is not a number",
       [](ov::Object &o) { o.setPosition(Vector(NOT_A_NUMBER, 3)); }, false},
      {"no speed in a direction that is not a number",
       [](ov::Object &o) { o.setDirection(Vector(NOT_A_NUMBER, 0)); }, false},
      {"an endless speed with no direction", [](ov::Object &o) { o.setSpeed(INFINITE); }, false},
      {"at an endless place", [](ov::Object &o) { o.setPosition(Vector(INFINITE, 1)); }, true},
  };
  for (const auto &c : cases) {
    ov::Object o;
    o.setPosition(Vector(3, 3));
    c.set(o);
    EXPECT_EQ(o.isStill(), c.still) << c.what;
  }
}

// A random world of still and moving objects (hard, soft and spectral, some
// stuck at odd places, some on paths or accelerating); its story: every event
// each object heard, and after every step where each object is and its velocity
// (the world's checksum holds the ids too, which differ from run to run).
std::string playWorld(ov::WorldManager &wm, unsigned seed, int steps) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return (int)(random() % (unsigned)n); };
  std::string story;
  std::vector<ov::Object *> made;
  for (int i = 0; i < 120; i++) {
    auto *p_r = new ovtest::Recorder;
    made.push_back(p_r);
    p_r->setPosition(Vector((float)pick(40), (float)pick(25)));
    p_r->setSolidness((ov::Solidness)pick(3));
    switch (pick(8)) {
      case 0: p_r->setVelocity(Vector((float)(pick(5) - 2) / 2, (float)(pick(5) - 2) / 3)); break;
      case 1: p_r->setAcceleration(Vector(0, 0.05f)); break;
      case 2:
        p_r->setPath(nodes({Vector(2, 2), Vector(30, 20)}));
        p_r->setSpeed(0.5f);
        p_r->setFollowPath(true);
        break;
      case 3: p_r->setDirection(Vector(0, 1)); break;  // Pointed, but no speed.
      case 4: p_r->setPosition(Vector(NOT_A_NUMBER, 4)); break;
      case 5: p_r->setPosition(Vector(-0.0f, 99)); break;
      default: break;  // Still, as most of a screen is.
    }
    p_r->setAvoidCollisions(pick(2) == 0);
    int number = i;
    p_r->on_event = [&story, number](const ov::Event *p_event) {
      story += std::to_string(number) + " " + p_event->getType();
      if (auto p_c = dynamic_cast<const ov::EventCollision *>(p_event))
        story += " hit at " + p_c->getPosition().toString();
      story += "\n";
    };
  }
  for (int s = 0; s < steps; s++) {
    if (s == steps / 3)  // A lull: nothing is left that a step could move...
      for (ov::Object *p_o : made) {
        p_o->setFollowPath(false);
        p_o->setAcceleration(Vector(0, 0));
        p_o->setVelocity(Vector(0, 0));
        if (!(p_o->getPosition() == p_o->getPosition()))
          p_o->setPosition(Vector(1, 1));
      }
    if (s == steps / 2)  // ...until a few wake, all in the seed's one way.
      for (size_t i = 0; i < made.size(); i += 5)
        switch (seed % 4) {
          case 0: made[i]->setVelocity(Vector(0.5f, 0.25f)); break;
          case 1: made[i]->setAcceleration(Vector(0.02f, 0)); break;
          case 2:
            made[i]->setPath(nodes({Vector(20, 12)}));
            made[i]->setSpeed(0.5f);
            made[i]->setFollowPath(true);
            break;
          default: made[i]->setPosition(Vector(NOT_A_NUMBER, 2)); break;
        }
    wm.update();
    story += "step\n";
    for (size_t i = 0; i < made.size(); i++)
      story += std::to_string(i) + " at " + made[i]->getPosition().toString() + " going " +
               made[i]->getVelocity().toString() + "\n";
  }
  for (ov::Object *p_o : made)  // The story ends here.
    static_cast<ovtest::Recorder *>(p_o)->on_event = nullptr;
  return story;
}

TEST_F(WorldShortcutsTest, WorldStepsPlayOutTheSameWithAndWithoutThem) {
  long collisions = 0;
  for (unsigned seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string story[2];
    for (int shortcuts = 0; shortcuts < 2; shortcuts++) {
      wm.shutDown();
      ASSERT_EQ(wm.startUp(), 0);
      wm.setBoundary(Box(Vector(0, 0), 40, 25));
      wm.setShortcuts(shortcuts == 1);
      story[shortcuts] = playWorld(wm, seed, 40);
    }
    ASSERT_EQ(story[1], story[0]);
    for (size_t at = story[0].find(" hit "); at != std::string::npos;
         at = story[0].find(" hit ", at + 1))
      collisions++;
  }
  EXPECT_GT(collisions, 100);  // Movers met still objects and each other.
}

// Boxes on, across, just outside and far from the view's edges, at odd
// places; and a view object, drawn wherever it stands.
TEST_F(WorldShortcutsTest, TheSameObjectsAreDrawnInTheSameOrderWithAndWithoutThem) {
  // Some put a box's corner on an edge: -15 and 35 across, -4.5 and 15 down.
  const float places[] = {-30,  -15,  -10.5f, -10,          -9.999f,  -4.5f,    -1, -0.0f, 0,
                          0.5f, 15,   19.75f, 20,           20.001f,  35,       39, 40,    40.0001f,
                          60,   1e9f, -1e9f,  NOT_A_NUMBER, INFINITE, -INFINITE};
  const Box boxes[] = {Box(), Box(Vector(0, 0), 10, 1), Box(Vector(-0.5f, -0.5f), 0, 0),
                       Box(Vector(-2, 1), 2.5f, 3), Box(Vector(5, 5), -3, -3)};
  std::vector<int> drawn[2];
  for (int shortcuts = 0; shortcuts < 2; shortcuts++) {
    wm.shutDown();
    ASSERT_EQ(wm.startUp(), 0);
    wm.setBoundary(Box(Vector(-100, -100), 300, 300));
    wm.setView(Box(Vector(-10, 0.5f), 50, 19.5f));
    wm.setShortcuts(shortcuts == 1);
    int number = 0;
    for (float x : places)
      for (float y : places)
        for (const Box &box : boxes) {
          auto *p_r = new ovtest::Recorder;
          p_r->setSolidness(ov::SPECTRAL);
          p_r->setAltitude(number % 5);
          p_r->setPosition(Vector(x, y));
          p_r->setBox(box);
          int id = number++;
          p_r->on_draw = [&drawn, shortcuts, id] { drawn[shortcuts].push_back(id); };
        }
    auto *p_view_object = new DrawnViewObject;
    p_view_object->setPosition(Vector(1e9f, 1e9f));
    p_view_object->on_draw = [&drawn, shortcuts] { drawn[shortcuts].push_back(-1); };
    wm.draw();
    EXPECT_GT(drawn[shortcuts].size(), 100u);
    EXPECT_LT(drawn[shortcuts].size(), (size_t)number - 100);
  }
  EXPECT_EQ(drawn[1], drawn[0]);
  EXPECT_EQ(std::count(drawn[1].begin(), drawn[1].end(), -1), 1);
}

}  // namespace
