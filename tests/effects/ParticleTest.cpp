// Particles, fireworks and precipitation in a world of 80 x 24 cells, each
// cell 12.8 x 32 pixels (a headless display of 1024 x 768): how they age, trail
// and re-enter, the spreads of the burst forms, and the order of the random
// draws that lets a fixed seed repeat an effect exactly. Colours are read back
// from a real window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/effects/Firework.h>
#include <orvane/effects/Particle.h>
#include <orvane/effects/Precipitation.h>
#include <orvane/effects/effects.h>
#include <orvane/events/EventOut.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

using ov::Vector;

const int W = 80;
const int H = 24;

// Every particle in the world, in the order they were made.
std::vector<ov::Particle *> allParticles() {
  std::vector<ov::Particle *> result;
  ov::ObjectList objects = ov::WorldManager::getInstance().getAllObjects(true);
  for (ov::ObjectListIterator li(&objects); !li.isDone(); li.next())
    if (auto *p = dynamic_cast<ov::Particle *>(li.currentObject()))
      result.push_back(p);
  return result;
}

// Filters by getType() rather than by class, so ofType("Particle") returns the plain trail
// particles and leaves out the Firework that drops them.
std::vector<ov::Particle *> ofType(const std::string &type) {
  std::vector<ov::Particle *> result;
  for (ov::Particle *p : allParticles())
    if (p->getType() == type)
      result.push_back(p);
  return result;
}

// A real value moved by a spread: the first rand() of the sequence.
float spread(float value, float s) {
  // Returns a value in [value - s/2, value + s/2], so spread(20, 4) lies in 18 ... 22. The sum is
  // worked in double and only then narrowed to float, because later tests compare positions with
  // EXPECT_EQ and need the same float the effect code produces from the same draw.
  return (float)((double)value + (double)std::rand() / RAND_MAX * s - (double)s / 2);
}

class ParticleWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig("headless:true,");
    ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
    ov::WorldManager &world_manager = ov::WorldManager::getInstance();
    // Boundary and view both cover the whole 80 x 24 world, so positions checked against 0 ... W
    // and 0 ... H are checked against the world's edges.
    world_manager.setBoundary(ov::Box(Vector(0, 0), W, H));
    world_manager.setView(ov::Box(Vector(0, 0), W, H));
  }
  void TearDown() override {
    ov::WorldManager::getInstance().shutDown();
    ov::DisplayManager::getInstance().shutDown();
  }

  // One game-loop step: the step event to everyone interested, then the world's update.
  void step() {
    // steps++ gives each event the count 0, 1, 2, ... in order. The step event goes out before the
    // world update, so handlers see the step before any movement or deletion.
    ov::EventStep step_event(steps++);
    ov::GameManager::getInstance().onEvent(&step_event);
    ov::WorldManager::getInstance().update();
  }

  // Constructed with the fixture, before SetUp runs; its log is what the warning and error checks
  // below search.
  ovtest::StartedWorld world;
  int steps = 0;
};

// ---- Particle ---------------------------------------------------------------

