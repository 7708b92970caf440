// The scene graph's lists stay true to each object's activity, solidness,
// visibility, altitude and type through every setter.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

using ov::Object;
using ov::ObjectList;
using ov::Vector;

int occurrences(const ObjectList &list, const Object *p_o) {
  int n = 0;
  for (ov::ObjectListIterator li(&list); !li.isDone(); li.next())
    if (li.currentObject() == p_o)
      n++;
  return n;
}

std::vector<int> ids(const ObjectList &list) {
  std::vector<int> result;
  for (ov::ObjectListIterator li(&list); !li.isDone(); li.next())
    result.push_back(li.currentObject()->getId());
  return result;
}

class SceneGraphTest : public ::testing::Test {
 protected:
  // Every list holds the object exactly where its attributes put it, and
  // nowhere else; the type map is checked for every type named so far.
  void expectIndexed(const Object *p_o, const std::string &step) {
    SCOPED_TRACE(step);
    types_seen.insert(p_o->getType());
    bool active = p_o->isActive();
    EXPECT_EQ(occurrences(sg.activeObjects(), p_o), active ? 1 : 0);
    EXPECT_EQ(occurrences(sg.inactiveObjects(), p_o), active ? 0 : 1);
    EXPECT_EQ(occurrences(sg.solidObjects(), p_o), active && p_o->isSolid() ? 1 : 0);
    for (int alt = 0; alt <= ov::MAX_ALTITUDE; alt++)
      EXPECT_EQ(occurrences(sg.visibleObjects(alt), p_o),
                active && p_o->isVisible() && alt == p_o->getAltitude() ? 1 : 0)
          << "altitude " << alt;
    for (const std::string &type : types_seen)
      EXPECT_EQ(occurrences(sg.objectsOfType(type), p_o), active && type == p_o->getType() ? 1 : 0)
          << "type " << type;
  }

  ovtest::StartedWorld world;
  ov::SceneGraph &sg = ov::WorldManager::getInstance().getSceneGraph();
  std::set<std::string> types_seen;
};

TEST_F(SceneGraphTest, ListsFollowEverySetter) {
  auto *p_o = new Object;
  expectIndexed(p_o, "new object");

  const struct {
    const char *what;
    std::function<int()> change;
    int result;
  } steps[] = {
      {"made spectral", [&] { return p_o->setSolidness(ov::SPECTRAL); }, 0},
      {"made soft", [&] { return p_o->setSolidness(ov::SOFT); }, 0},
      {"made hard", [&] { return p_o->setSolidness(ov::HARD); }, 0},
      {"made invisible", [&] { return p_o->setVisible(false); }, 0},
      {"raised while invisible", [&] { return p_o->setAltitude(4); }, 0},
      {"made visible", [&] { return p_o->setVisible(true); }, 0},
      {"lowered", [&] { return p_o->setAltitude(0); }, 0},
      {"typed",
       [&] {
         p_o->setType("wall");
         return 0;
       },
       0},
      {"boxed",
       [&] {
         p_o->setBox(ov::Box(Vector(0, 0), 3, 1));
         return 0;
       },
       0},
      {"deactivated", [&] { return p_o->setActive(false); }, 0},
      {"retyped while inactive",
       [&] {
         p_o->setType("spike");
         return 0;
       },
       0},
      {"raised while inactive", [&] { return p_o->setAltitude(3); }, 0},
      {"hidden while inactive", [&] { return p_o->setVisible(false); }, 0},
      {"made spectral while inactive", [&] { return p_o->setSolidness(ov::SPECTRAL); }, 0},
      {"reboxed while inactive",
       [&] {
         p_o->setBox(ov::Box(Vector(0, 0), 1, 1));
         return 0;
       },
       0},
      {"reactivated", [&] { return p_o->setActive(true); }, 0},
      {"shown", [&] { return p_o->setVisible(true); }, 0},
      {"made soft again", [&] { return p_o->setSolidness(ov::SOFT); }, 0},
      {"refused altitude", [&] { return p_o->setAltitude(7); }, -1},
  };
  for (const auto &s : steps) {
    EXPECT_EQ(s.change(), s.result) << s.what;
    expectIndexed(p_o, s.what);
  }
  EXPECT_EQ(p_o->getType(), "spike");
  EXPECT_EQ(p_o->getAltitude(), 3);
  // An inactive object is in no type list: retyping it is no error, and it
  // comes back under its new type (checked above).
  EXPECT_FALSE(world.log.contains("SceneGraph::updateType(): Error!"));
}

