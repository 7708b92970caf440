// The path manager: its list of searches, the time it spends, the events it
// sends straight to the searching objects, and (with Object::pathTo) objects
// asking for a path, adopting it and walking it in the game loop.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/events/EventPath.h>
#include <orvane/events/EventStep.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/PathFind.h>
#include <orvane/world/PathManager.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

ov::PathManager &paths() { return ov::PathManager::getInstance(); }

// The world started, 10 x 10 cells, and the path manager's list emptied of the
// searches a test left behind.
class PathManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::WorldManager::getInstance().setBoundary(ov::Box(ov::Vector(0, 0), 10, 10));
    paths().setMinCycleTime(0);
  }

  ovtest::StartedWorld world;
};

// Notes the status of every path event and keeps the search; lets time pass,
// as a handler that does real work would.
ovtest::Recorder *listener(std::vector<int> *p_statuses, ovtest::FakeTime *p_time = nullptr,
                           int ms_per_event = 0) {
  auto *p_o = new ovtest::Recorder;
  p_o->setSolidness(ov::SPECTRAL);
  p_o->on_event = [=](const ov::Event *p_event) {
    auto p_path_event = dynamic_cast<const ov::EventPath *>(p_event);
    if (!p_path_event)
      return;
    p_statuses->push_back(p_path_event->getStatus());
    if (p_time)
      p_time->advanceMilliseconds(ms_per_event);
  };
  return p_o;
}

TEST_F(PathManagerTest, KeepsEachSearchOnce) {
  ov::Object *p_o = new ov::Object;
  ov::PathFind a(p_o, ov::Vector(1, 1), ov::Vector(2, 2)),
      b(p_o, ov::Vector(1, 1), ov::Vector(3, 3));
  EXPECT_EQ(paths().addPathFind(nullptr), -1);
  EXPECT_EQ(paths().addPathFind(&a), 0);
  EXPECT_EQ(paths().addPathFind(&a), -1);
  EXPECT_EQ(paths().addPathFind(&b), 0);
  EXPECT_EQ(paths().removePathFind(nullptr), -1);
  EXPECT_EQ(paths().removePathFind(&a), 0);
  EXPECT_EQ(paths().removePathFind(&a), -1);
  EXPECT_EQ(paths().addPathFind(&a), 0);
  EXPECT_EQ(paths().removePathFind(&b), 0);
  EXPECT_EQ(paths().removePathFind(&a), 0);
}

// Each event costs 1 ms here, and the search is kept, so the events counted are
// the milliseconds the cycle ran.
TEST_F(PathManagerTest, CycleRunsForTheLargerOfBudgetAndMinimum) {
  struct Case {
    int min_cycle_time, budget, events;
  } cases[] = {{3, 0, 3}, {3, -5, 3}, {3, 5, 5}, {0, 2, 2}, {0, 0, 0}, {0, -1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.min_cycle_time) + " " + std::to_string(c.budget));
    ovtest::FakeTime time;
    std::vector<int> statuses;
    ovtest::Recorder *p_o = listener(&statuses, &time, 1);
    ov::PathFind search(p_o, ov::Vector(4, 4), ov::Vector(4, 4));  // Arrives at once, and again.
    paths().addPathFind(&search);
    paths().setMinCycleTime(c.min_cycle_time);
    EXPECT_EQ(paths().getMinCycleTime(), c.min_cycle_time);
    paths().cycle(c.budget);
    EXPECT_EQ(statuses, std::vector<int>(c.events, 2));
    paths().removePathFind(&search);
  }
}

TEST_F(PathManagerTest, StopsTheSweepOnceTheTimeIsExceeded) {
  ov::LogManager::getInstance().setLogLevel(5);
  const char *exceeded = "PathManager::cycle(): cycle time %d exceeded.";
  struct Case {
    int min_cycle_time, ms_per_event;
    int second_events;
    bool logged;
  } cases[] = {{3, 10, 0, true}, {3, 1, 2, true}, {4, 1, 2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.min_cycle_time) + " " + std::to_string(c.ms_per_event));
    char message[100];
    std::snprintf(message, sizeof message, exceeded, c.min_cycle_time);
    int logged_before = world.log.count(message);
    ovtest::FakeTime time;
    std::vector<int> first_statuses, second_statuses;
    ov::PathFind first(listener(&first_statuses, &time, c.ms_per_event), ov::Vector(1, 1),
                       ov::Vector(1, 1));
    ov::PathFind second(listener(&second_statuses, &time, c.ms_per_event), ov::Vector(2, 2),
                        ov::Vector(2, 2));
    paths().addPathFind(&first);
    paths().addPathFind(&second);
    paths().setMinCycleTime(c.min_cycle_time);
    paths().cycle(0);
    EXPECT_EQ((int)second_statuses.size(), c.second_events);
    EXPECT_EQ(world.log.count(message) - logged_before, c.logged ? 1 : 0);
    paths().removePathFind(&first);
    paths().removePathFind(&second);
  }
}