TEST_F(ParticleWorld, ParticleIsDeletedOnTheStepItsAgeRunsOut) {
  struct Case {
    int age;
    int last_step;
  } cases[] = {{3, 3}, {1, 1}, {0, 1}, {-5, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE("age " + std::to_string(c.age));
    // The arguments are size, age, opacity and red, green, blue. The test never adds or deletes
    // the particle itself: the world finds it and removes it.
    auto *p = new ov::Particle(2, c.age, 255, 1, 2, 3);
    int gone_after = 0;
    for (int s = 1; s <= 5 && gone_after == 0; s++) {
      step();
      // Each earlier case ended with its particle gone, so an empty world means this case's
      // particle has just been deleted.
      if (allParticles().empty()) {
        gone_after = s;
      } else if (s == 1) {
        // The age is checked only while the particle survives the first step. One step takes
        // exactly 1 off the age.
        EXPECT_EQ(p->getAge(), c.age - 1);
      }
    }
    EXPECT_EQ(gone_after, c.last_step);
  }
}

TEST_F(ParticleWorld, ParticleLeavingTheWorldIsDeleted) {
  auto *p = new ov::Particle(2, 100, 255, 1, 2, 3);
  p->setPosition(Vector(W - 0.5f, 5));
  p->setVelocity(Vector(2, 0));  // Its whole box leaves.
  // Only the world update runs, with no step event. The particle moves from x 79.5 to 81.5 and is
  // removed for leaving the world, long before its age of 100 could run out.
  ov::WorldManager::getInstance().update();
  EXPECT_TRUE(allParticles().empty());
}

TEST_F(ParticleWorld, ParticleIsASpectralCircleAtAltitudeThree) {
  auto *p = new ov::Particle(7.5f, 9, 99, 10, 20, 30);
  EXPECT_EQ(p->getType(), "Particle");
  EXPECT_EQ(p->getSolidness(), ov::SPECTRAL);
  EXPECT_EQ(p->getAltitude(), 3);
  ov::Shape shape = p->getShape();
  EXPECT_EQ(shape.getType(), ov::CIRCLE);
  EXPECT_EQ(shape.getColor(), ov::CUSTOM);
  EXPECT_FLOAT_EQ(shape.getSize(), 7.5f);
  EXPECT_EQ(shape.getOpacity(), 99);
}

TEST_F(ParticleWorld, ParticlesTakeNoIds) {
  // The two recorders bracket every way of making a particle. Their ids differing by exactly 1
  // shows that none of the nine particles made between them used an id.
  ovtest::Recorder *before = new ovtest::Recorder;
  new ov::Particle(1, 5, 255, 1, 1, 1);
  new ov::Firework(1, 5, 255, 1, 1, 1);
  new ov::Precipitation(1, ov::DOWN, 255, 1, 1, 1);
  // The general form's arguments are count, count spread, position, position spread, direction,
  // direction spread, size, size spread, speed, speed spread, age, age spread, opacity, opacity
  // spread, red, green, blue, colour spread and particle class. This can be read off the
  // draw-order test below.
  ASSERT_EQ(ov::addParticles(3, 0, Vector(5, 5), 0, Vector(1, 0), 0, 1, 0, 0.1f, 0, 5, 0, 255, 0, 1,
                             1, 1, 0, 0),
            0);
  ASSERT_EQ(ov::addParticles(ov::RAIN, ov::DOWN, 0.1f, 0), 0);
  ovtest::Recorder *after = new ovtest::Recorder;

  EXPECT_EQ(after->getId(), before->getId() + 1);
  std::vector<ov::Particle *> particles = allParticles();
  EXPECT_EQ(particles.size(), 3u + 3u + 3u);  // Rain at 0.1: 1920 / 60 * 0.1 = 3.
  for (ov::Particle *p : particles)
    EXPECT_EQ(p->getId(), 0) << p->getType();
}

// A particle writes and reads only the plain object attributes, with a warning each way.
TEST_F(ParticleWorld, SerializationWarnsAndFallsBackToTheObject) {
  ov::LogManager::getInstance().setLogLevel(1);
  auto *p = new ov::Particle(2, 50, 255, 1, 2, 3);
  p->setPosition(Vector(4, 5));
  // Given "POSITION,", only pos-x and pos-y come back. The age and shape are never written.
  EXPECT_EQ(p->serialize("POSITION,"), "pos-x:4,pos-y:5,");
  EXPECT_TRUE(world.log.contains(
      "Particle::serialize(): Warning!  Particles attributes are not serialized"));

  EXPECT_EQ(p->deserialize("pos-x:7,pos-y:8,"), 0);
  EXPECT_EQ(p->getPosition(), Vector(7, 8));
  // Deserializing restores the position and leaves the age at 50.
  EXPECT_EQ(p->getAge(), 50);
  EXPECT_TRUE(
      world.log.contains("Particle::deserialize(): Warning! Cannot deserialize particles."));
}

// ---- Firework -----------------------------------------------------------------

// Handed each step twice, it ages 2 a step and drops 2 trail particles a step,
// each half its size and a quarter of its starting age, where it stood.
TEST_F(ParticleWorld, FireworkAgesTwiceAStepAndLeavesTwoTrailParticles) {
  // Size 8 and age 40 give trails of size 4 and age 10. The trails are opaque even though the
  // firework's own opacity is 100.
  auto *p_firework = new ov::Firework(8, 40, 100, 10, 20, 30);
  p_firework->setPosition(Vector(40, 10));
  EXPECT_EQ(p_firework->getType(), "Firework");

  int last_step = 0;
  for (int s = 1; s <= 25 && last_step == 0; s++) {
    Vector before = p_firework->getPosition();
    step();
    std::vector<ov::Particle *> trails = ofType("Particle");
    int fresh = 0;
    for (ov::Particle *p : trails) {
      // Trails made during this step have not aged yet, so age 10 picks out exactly the fresh
      // ones. Older trails are at 9 or less.
      if (p->getAge() != 10)
        continue;
      fresh++;
      EXPECT_FLOAT_EQ(p->getShape().getSize(), 4);
      EXPECT_EQ(p->getShape().getOpacity(), 255);
      // Trails are placed where the firework stood before this step moved it.
      EXPECT_EQ(p->getPosition(), before);
    }
    EXPECT_EQ(fresh, 2) << "step " << s;
    // Two trails a step, each living 10 steps, so the count grows 2, 4, ... and holds at 20 from
    // step 10 on.
    EXPECT_EQ((int)trails.size(), 2 * std::min(s, 10)) << "step " << s;  // Trails live 10 steps.
    if (ofType("Firework").empty())
      last_step = s;
    else
      EXPECT_EQ(p_firework->getAge(), 40 - 2 * s);
  }
  EXPECT_EQ(last_step, 20);
  // The last trails are made on step 20 with age 10, so 10 more steps clear the world.
  for (int s = 0; s < 10; s++)
    step();
  EXPECT_TRUE(allParticles().empty());
}

TEST_F(ParticleWorld, FireworkSinksSlowly) {
  auto *p_firework = new ov::Firework(8, 40, 255, 1, 1, 1);
  p_firework->setPosition(Vector(40, 10));
  for (int s = 0; s < 5; s++)
    step();
  // The downward speed rises by 0.01 each step, to 0.05 after 5 steps.
  EXPECT_NEAR(p_firework->getVelocity().getY(), 0.05f, 1e-6);
  // Only 0.10 of movement, not 0.15: each step moves by the speed from before that step's rise, so
  // the moves are 0, 0.01, 0.02, 0.03 and 0.04.
  EXPECT_NEAR(p_firework->getPosition().getY(), 10 + 0.01f + 0.02f + 0.03f + 0.04f, 1e-5);
}

// ---- The general form -----------------------------------------------------------

TEST_F(ParticleWorld, GeneralFormWithoutSpreadsMakesExactParticlesAndDrawsNothing) {
  // Reseeding, keeping the first draw and reseeding again means the rand() after the call returns
  // first_draw only if the call made no draws at all.
  std::srand(5);
  int first_draw = std::rand();
  std::srand(5);
  ASSERT_EQ(ov::addParticles(1, 0, Vector(12, 7), 0, Vector(1, 0), 0, 6, 0, 0.5f, 0, 9, 0, 200, 0,
                             1, 2, 3, 0, 0),
            0);
  EXPECT_EQ(std::rand(), first_draw);

  std::vector<ov::Particle *> made = allParticles();
  ASSERT_EQ(made.size(), 1u);
  ov::Particle *p = made[0];
  EXPECT_EQ(p->getType(), "Particle");
  // Direction (1, 0) scaled by speed 0.5. With no direction or speed spread, nothing is drawn for
  // it.
  EXPECT_EQ(p->getVelocity(), Vector(0.5f, 0));
  EXPECT_EQ(p->getPosition(), Vector(12, 7));
  EXPECT_EQ(p->getAge(), 9);
  EXPECT_FLOAT_EQ(p->getShape().getSize(), 6);
  EXPECT_EQ(p->getShape().getOpacity(), 200);
}

TEST_F(ParticleWorld, GeneralFormClassChoosesParticleOrFirework) {
  struct Case {
    int particle_class;
    int count;
    int result;
    std::vector<std::string> types;
    bool logs_error;
  } cases[] = {
      {0, 2, 0, {"Particle", "Particle"}, false},
      {1, 1, 0, {"Firework"}, false},
      {2, 3, -1, {}, true},
      {-1, 1, -1, {}, true},
      {2, 0, 0, {}, false},  // Nothing to make, nothing to refuse.
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.particle_class));
    // The message is counted before the call because class 2 appears in two cases. The check then
    // looks only for a new message.
    int errors = world.log.count("addParticles(): Type " + std::to_string(c.particle_class) +
                                 " not defined.");
    EXPECT_EQ(ov::addParticles(c.count, 0, Vector(5, 5), 0, Vector(0, 1), 0, 2, 0, 0.1f, 0, 5, 0,
                               255, 0, 1, 1, 1, 0, c.particle_class),
              c.result);
    std::vector<std::string> types;
    for (ov::Particle *p : allParticles())
      types.push_back(p->getType());
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(world.log.count("addParticles(): Type " + std::to_string(c.particle_class) +
                              " not defined."),
              errors + (c.logs_error ? 1 : 0));
    // The world is cleared between cases so the next case's allParticles sees only its own
    // particles.
    for (ov::Particle *p : allParticles())
      ov::WorldManager::getInstance().markForDelete(p);
    ov::WorldManager::getInstance().update();
  }
  // The named classes choose as their integers do.
  for (ov::ParticleClass named : {ov::PLAIN_PARTICLE, ov::FIREWORK_PARTICLE}) {
    EXPECT_EQ(ov::addParticles(1, 0, Vector(5, 5), 0, Vector(0, 1), 0, 2, 0, 0.1f, 0, 5, 0, 255, 0,
                               1, 1, 1, 0, named),
              0);
    ASSERT_EQ(allParticles().size(), 1u);
    EXPECT_EQ(allParticles()[0]->getType(),
              named == ov::FIREWORK_PARTICLE ? "Firework" : "Particle");
    ov::WorldManager::getInstance().markForDelete(allParticles()[0]);
    ov::WorldManager::getInstance().update();
  }
}