TEST_F(SceneGraphTest, ReenteringAListGoesToItsEnd) {
  auto *p_1 = new Object;
  auto *p_2 = new Object;
  auto *p_3 = new Object;
  ASSERT_EQ(p_1->setActive(false), 0);
  ASSERT_EQ(p_1->setActive(true), 0);
  EXPECT_EQ(ids(sg.activeObjects()), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(ids(sg.solidObjects()), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(ids(sg.visibleObjects(2)), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(ids(sg.objectsOfType("(Undefined)")), (std::vector<int>{2, 3, 1}));

  p_2->setBox(ov::Box(Vector(0, 0), 2, 2));  // Removed and inserted again.
  EXPECT_EQ(ids(sg.activeObjects()), (std::vector<int>{3, 1, 2}));

  ASSERT_EQ(p_3->setVisible(false), 0);
  ASSERT_EQ(p_3->setVisible(true), 0);
  EXPECT_EQ(ids(sg.visibleObjects(2)), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ids(sg.activeObjects()), (std::vector<int>{3, 1, 2}));  // Untouched.

  ASSERT_EQ(p_1->setAltitude(4), 0);
  ASSERT_EQ(p_2->setAltitude(4), 0);
  ASSERT_EQ(p_1->setAltitude(2), 0);
  ASSERT_EQ(p_1->setAltitude(4), 0);
  EXPECT_EQ(ids(sg.visibleObjects(4)), (std::vector<int>{2, 1}));
}

TEST_F(SceneGraphTest, QueriesOutsideTheIndexGiveEmptyLists) {
  new Object;
  EXPECT_TRUE(sg.objectsOfType("nothing-of-this-type").isEmpty());
  for (int altitude : {5, -1}) {
    EXPECT_TRUE(sg.visibleObjects(altitude).isEmpty());
    EXPECT_TRUE(world.log.contains("SceneGraph::visibleObjects(): Warning! altitude " +
                                   std::to_string(altitude) + " not in [0,4]."));
  }
}

TEST_F(SceneGraphTest, CollisionsAreOtherActiveSolidObjectsInSolidOrder) {
  auto *p_mover = new Object;
  auto *p_soft = new Object;
  auto *p_hard = new Object;
  auto *p_spectral = new Object;
  auto *p_inactive = new Object;
  auto *p_far = new Object;
  ASSERT_EQ(p_soft->setSolidness(ov::SOFT), 0);
  ASSERT_EQ(p_spectral->setSolidness(ov::SPECTRAL), 0);
  ASSERT_EQ(p_inactive->setActive(false), 0);
  p_far->setPosition(Vector(3, 1));  // Default boxes one cell apart do not touch.
  p_hard->setPosition(Vector(1.5f, 1));
  ObjectList hits = sg.getCollisions(p_mover, Vector(1, 1));
  EXPECT_EQ(hits, ov::WorldManager::getInstance().getCollisions(p_mover, Vector(1, 1)));
  EXPECT_EQ(ids(hits), (std::vector<int>{p_soft->getId(), p_hard->getId()}));

  // The mover's own solidness does not matter here.
  ASSERT_EQ(p_mover->setSolidness(ov::SPECTRAL), 0);
  EXPECT_EQ(sg.getCollisions(p_mover, Vector(2.2f, 1)).getCount(), 2);  // Hard and far.
}

TEST_F(SceneGraphTest, RemovingTwiceIsAnError) {
  auto *p_o = new Object;
  EXPECT_EQ(sg.removeObject(p_o), 0);
  EXPECT_EQ(sg.removeObject(p_o), -1);
  EXPECT_TRUE(
      world.log.contains("SceneGraph::removeObject(): Error removing Object (id 1)! Pointer is"));
  EXPECT_EQ(sg.insertObject(p_o), 0);  // Back, so the world can destroy it.
  expectIndexed(p_o, "inserted again");
}

TEST_F(SceneGraphTest, StartUpNamesTheConfiguration) {
  ov::LogManager::getInstance().setLogLevel(1);
  EXPECT_EQ(sg.startUp(), 0);
  EXPECT_TRUE(world.log.contains("Scenegraph configuration: SIMPLE"));
}

// An object the index does not hold (one made before the world started) must
// not be filed anywhere by a change of activity: its owner deletes it.
TEST_F(SceneGraphTest, ActivityOfAnObjectOutsideTheIndexChangesNothing) {
  auto *p_o = new Object;
  ASSERT_EQ(sg.removeObject(p_o), 0);
  EXPECT_EQ(p_o->setActive(false), -1);
  EXPECT_TRUE(p_o->isActive());
  EXPECT_TRUE(world.log.contains(
      "SceneGraph::updateActive(): remove object ((Undefined)) failed for objects!"));
  EXPECT_TRUE(sg.inactiveObjects().isEmpty());
  EXPECT_TRUE(sg.activeObjects().isEmpty());
  delete p_o;  // Nothing in the world points at it any more.
  EXPECT_EQ(ov::WorldManager::getInstance().getAllObjects(true).getCount(), 0);
}

// Clean-up after the game is over runs quietly.
TEST_F(SceneGraphTest, IndexFailuresAreSilentOnceTheGameIsOver) {
  auto *p_o = new Object;
  ASSERT_EQ(sg.removeObject(p_o), 0);  // Out of every list: updates now fail.
  EXPECT_EQ(p_o->setVisible(false), -1);
  EXPECT_TRUE(p_o->isVisible());
  ov::GameManager::getInstance().setGameOver(true);
  EXPECT_EQ(p_o->setVisible(false), 0);
  EXPECT_EQ(
      world.log.count("SceneGraph::updateVisible(): unable to remove visible object ((Undefined))"),
      1);
  ov::GameManager::getInstance().setGameOver(false);
  delete p_o;
}

}  // namespace