// A search taken out while the sweep goes on moves the next one into its
// place, which then waits for the next sweep.
TEST_F(PathManagerTest, TheSearchAfterARemovedOneWaitsForTheNextSweep) {
  ovtest::FakeTime time;
  std::vector<int> a_statuses, b_statuses;
  ov::Object *p_a = listener(&a_statuses, &time, 1), *p_b = listener(&b_statuses, &time, 1);
  ov::PathFind a(p_a, ov::Vector(1, 1), ov::Vector(1, 1)),
      b(p_b, ov::Vector(2, 2), ov::Vector(2, 2));
  static_cast<ovtest::Recorder *>(p_a)->on_event = [&](const ov::Event *) {
    a_statuses.push_back(2);
    time.advanceMilliseconds(1);
    paths().removePathFind(&a);
  };
  paths().addPathFind(&a);
  paths().addPathFind(&b);
  paths().cycle(1);  // Room for one sweep.
  EXPECT_EQ(a_statuses.size(), 1u);
  EXPECT_TRUE(b_statuses.empty());
  paths().cycle(1);
  EXPECT_EQ(b_statuses.size(), 1u);
  paths().removePathFind(&b);
}

// The events go straight to the searching object, which registered for nothing.
TEST_F(PathManagerTest, TellsTheSearchingObjectHowItsSearchEnded) {
  ovtest::FakeTime time;  // Frozen: a cycle runs until the list is empty.
  struct Case {
    ov::Vector to;
    bool walled;
    int status;
    std::string path;
  } cases[] = {
      {{4, 1}, false, 2, "(1,1) (2,1) (3,1) (4,1)"},
      {{4, 4}, true, 0, ""},
      {{12, 1}, false, 0, ""},  // Outside the world: it cannot run at all.
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.to.toString());
    std::vector<ov::Object *> walls;
    if (c.walled)
      for (int y = 3; y <= 5; y++)
        for (int x = 3; x <= 5; x++)
          if (x != 4 || y != 4) {
            walls.push_back(new ov::Object);
            walls.back()->setPosition(ov::Vector((float)x, (float)y));
          }
    std::vector<int> statuses;
    auto *p_o = new ovtest::Recorder;
    ov::PathFind search(p_o, ov::Vector(1, 1), c.to);
    p_o->on_event = [&](const ov::Event *p_event) {
      auto p_path_event = dynamic_cast<const ov::EventPath *>(p_event);
      ASSERT_NE(p_path_event, nullptr);
      statuses.push_back(p_path_event->getStatus());
      std::string text;
      for (const ov::Vector &v : p_path_event->getPath().getNodes())
        text += (text.empty() ? "" : " ") + v.toString();
      EXPECT_EQ(text, c.path);
      paths().removePathFind(&search);
    };
    paths().addPathFind(&search);
    paths().cycle(1);
    EXPECT_EQ(statuses, std::vector<int>{c.status});
    for (ov::Object *p_wall : walls)
      delete p_wall;
  }
}

// A search without an object has nobody to tell and nobody to take it out.
TEST_F(PathManagerTest, DropsASearchWithoutObject) {
  ovtest::FakeTime time;
  ov::PathFind orphan(nullptr, ov::Vector(1, 1), ov::Vector(2, 2));
  paths().addPathFind(&orphan);
  paths().cycle(1);  // Would never return if the search stayed.
  EXPECT_EQ(paths().removePathFind(&orphan), -1);
}