// The sum is kept in 8 bits: past 255 it wraps to 0 and below 0 to 255.
TEST_F(ParticleWorld, OpacitySpreadWrapsAround) {
  struct Case {
    unsigned char opacity;
    int low_max;   // Wrapped values lie in 0 ... low_max,
    int high_min;  // the others in high_min ... 255.
  } cases[] = {{255, 36, 218}, {0, 37, 219}};
  std::srand(1234);
  for (const Case &c : cases) {
    SCOPED_TRACE("opacity " + std::to_string(c.opacity));
    ASSERT_EQ(ov::addParticles(400, 0, Vector(5, 5), 0, Vector(1, 0), 0, 2, 0, 0, 0, 5, 0,
                               c.opacity, 75, 1, 1, 1, 0, 0),
              0);
    std::set<int> seen;
    for (ov::Particle *p : allParticles()) {
      int o = p->getShape().getOpacity();
      EXPECT_TRUE(o <= c.low_max || o >= c.high_min) << o;
      seen.insert(o);
      ov::WorldManager::getInstance().markForDelete(p);
    }
    ov::WorldManager::getInstance().update();
    // With 400 particles per case, both ends of the 8-bit range and both edges of the gap are
    // expected to appear.
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 255);
    EXPECT_TRUE(seen.count(c.low_max) && seen.count(c.high_min));
  }
}

