// A whole engine run without a window: objects move, collide, leave the world
// and are deleted, and one of them ends the game.

#include <gtest/gtest.h>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

// Counts what happens to it and ends the game after a number of steps.
class Probe : public ov::Object {
 public:
  explicit Probe(int end_after = -1) : end_after_steps(end_after) {
    registerInterest(ov::STEP_EVENT);
  }
  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() == ov::STEP_EVENT) {
      steps++;
      if (steps == end_after_steps)
        ov::GameManager::getInstance().setGameOver();
      return 1;
    }
    if (p_e->getType() == ov::COLLISION_EVENT) {
      collisions++;
      return 1;
    }
    if (p_e->getType() == ov::OUT_EVENT) {
      outs++;
      ov::WorldManager::getInstance().markForDelete(this);
      return 1;
    }
    return 0;
  }
  int end_after_steps;
  int steps = 0;
  int collisions = 0;
  int outs = 0;
};

}  // namespace

TEST(HeadlessRun, ObjectsMoveCollideLeaveAndTheGameEnds) {
  ovtest::LogCapture log(false);
  ovtest::setConfig("headless:true,frame_time:0,");
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.setBoundary(ov::Box(ov::Vector(0, 0), 40, 20));

  auto *p_timer = new Probe(10);
  p_timer->setSolidness(ov::SPECTRAL);

  // A HARD mover heading for a HARD wall stops in front of it.
  auto *p_wall = new Probe();
  p_wall->setPosition(ov::Vector(10, 5));
  auto *p_mover = new Probe();
  p_mover->setPosition(ov::Vector(5, 5));
  p_mover->setVelocity(ov::Vector(1, 0));

  // A spectral runner leaves the world on the left and deletes itself.
  auto *p_runner = new Probe();
  p_runner->setSolidness(ov::SPECTRAL);
  p_runner->setPosition(ov::Vector(2, 10));
  p_runner->setVelocity(ov::Vector(-1, 0));
  int runner_id = p_runner->getId();

  ov::GameManager::getInstance().run();

  EXPECT_EQ(p_timer->steps, 10);
  EXPECT_EQ(ov::GameManager::getInstance().getStepCount(), 10);
  EXPECT_EQ(p_mover->getPosition(), ov::Vector(9, 5));
  EXPECT_GT(p_mover->collisions, 0);
  EXPECT_EQ(p_wall->collisions, p_mover->collisions);
  EXPECT_EQ(world.objectWithId(runner_id), nullptr);

  ov::GameManager::getInstance().shutDown();
  EXPECT_EQ(world.getAllObjects(true).getCount(), 0);
  EXPECT_TRUE(log.contains("** Game engine stopped **"));
}