TEST_F(PathManagerTest, ObjectSideHelpers) {
  ovtest::FakeTime time;
  ov::Object *p_o = new ov::Object, *p_target = new ov::Object, *p_other = new ov::Object;
  p_o->setPosition(ov::Vector(2, 3));

  ov::PathFind *p_search = paths().startSearch(p_o, ov::Vector(5, 3));
  ASSERT_NE(p_search, nullptr);
  EXPECT_EQ(p_search->getObject(), p_o);
  EXPECT_EQ(paths().addPathFind(p_search), -1);  // Already added.
  ov::PathFind *p_second = paths().startSearch(p_o, ov::Vector(6, 3));

  p_search->setTarget(p_target);
  p_second->setTarget(p_other);
  paths().forgetTarget(p_target);
  EXPECT_EQ(p_search->getTarget(), nullptr);
  EXPECT_EQ(p_second->getTarget(), p_other);

  paths().dropSearch(p_search);
  EXPECT_EQ(p_search, nullptr);
  paths().dropSearch(p_search);  // Nothing to drop.
  paths().dropSearch(p_second);
  paths().cycle(1);  // Nothing left to step: a dropped search is out of the list.
}

TEST(PathManagerStartTest, StartsWithATenthOfTheFrameAsMinimum) {
  ovtest::LogCapture log(false);
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ovtest::setConfig("headless:true,frame_time:33,");
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  ov::LogManager::getInstance().setLogLevel(5);
  bool started_by_game = paths().isStarted();
  EXPECT_EQ(paths().startUp(), 0);
  EXPECT_TRUE(paths().isStarted());
  EXPECT_EQ(paths().getMinCycleTime(), 3);
  EXPECT_EQ(paths().startUp(), 0);
  EXPECT_EQ(log.count("PathManager::startup(): already started."), started_by_game ? 2 : 1);
  paths().shutDown();
  EXPECT_FALSE(paths().isStarted());
  EXPECT_TRUE(log.contains("PathManager::shutDown(): successfully stopped."));
  ov::GameManager::getInstance().shutDown();
}

std::string text(const ov::Path &path) {
  std::string s;
  for (const ov::Vector &v : path.getNodes())
    s += (s.empty() ? "" : " ") + v.toString();
  return s;
}

TEST_F(PathManagerTest, PathToStartsASearchInsteadOfFollowing) {
  ovtest::FakeTime time;
  auto *p_o = new ovtest::Recorder;
  p_o->setPath(ov::Path().next());  // Anything: the object stops following it.
  p_o->setFollowPath(true);
  p_o->setDirection(ov::Vector(0, 1));

  p_o->pathTo(ov::Vector(4, 1));
  ov::PathFind *p_first = p_o->getPathFind();
  ASSERT_NE(p_first, nullptr);
  EXPECT_EQ(p_first->getObject(), p_o);
  EXPECT_EQ(p_first->getTarget(), nullptr);
  EXPECT_EQ(paths().addPathFind(p_first), -1);  // The manager has it.
  EXPECT_FALSE(p_o->getFollowPath());
  EXPECT_EQ(p_o->getDirection(), ov::Vector(0, 1));  // Not aimed anywhere.
  EXPECT_TRUE(p_o->isModified(ov::FOLLOW_PATH));
  EXPECT_TRUE(p_o->getAvoidCollisions());

  // A new request replaces the pending one.
  p_o->pathTo(ov::Vector(1, 4));
  ASSERT_NE(p_o->getPathFind(), nullptr);
  paths().cycle(1);
  EXPECT_EQ(p_o->count(ov::PATH_EVENT), 1);
  EXPECT_EQ(text(p_o->getPath()), "(1,1) (1,2) (1,3) (1,4)");
}

// The default handler adopts a found path and destroys the search, for either outcome.
TEST_F(PathManagerTest, TheDefaultHandlerAdoptsThePathAndDropsTheSearch) {
  ovtest::FakeTime time;
  struct Case {
    ov::Vector to;
    bool follows;
    std::string path;
  } cases[] = {{{3, 3}, true, "(1,1) (2,2) (3,3)"}, {{30, 3}, false, ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.to.toString());
    auto *p_o = new ovtest::Recorder;
    p_o->pathTo(c.to);
    paths().cycle(1);
    EXPECT_EQ(p_o->count(ov::PATH_EVENT), 1);
    EXPECT_EQ(p_o->getPathFind(), nullptr);
    EXPECT_EQ(p_o->getFollowPath(), c.follows);
    EXPECT_EQ(text(p_o->getPath()), c.path);
  }
  EXPECT_TRUE(
      world.log.contains("PathFind::PathFind(): Error! Both start (1.00, 1.00) and end "
                         "(30.00, 3.00) must be within world boundary (10, 10)."));
}