// With a fixed seed the draws come in one order: opacity, age, size, colour,
// direction (x then y), speed, position (x then y). Replaying that order
// from the same seed gives the particle's every value.
TEST_F(ParticleWorld, GeneralFormDrawsInAFixedOrder) {
  struct Case {
    const char *name;
    Vector direction;
  } cases[] = {{"given direction", Vector(3, -4)}, {"random direction", Vector(0, 0)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::srand(77);
    ASSERT_EQ(ov::addParticles(1, 0, Vector(20, 10), 4, c.direction, 0.5f, 6, 2, 0.3f, 0.1f, 50, 10,
                               100, 40, 100, 100, 100, 30, 0),
              0);
    std::vector<ov::Particle *> made = allParticles();
    ASSERT_EQ(made.size(), 1u);

    std::srand(77);
    // 100 + rand() % 40 - 20 gives an opacity in 80 ... 119, and the age below lies in 45 ... 54.
    int opacity = 100 + std::rand() % 40 - 20;
    int age = 50 + std::rand() % 10 - 5;
    float size = spread(6, 2);
    // This draw must be consumed even though colour is not checked here, or every later value
    // would come from the wrong draw.
    std::rand();  // The colour offset.
    Vector direction = c.direction;
    // A zero direction gets a random one: each axis is the difference of two draws over RAND_MAX,
    // in (-1, 1), which takes four draws. A given direction takes two spread draws.
    if (direction.isZero()) {
      int a = std::rand(), b = std::rand();
      float dx = (float)((double)(a - b) / RAND_MAX);
      a = std::rand(), b = std::rand();
      direction = Vector(dx, (float)((double)(a - b) / RAND_MAX));
    } else {
      float dx = spread(direction.getX(), 0.5f);
      direction = Vector(dx, spread(direction.getY(), 0.5f));
    }
    // Normalised first, so the velocity's length is the speed drawn next, within 0.25 ... 0.35.
    direction.normalize();
    direction.scale(spread(0.3f, 0.1f));
    float x = spread(20, 4);
    float y = spread(10, 4);

    ov::Particle *p = made[0];
    EXPECT_EQ(p->getShape().getOpacity(), opacity);
    EXPECT_EQ(p->getAge(), age);
    EXPECT_FLOAT_EQ(p->getShape().getSize(), size);
    EXPECT_NEAR(p->getVelocity().getX(), direction.getX(), 1e-6);
    EXPECT_NEAR(p->getVelocity().getY(), direction.getY(), 1e-6);
    // Exact equality holds only if spread() narrows as the library does. The position is drawn
    // last, x then y, each within ±2.
    EXPECT_EQ(p->getPosition(), Vector(x, y));

    ov::WorldManager::getInstance().markForDelete(p);
    ov::WorldManager::getInstance().update();
  }
}

TEST_F(ParticleWorld, SpreadsStayWithinHalfTheSpreadEitherWay) {
  std::srand(99);
  ASSERT_EQ(ov::addParticles(300, 0, Vector(40, 12), 6, Vector(0, -1), 0, 4, 2, 0.5f, 0.2f, 30, 10,
                             255, 0, 9, 9, 9, 0, 0),
            0);
  std::set<int> ages;
  float min_x = 1e9f, max_x = -1e9f, min_speed = 1e9f, max_speed = -1e9f;
  for (ov::Particle *p : allParticles()) {
    Vector at = p->getPosition();
    // Position spread 6 around (40, 12) keeps x in 37 ... 43 and y in 9 ... 15. Size 4 ± 1 and
    // speed 0.5 ± 0.1 follow the same rule.
    EXPECT_TRUE(at.getX() >= 37 && at.getX() <= 43) << at.toString();
    EXPECT_TRUE(at.getY() >= 9 && at.getY() <= 15) << at.toString();
    float size = p->getShape().getSize();
    EXPECT_TRUE(size >= 3 && size <= 5) << size;
    float speed = p->getSpeed();
    EXPECT_TRUE(speed >= 0.4f - 1e-6f && speed <= 0.6f + 1e-6f) << speed;
    EXPECT_EQ(p->getDirection(), Vector(0, -1));  // No direction spread.
    ages.insert(p->getAge());
    min_x = std::min(min_x, at.getX());
    max_x = std::max(max_x, at.getX());
    min_speed = std::min(min_speed, speed);
    max_speed = std::max(max_speed, speed);
  }
  EXPECT_EQ(*ages.begin(), 25);  // 30 + rand() % 10 - 5: 25 ... 34.
  EXPECT_EQ(*ages.rbegin(), 34);
  // With 300 particles the extremes are expected within half a cell, or 0.02 of speed, of the
  // bounds. This shows the full spread is used, not just a part of it.
  EXPECT_LT(min_x, 37.5f);
  EXPECT_GT(max_x, 42.5f);
  EXPECT_LT(min_speed, 0.42f);
  EXPECT_GT(max_speed, 0.58f);
}

// The count varies once per burst by rand() % count_spread - count_spread / 2,
// drawn before anything else.
TEST_F(ParticleWorld, CountSpreadVariesTheCount) {
  std::set<int> counts;
  for (unsigned int seed = 1; seed <= 40; seed++) {
    std::srand(seed);
    // With count spread 6: 10 + rand() % 6 - 3 gives 7 ... 12, from the first draw after seeding.
    int expected = 10 + std::rand() % 6 - 3;
    std::srand(seed);
    ASSERT_EQ(ov::addParticles(10, 6, Vector(5, 5), 0, Vector(1, 0), 0, 2, 0, 0, 0, 5, 0, 255, 0, 1,
                               1, 1, 0, 0),
              0);
    std::vector<ov::Particle *> made = allParticles();
    EXPECT_EQ((int)made.size(), expected);
    counts.insert((int)made.size());
    for (ov::Particle *p : made)
      ov::WorldManager::getInstance().markForDelete(p);
    ov::WorldManager::getInstance().update();
  }
  // Forty seeds are expected to reach all six counts.
  EXPECT_EQ(counts, (std::set<int>{7, 8, 9, 10, 11, 12}));
}

// ---- Ready-made effects ----------------------------------------------------------

TEST_F(ParticleWorld, ReadyMadeEffectsFollowTheirTable) {
  struct Case {
    const char *name;
    ov::ParticleType type;
    float scale;
    int min_count, max_count;
    const char *particle_type;
    float min_speed, max_speed;
    int min_age, max_age;
    float min_size, max_size;
  } cases[] = {
      {"smoke", ov::SMOKE, 1, 20, 20, "Particle", 0.175f, 0.225f, 18, 22, 5 / 1.5f - 0.075f,
       5 / 1.5f + 0.075f},
      {"smoke x2", ov::SMOKE, 2, 40, 40, "Particle", 0.175f, 0.225f, 35, 44, 10 / 1.5f - 0.15f,
       10 / 1.5f + 0.15f},
      {"sparks", ov::SPARKS, 1, 40, 59, "Particle", 0.05f, 0.15f, 8, 22, 1.5f, 1.5f},
      {"rings", ov::RINGS, 1, 50, 50, "Particle", 0.1f, 0.1f, 10, 10, 2.5f, 2.5f},
      {"fireworks", ov::FIREWORKS, 1, 2, 6, "Firework", 0.2f / 3, 0.2f, 10, 29, 2, 2},
  };
  std::srand(2024);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // CUSTOM keeps the effect's own colour. A named colour replaces it, as the colour tests below
    // show.
    ASSERT_EQ(ov::addParticles(c.type, Vector(40, 12), c.scale, ov::CUSTOM), 0);
    std::vector<ov::Particle *> made = allParticles();
    EXPECT_GE((int)made.size(), c.min_count);
    EXPECT_LE((int)made.size(), c.max_count);
    for (ov::Particle *p : made) {
      EXPECT_EQ(p->getType(), c.particle_type);
      EXPECT_EQ(p->getPosition(), Vector(40, 12));  // No position spread.
      EXPECT_GE(p->getSpeed(), c.min_speed - 1e-6f);
      EXPECT_LE(p->getSpeed(), c.max_speed + 1e-6f);
      EXPECT_GE(p->getAge(), c.min_age);
      EXPECT_LE(p->getAge(), c.max_age);
      EXPECT_GE(p->getShape().getSize(), c.min_size - 1e-5f);
      EXPECT_LE(p->getShape().getSize(), c.max_size + 1e-5f);
      ov::WorldManager::getInstance().markForDelete(p);
    }
    ov::WorldManager::getInstance().update();
  }
}

TEST_F(ParticleWorld, SmokeDriftsUpWithinItsSpread) {
  std::srand(8);
  ASSERT_EQ(ov::addParticles(ov::SMOKE, Vector(40, 12), 1, ov::CUSTOM), 0);
  for (ov::Particle *p : allParticles()) {
    // Direction (0, -1) spread by 0.15 before normalising: at most ~4.3 degrees off.
    EXPECT_LT(p->getDirection().getY(), -0.99f);
    int opacity = p->getShape().getOpacity();
    EXPECT_TRUE(opacity >= 103 && opacity <= 152) << opacity;
  }
}

TEST_F(ParticleWorld, UnknownReadyMadeEffectAddsNothing) {
  std::srand(3);
  int first_draw = std::rand();
  std::srand(3);
  // 7 is outside the ready-made types. The call still returns 0 but makes nothing and takes no
  // draw.
  EXPECT_EQ(ov::addParticles((ov::ParticleType)7, Vector(40, 12), 1, ov::RED), 0);
  EXPECT_TRUE(allParticles().empty());
  EXPECT_EQ(std::rand(), first_draw);
}

// ---- Precipitation -------------------------------------------------------------

TEST_F(ParticleWorld, PrecipitationFillsTheWorldByItsTable) {
  struct Case {
    const char *name;
    ov::PrecipitationType type;
    ov::ParticleDirection direction;
    float density;
    int count;
    int altitude;
    int opacity;
  } cases[] = {
      {"snow", ov::SNOW, ov::DOWN, 1, 32, 4, 128},
      {"rain", ov::RAIN, ov::LEFT, 1, 32, 4, 128},
      {"stars", ov::STARS, ov::RIGHT, 1, 16, 0, 255},
      {"stars dense", ov::STARS, ov::UP, 2.5f, 40, 0, 255},
      {"none", ov::SNOW, ov::DOWN, 0, 0, 0, 0},
  };
  std::srand(31);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ov::addParticles(c.type, c.direction, c.density, 12345), 0);
    std::vector<ov::Particle *> made = allParticles();
    EXPECT_EQ((int)made.size(), c.count);
    // Maps each direction to the unit vector the particles must travel along.
    Vector way = c.direction == ov::UP     ? Vector(0, -1)
                 : c.direction == ov::DOWN ? Vector(0, 1)
                 : c.direction == ov::LEFT ? Vector(-1, 0)
                                           : Vector(1, 0);
    std::set<float> sizes;
    for (ov::Particle *p : made) {
      EXPECT_EQ(p->getType(), "Precipitation");
      EXPECT_EQ(p->getAltitude(), c.altitude);
      EXPECT_EQ(p->getShape().getOpacity(), c.opacity);
      EXPECT_EQ(p->getDirection(), way);
      float size = p->getShape().getSize();
      sizes.insert(size);
      if (c.type == ov::SNOW) {
        // Snow size is (rand() % 20) / 10 + 3 in integer arithmetic: a draw of 0 ... 9 gives 3,
        // and 10 ... 19 gives 4.
        EXPECT_TRUE(size == 3 || size == 4) << size;
        EXPECT_FLOAT_EQ(p->getSpeed(), 0.25f);
      } else if (c.type == ov::RAIN) {
        EXPECT_EQ(size, 3);
        EXPECT_FLOAT_EQ(p->getSpeed(), 0.75f);
      } else {
        // Size 20 / c and speed 1 / c for a whole c in 4 ... 13.
        float divisor = 20 / size;
        EXPECT_NEAR(divisor, std::round(divisor), 1e-4);
        EXPECT_GE(std::round(divisor), 4);
        EXPECT_LE(std::round(divisor), 13);
        EXPECT_FLOAT_EQ(p->getSpeed(), 1 / std::round(divisor));
      }
      Vector at = p->getPosition();
      EXPECT_TRUE(at.getX() >= 0 && at.getX() < W) << at.toString();
      EXPECT_TRUE(at.getY() >= 0 && at.getY() < H) << at.toString();
      ov::WorldManager::getInstance().markForDelete(p);
    }
    // Variety in sizes is only asserted where there are enough particles and the type's sizes can
    // differ; rain is always size 3.
    if (c.count > 10 && c.type != ov::RAIN) {
      EXPECT_GT(sizes.size(), 1u);  // Sizes vary.
    }
    ov::WorldManager::getInstance().update();
  }
}