TEST_F(PathManagerTest, PathToATargetArrivesBesideIt) {
  ovtest::FakeTime time;
  auto *p_target = new ov::Object;
  p_target->setPosition(ov::Vector(7, 1));
  p_target->setBox(ov::Box(ov::Vector(-1.5f, -1.5f), 2.99f, 2.99f));  // 5.5 to 8.49 across.
  auto *p_o = new ovtest::Recorder;
  p_o->pathTo(nullptr);
  EXPECT_EQ(p_o->getPathFind(), nullptr);
  p_o->pathTo(p_target);
  ASSERT_NE(p_o->getPathFind(), nullptr);
  EXPECT_EQ(p_o->getPathFind()->getTarget(), p_target);
  paths().cycle(1);
  EXPECT_EQ(text(p_o->getPath()), "(1,1) (2,1) (3,1) (4,1) (5,1) (6,1)");
}

// Neither a destroyed searcher nor a destroyed target may stay behind in a search.
TEST_F(PathManagerTest, DestroyedObjectsLeaveNoSearchBehind) {
  ovtest::FakeTime time;
  auto *p_target = new ov::Object;
  p_target->setPosition(ov::Vector(7, 1));
  p_target->setBox(ov::Box(ov::Vector(-1.5f, -1.5f), 2.99f, 2.99f));  // 5.5 to 8.49 across.
  auto *p_gone = new ovtest::Recorder, *p_stays = new ovtest::Recorder;
  p_gone->pathTo(ov::Vector(5, 5));
  p_stays->pathTo(p_target);
  delete p_gone;
  delete p_target;
  EXPECT_EQ(p_stays->getPathFind()->getTarget(), nullptr);
  paths().cycle(1);  // Steps only what is still alive, and heads for where the target was.
  EXPECT_EQ(text(p_stays->getPath()), "(1,1) (2,1) (3,1) (4,1) (5,1) (6,1) (7,1)");
}

// A full game: the loop gives path finding its time, the object adopts the
// path and the world walks it to the end.
TEST(PathLoopTest, TheWorldWalksAFoundPath) {
  ovtest::LogCapture log(false);
  ovtest::FakeTime time;
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ovtest::setConfig("headless:true,frame_time:33,");
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  EXPECT_TRUE(paths().isStarted());
  ov::WorldManager::getInstance().setBoundary(ov::Box(ov::Vector(0, 0), 20, 20));

  auto *p_walker = new ovtest::Recorder;
  p_walker->setSpeed(1);
  p_walker->pathTo(ov::Vector(6, 3));
  auto *p_clock = new ovtest::Recorder;
  p_clock->setSolidness(ov::SPECTRAL);
  p_clock->registerInterest(ov::STEP_EVENT);
  p_clock->on_event = [](const ov::Event *p_event) {
    if (static_cast<const ov::EventStep *>(p_event)->getStepCount() == 20)
      ov::GameManager::getInstance().setGameOver();
  };
  ov::GameManager::getInstance().run();

  EXPECT_EQ(p_walker->count(ov::PATH_EVENT), 1);
  EXPECT_EQ(p_walker->getPosition(), ov::Vector(6, 3));
  EXPECT_FALSE(p_walker->getFollowPath());
  EXPECT_TRUE(p_walker->getPath().isDone());
  ov::GameManager::getInstance().shutDown();
  EXPECT_FALSE(paths().isStarted());
}

// With 5 ms of work before it, path finding gets (int)(0.95 * 28) = 26 ms of a
// 33 ms frame. A search that is kept gets an event per sweep, each costing 1 ms.
TEST(PathLoopTest, PathFindingGetsMostOfWhatIsLeftOfTheFrame) {
  ovtest::LogCapture log(false);
  ovtest::FakeTime time;
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ovtest::setConfig("headless:true,frame_time:33,");
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  std::vector<int> statuses;
  ovtest::Recorder *p_o = listener(&statuses, &time, 1);
  ov::PathFind search(p_o, ov::Vector(1, 1), ov::Vector(1, 1));
  paths().addPathFind(&search);
  auto *p_work = new ovtest::Recorder;
  p_work->registerInterest(ov::STEP_EVENT);
  p_work->on_event = [&](const ov::Event *) {
    time.advanceMilliseconds(5);
    ov::GameManager::getInstance().setGameOver();  // One frame.
  };
  ov::GameManager::getInstance().run();
  EXPECT_EQ(statuses.size(), 26u);
  paths().removePathFind(&search);
  ov::GameManager::getInstance().shutDown();
}

}  // namespace