// Every size is drawn before any particle draws its place: y, x, the extra
// columns, then a pixel offset within the cell, y first.
TEST_F(ParticleWorld, PrecipitationDrawsSizesFirstThenPlaces) {
  std::srand(4242);
  // At 32 snowflakes per unit of density, 2 / 32 gives exactly two.
  ASSERT_EQ(ov::addParticles(ov::SNOW, ov::DOWN, 2.0f / 32, 0), 0);  // Two flakes.
  std::vector<ov::Particle *> made = allParticles();
  ASSERT_EQ(made.size(), 2u);

  std::srand(4242);
  float sizes[2];
  // Both sizes are drawn before any position, so they take the first two draws.
  for (float &size : sizes)
    size = (float)((std::rand() % 20) / 10 + 3);
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    int y = std::rand() % H;
    int x = std::rand() % W;
    // The extra column wraps around the width: for example x 75 plus 7 becomes 82 % 80 = 2.
    x = (x + std::rand() % 10) % W;
    Vector pixels = ov::spacesToPixels(Vector((float)x, (float)y));
    // The pixel offsets stay below one cell, 32 high and 12 across, so the particle remains in its
    // drawn cell.
    pixels.setY(pixels.getY() + (float)(std::rand() % 32));
    pixels.setX(pixels.getX() + (float)(std::rand() % 12));
    EXPECT_EQ(made[i]->getShape().getSize(), sizes[i]);
    EXPECT_EQ(made[i]->getPosition(), ov::pixelsToSpaces(pixels));
  }
}

TEST_F(ParticleWorld, PrecipitationRefusesAnUnknownDirectionBeforeMakingAny) {
  // With density 1 the unknown direction is refused with -1, the error is logged and no particle
  // is made.
  EXPECT_EQ(ov::addParticles(ov::RAIN, (ov::ParticleDirection)4, 1, 0), -1);
  EXPECT_TRUE(world.log.contains("addParticles(): Error! Direction 4 not supported."));
  EXPECT_TRUE(allParticles().empty());
  // Nothing to make: the direction is not looked at.
  EXPECT_EQ(ov::addParticles(ov::RAIN, (ov::ParticleDirection)4, 0, 0), 0);
  // Still only one message: the density-0 call logged nothing.
  EXPECT_EQ(world.log.count("not supported"), 1);
  // An unknown kind makes nothing.
  EXPECT_EQ(ov::addParticles((ov::PrecipitationType)3, ov::DOWN, 1, 0), 0);
  EXPECT_TRUE(allParticles().empty());
}

// Leaving the world, it comes back from beyond the edge it travels away from:
// up to 4 cells out, plus less than a cell of pixel offset.
TEST_F(ParticleWorld, PrecipitationReentersBeyondTheEdgeItTravelsFrom) {
  struct Case {
    const char *name;
    ov::ParticleDirection direction;
    float min_x, max_x, min_y, max_y;  // Half-open: [min, max).
  } cases[] = {
      {"up", ov::UP, 0, W, H, H + 5},
      {"down", ov::DOWN, 0, W, -4, 1},
      {"left", ov::LEFT, W, W + 5, 0, H},
      {"right", ov::RIGHT, -4, 1, 0, H},
  };
  std::srand(17);
  ov::EventOut out;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto *p = new ov::Precipitation(3, c.direction, 128, 255, 255, 255);
    float low_x = 1e9f, high_x = -1e9f, low_y = 1e9f, high_y = -1e9f;
    for (int i = 0; i < 400; i++) {
      // Each out event returns 1 and moves the particle to a fresh place, so 400 events sample the
      // re-entry range.
      EXPECT_EQ(p->eventHandler(&out), 1);
      Vector at = p->getPosition();
      EXPECT_TRUE(at.getX() >= c.min_x && at.getX() < c.max_x) << at.toString();
      EXPECT_TRUE(at.getY() >= c.min_y && at.getY() < c.max_y) << at.toString();
      low_x = std::min(low_x, at.getX());
      high_x = std::max(high_x, at.getX());
      low_y = std::min(low_y, at.getY());
      high_y = std::max(high_y, at.getY());
    }
    // The whole range is used.
    EXPECT_LT(low_x, c.min_x + 1);
    EXPECT_GT(high_x, c.max_x - 1);
    EXPECT_LT(low_y, c.min_y + 1);
    EXPECT_GT(high_y, c.max_y - 1);
    // No update follows this markForDelete. Later cases check only their own particle, so the
    // pending deletion does not affect them.
    ov::WorldManager::getInstance().markForDelete(p);
  }
}

// Before the display knows its window size the cell size is 0: the particle
// still lands in the right cells rather than collapsing onto (0, 0).
TEST_F(ParticleWorld, PrecipitationWithoutCellSizeKeepsWholeCells) {
  ov::DisplayManager::getInstance().shutDown();
  // Zero characters each way leaves the display without a cell size, which charWidth() then
  // reports as 0.
  ovtest::setConfig("window_horizontal_chars:0,window_vertical_chars:0,");
  ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
  ASSERT_EQ(ov::charWidth(), 0);

  std::srand(5);
  auto *p = new ov::Precipitation(3, ov::DOWN, 128, 255, 255, 255);
  std::set<float> columns;
  ov::EventOut out;
  for (int i = 0; i < 100; i++) {
    ASSERT_EQ(p->eventHandler(&out), 1);
    Vector at = p->getPosition();
    // With cell size 0, the pixel offset adds nothing, so x and y stay whole cell numbers. The y
    // lies in -4 ... 0 for a particle falling down.
    EXPECT_EQ(at.getX(), std::floor(at.getX()));
    EXPECT_TRUE(at.getY() >= -4 && at.getY() <= 0 && at.getY() == std::floor(at.getY()));
    columns.insert(at.getX());
  }
  // More than 20 distinct columns shows x is still spread across the width rather than stuck at 0.
  EXPECT_GT(columns.size(), 20u);
}

TEST_F(ParticleWorld, PrecipitationInAnUnknownDirectionStaysOutside) {
  ov::LogManager::getInstance().setLogLevel(1);
  // 9 is not a direction the particle knows.
  auto *p = new ov::Precipitation(3, 9, 128, 255, 255, 255);
  p->setPosition(Vector(-3, -3));
  ov::EventOut out;
  // It refuses the out event with -1, logs a warning and stays where it was.
  EXPECT_EQ(p->eventHandler(&out), -1);
  EXPECT_EQ(p->getPosition(), Vector(-3, -3));
  EXPECT_TRUE(
      world.log.contains("Precipitation::eventHandler(): warning! Direction 9 not supported."));
}

// It never ages: steps go by and it stays, travelling, re-entering as it leaves.
TEST_F(ParticleWorld, PrecipitationNeverAgesAndKeepsComingBack) {
  std::srand(6);
  ASSERT_EQ(ov::addParticles(ov::RAIN, ov::DOWN, 1, 0), 0);
  for (int s = 0; s < 200; s++)
    step();
  std::vector<ov::Particle *> left = allParticles();
  // All 32 raindrops are still there after 200 steps, each within -4 ... H on y because re-entry
  // puts them just above the top.
  EXPECT_EQ(left.size(), 32u);
  for (ov::Particle *p : left) {
    Vector at = p->getPosition();
    EXPECT_TRUE(at.getY() >= -4 && at.getY() < H) << at.toString();
  }
}

// Wobbling snow jitters each step but never strays more than a quarter of its
// speed from the velocity it started with on either axis.
TEST_F(ParticleWorld, WobbleStaysNearTheBaseVelocity) {
  std::srand(12);
  auto *p = new ov::Precipitation(3, ov::DOWN, 128, 255, 255, 255);
  // The base speed is 0.4, so a quarter of it is the 0.1 bound checked on both axes.
  p->setVelocity(Vector(0, 0.4f));
  p->setWobble(true);
  std::set<float> xs;
  ov::EventStep step_event;
  for (int s = 0; s < 500; s++) {
    // A step event returns 0 and leaves the age at 0, however many steps pass.
    EXPECT_EQ(p->eventHandler(&step_event), 0);
    Vector v = p->getVelocity();
    EXPECT_LE(std::fabs(v.getX()), 0.1f + 1e-5f);
    EXPECT_LE(std::fabs(v.getY() - 0.4f), 0.1f + 1e-5f);
    xs.insert(v.getX());
  }
  // More than 50 distinct x speeds over 500 steps shows the jitter changes from step to step.
  EXPECT_GT(xs.size(), 50u);
  EXPECT_EQ(p->getAge(), 0);
}

// With no base speed to measure against, y holds still and nothing turns NaN.
TEST_F(ParticleWorld, WobbleWithoutBaseSpeedOnlyDriftsSideways) {
  std::srand(13);
  auto *p = new ov::Precipitation(3, ov::DOWN, 128, 255, 255, 255);
  p->setWobble(true);
  ov::EventStep step_event;
  // The velocity is never set, so there is no base speed for the quarter-of-speed bound to use.
  p->eventHandler(&step_event);
  Vector v = p->getVelocity();
  EXPECT_EQ(v.getY(), 0);
  EXPECT_FALSE(std::isnan(v.getX()));
  EXPECT_LT(std::fabs(v.getX()), 0.1f);
}

// ---- Colours, read back from a window ---------------------------------------------

class ParticleColours : public ::testing::Test {
 protected:
  void SetUp() override {
    // A real window with a black background, so the pixel read back is the particle's own colour.
    ovtest::setConfig("window_title:Orvane particle test,window_background_color:0,");
    ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
    ASSERT_NE(ov::DisplayManager::getInstance().getWindow(), nullptr);
  }
  void TearDown() override {
    ov::WorldManager::getInstance().shutDown();
    ov::DisplayManager::getInstance().shutDown();
  }

  // The particle's colour: drawn alone, large and opaque, at cell (10, 5)
  // (pixel (128, 160)), read at the circle's centre.
  sf::Color colourOf(ov::Particle *p) {
    ov::DisplayManager::getInstance().swapBuffers();
    ov::Shape shape = p->getShape();
    // The shape is a local copy, so enlarging it to 24 and making it opaque leaves the particle
    // unchanged.
    shape.setSize(24);
    shape.setOpacity(255);
    shape.draw(Vector(10, 5));
    // Drawn at cell (10, 5), pixel (128, 160). Adding 12 on each axis, half of the size 24,
    // reaches the centre.
    return ovtest::grabWindow().getPixel(128 + 12, 160 + 12);
  }

  ovtest::StartedWorld world;
};

// Green and blue move by one shared offset in -10 ... 9, blue held at 255;
// red, being 0, stays 0.
TEST_F(ParticleColours, ColourSpreadMovesNonZeroComponentsTogether) {
  std::srand(21);
  // Red 0, green 200, blue 250 with colour spread 20 give an offset of rand() % 20 - 10, in -10
  // ... 9.
  ASSERT_EQ(ov::addParticles(40, 0, Vector(10, 5), 0, Vector(1, 0), 0, 24, 0, 0, 0, 5, 0, 255, 0, 0,
                             200, 250, 20, 0),
            0);
  std::set<int> offsets;
  bool clamped = false;
  for (ov::Particle *p : allParticles()) {
    sf::Color c = colourOf(p);
    int offset = (int)c.g - 200;
    EXPECT_EQ(c.r, 0);
    EXPECT_TRUE(offset >= -10 && offset <= 9) << offset;
    // Blue is clamped rather than wrapped: offset 9 gives 250 + 9 = 259, shown as 255.
    EXPECT_EQ((int)c.b, std::min(250 + offset, 255)) << "offset " << offset;
    clamped = clamped || 250 + offset > 255;
    offsets.insert(offset);
  }
  // At least one of the 40 particles is expected to draw an offset above 5 and hit the clamp.
  EXPECT_TRUE(clamped);
  EXPECT_GT(offsets.size(), 10u);
}

// The effect's own grey shows for CUSTOM; a named colour replaces it, and the
// same seed gives the same particles otherwise.
TEST_F(ParticleColours, ReadyMadeColourReplacesTheEffectsOwn) {
  std::srand(55);
  ASSERT_EQ(ov::addParticles(ov::SMOKE, Vector(10, 5), 1, ov::CUSTOM), 0);
  std::vector<ov::Particle *> grey = allParticles();
  ASSERT_EQ(grey.size(), 20u);
  // Reseeding with the same value makes the red burst repeat the grey burst draw for draw. Only
  // the base colour differs.
  std::srand(55);
  ASSERT_EQ(ov::addParticles(ov::SMOKE, Vector(10, 5), 1, ov::RED), 0);
  std::vector<ov::Particle *> all = allParticles();
  // allParticles returns particles in creation order, so the second burst is entries 20 ... 39,
  // matched index for index with the first.
  std::vector<ov::Particle *> red(all.begin() + 20, all.end());
  ASSERT_EQ(red.size(), 20u);

  for (size_t i = 0; i < 20; i++) {
    SCOPED_TRACE(i);
    sf::Color g = colourOf(grey[i]);
    EXPECT_TRUE(g.r == g.g && g.g == g.b && g.r >= 103 && g.r <= 152) << (int)g.r;
    sf::Color r = colourOf(red[i]);
    EXPECT_TRUE(r.r >= 230 && r.g == 0 && r.b == 0) << (int)r.r << "," << (int)r.g;
    // One offset o serves both: grey 128 + o, red 255 + o held at 255.
    int offset = (int)g.r - 128;
    // For example, grey 140 gives o = 12 and red min(267, 255) = 255, while grey 110 gives o = -18
    // and red 237.
    EXPECT_EQ((int)r.r, std::min(255 + offset, 255));
    EXPECT_EQ(red[i]->getVelocity(), grey[i]->getVelocity());
    EXPECT_EQ(red[i]->getAge(), grey[i]->getAge());
  }
}

}  // namespace
