// The view: clamping to the boundary, following an object with slack, and
// drawing the visible objects that meet the view, layer by layer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <orvane/orvane.h>
#include <orvane/world/ViewObject.h>
#include "TestSupport.h"

namespace {

using ov::Box;
using ov::Vector;
using ovtest::Recorder;

class WorldViewTest : public ::testing::Test {
 protected:
  // The game's own sizes: a 208 x 5000 world seen through 80 x 50 cells.
  WorldViewTest() {
    wm.setBoundary(Box(Vector(0, 0), 208, 5000));
    wm.setView(Box(Vector(0, 0), 80, 50));
  }

  ovtest::StartedWorld world;
  ov::WorldManager &wm = ov::WorldManager::getInstance();
};

TEST_F(WorldViewTest, StartUpResetsCornersAndSlackButKeepsExtents) {
  wm.setView(Box(Vector(5, 5), 80, 50));
  wm.setViewSlack(Vector(0.5f, 0.5f));
  wm.shutDown();
  ASSERT_EQ(wm.startUp(), 0);
  EXPECT_EQ(wm.getView(), Box(Vector(0, 0), 80, 50));
  EXPECT_EQ(wm.getBoundary(), Box(Vector(0, 0), 208, 5000));
  EXPECT_EQ(wm.getViewSlack(), Vector(0, 0));
  EXPECT_EQ(wm.getViewFollowing(), nullptr);
}

// The display draws world cells from the corner the world gives it: every way the
// view moves must reach it, or objects are drawn where the view was.
TEST_F(WorldViewTest, TheDisplayAlwaysHoldsTheViewCornerDrawnFrom) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  auto *p_o = new Recorder;
  p_o->setSolidness(ov::SPECTRAL);
  const struct {
    const char *how;
    std::function<void()> move;
  } moves[] = {
      {"setView", [this] { wm.setView(Box(Vector(12.5f, 7), 80, 50)); }},
      {"setViewPosition", [this] { wm.setViewPosition(Vector(100, 300)); }},
      {"following",
       [this, p_o] {
         wm.setViewFollowing(p_o);
         wm.moveObject(p_o, Vector(150, 2000));
       }},
      {"restart",
       [this] {
         wm.shutDown();
         wm.startUp();
       }},
  };
  for (const auto &m : moves) {
    SCOPED_TRACE(m.how);
    Vector before = display.getViewCorner();
    m.move();
    EXPECT_EQ(display.getViewCorner(), ov::drawnViewCorner());
    EXPECT_EQ(display.getViewCorner(), wm.getView().getCorner());  // No window: no snapping.
    EXPECT_NE(display.getViewCorner(), before);
  }
}

TEST_F(WorldViewTest, ViewPositionCentresAndStaysWithinTheBoundary) {
  const struct {
    Vector where, corner;
  } cases[] = {
      {Vector(100, 100), Vector(60, 75)}, {Vector(200, 4990), Vector(128, 4950)},
      {Vector(10, 10), Vector(0, 0)},     {Vector(-50, -50), Vector(0, 0)},
      {Vector(40, 25), Vector(0, 0)},     {Vector(168, 4975), Vector(128, 4950)},
      {Vector(1000, 30), Vector(128, 5)},
  };
  for (const auto &c : cases) {
    wm.setViewPosition(c.where);
    EXPECT_EQ(wm.getView(), Box(c.corner, 80, 50)) << c.where.toString();
  }

  // A view larger than the boundary sits at 0 on that axis; the boundary's corner is not consulted.
  wm.setBoundary(Box(Vector(30, 30), 60, 5000));
  wm.setViewPosition(Vector(100, 100));
  EXPECT_EQ(wm.getView().getCorner(), Vector(0, 75));
  wm.setViewPosition(Vector(-100, 100));
  EXPECT_EQ(wm.getView().getCorner(), Vector(0, 75));
}

TEST_F(WorldViewTest, SlackIsStoredEvenOutOfRangeWithAWarning) {
  wm.setViewSlack(Vector(1.5f, 0));
  EXPECT_EQ(wm.getViewSlack(), Vector(1.5f, 0));
  wm.setViewSlack(Vector(0, -0.1f));
  EXPECT_EQ(
      world.log.count("WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]"),
      2);
  wm.setViewSlack(Vector(1, 0));
  EXPECT_EQ(world.log.count("out of range"), 2);
}

TEST_F(WorldViewTest, FollowedObjectScrollsTheViewOnlyPastTheSlack) {
  wm.setViewSlack(Vector(1.0f / 3.0f, 1.0f / 3.0f));
  auto *p_o = new Recorder;
  p_o->setSolidness(ov::SPECTRAL);
  p_o->setPosition(Vector(40, 25));
  ASSERT_EQ(wm.setViewFollowing(p_o), 0);
  EXPECT_EQ(wm.getView().getCorner(), Vector(0, 0));

  // The slack box spans x from about 26.7 to 53.3 around the centre 40.
  EXPECT_EQ(wm.moveObject(p_o, Vector(50, 25)), 0);
  EXPECT_EQ(wm.getView().getCorner(), Vector(0, 0));
  EXPECT_EQ(wm.moveObject(p_o, Vector(60, 25)), 0);  // 6.7 past the slack box's right edge.
  EXPECT_NEAR(wm.getView().getCorner().getX(), 20.0 / 3.0, 1e-4);
  EXPECT_EQ(wm.getView().getCorner().getY(), 0);

  // Moving back inside the slack box leaves the view; far left scrolls back and clamps.
  float x_before = wm.getView().getCorner().getX();
  EXPECT_EQ(wm.moveObject(p_o, Vector(40, 25)), 0);
  EXPECT_EQ(wm.getView().getCorner().getX(), x_before);
  EXPECT_EQ(wm.moveObject(p_o, Vector(5, 25)), 0);
  EXPECT_EQ(wm.getView().getCorner().getX(), 0);

  // Downwards: the slack box reaches about 8.3 below the centre.
  EXPECT_EQ(wm.moveObject(p_o, Vector(40, 43)), 0);
  EXPECT_NEAR(wm.getView().getCorner().getY(), 43 - 25 - 50.0 / 6.0, 1e-4);

  // A direct setPosition does not scroll.
  Box view = wm.getView();
  p_o->setPosition(Vector(150, 3000));
  EXPECT_EQ(wm.getView(), view);
}

TEST_F(WorldViewTest, WithoutSlackTheViewRecentresAtEveryMove) {
  auto *p_o = new Recorder;
  p_o->setSolidness(ov::SPECTRAL);
  ASSERT_EQ(wm.setViewFollowing(p_o), 0);
  EXPECT_EQ(wm.moveObject(p_o, Vector(100, 100)), 0);
  EXPECT_EQ(wm.getView().getCorner(), Vector(60, 75));
  EXPECT_EQ(wm.moveObject(p_o, Vector(101, 99)), 0);
  EXPECT_EQ(wm.getView().getCorner(), Vector(61, 74));
}

TEST_F(WorldViewTest, FollowingNeedsAnObjectInTheWorld) {
  auto *p_o = new Recorder;
  p_o->setPosition(Vector(100, 100));
  ASSERT_EQ(p_o->setActive(false), 0);
  EXPECT_EQ(wm.setViewFollowing(p_o), 0);  // Inactive objects are in the world too.
  EXPECT_EQ(wm.getViewFollowing(), p_o);
  EXPECT_EQ(wm.getView().getCorner(), Vector(60, 75));

  ov::Object *p_stranger = reinterpret_cast<ov::Object *>(&wm);  // Any address not in the world.
  EXPECT_EQ(wm.setViewFollowing(p_stranger), -1);
  EXPECT_EQ(wm.getViewFollowing(), p_o);

  EXPECT_EQ(wm.setViewFollowing(nullptr), 0);
  EXPECT_EQ(wm.getViewFollowing(), nullptr);
}

// Destroying the followed object stops the following: no dangling pointer.
TEST_F(WorldViewTest, DestroyingTheFollowedObjectStopsTheFollowing) {
  auto *p_o = new Recorder;
  ASSERT_EQ(wm.setViewFollowing(p_o), 0);
  wm.markForDelete(p_o);
  wm.update();
  EXPECT_EQ(wm.getViewFollowing(), nullptr);

  // A new object that happens to get the same address is not followed either.
  auto *p_next = new Recorder;
  p_next->setSolidness(ov::SPECTRAL);
  Box view = wm.getView();
  EXPECT_EQ(wm.moveObject(p_next, Vector(150, 2000)), 0);
  EXPECT_EQ(wm.getView(), view);
}

TEST_F(WorldViewTest, DrawsVisibleObjectsMeetingTheViewLowestAltitudeFirst) {
  wm.setView(Box(Vector(10, 10), 20, 10));
  std::vector<int> drawn;
  auto place = [&](float x, float y, int altitude) {
    auto *p_o = new Recorder;
    p_o->setPosition(Vector(x, y));
    p_o->setAltitude(altitude);
    p_o->on_draw = [&drawn, p_o] { drawn.push_back(p_o->getId()); };
    return p_o;
  };
  Recorder *p_top = place(15, 15, 4);
  Recorder *p_ground = place(16, 15, 0);
  Recorder *p_middle = place(17, 15, 2);
  Recorder *p_middle_later = place(18, 15, 2);
  Recorder *p_edge = place(30.5f, 15, 2);     // Its box starts on the view's right edge.
  Recorder *p_outside = place(31.6f, 15, 2);  // Wholly outside.
  Recorder *p_hidden = place(15, 16, 1);
  p_hidden->setVisible(false);
  Recorder *p_asleep = place(15, 17, 1);
  p_asleep->setActive(false);

  wm.draw();
  EXPECT_EQ(drawn, (std::vector<int>{p_ground->getId(), p_middle->getId(), p_middle_later->getId(),
                                     p_edge->getId(), p_top->getId()}));
  EXPECT_EQ(p_outside->draws, 0);
  EXPECT_EQ(p_hidden->draws, 0);
  EXPECT_EQ(p_asleep->draws, 0);
}

// Counts its draws; being a view object, its position is in view cells.
class CountedHud : public ov::ViewObject {
 public:
  int draw() override {
    draws++;
    return 0;
  }
  int draws = 0;
};

TEST_F(WorldViewTest, ViewObjectsAreDrawnWhereverTheirWorldBoxLies) {
  wm.setView(Box(Vector(1000, 1000), 20, 10));
  auto *p_hud = new CountedHud;
  p_hud->setPosition(Vector(3, 2));
  auto *p_plain = new Recorder;
  p_plain->setPosition(Vector(3, 2));
  wm.draw();
  EXPECT_EQ(p_hud->draws, 1);
  EXPECT_EQ(p_plain->draws, 0);
  p_hud->setVisible(false);
  wm.draw();
  EXPECT_EQ(p_hud->draws, 1);
}

TEST_F(WorldViewTest, WorldAndViewCoordinatesDifferByTheViewCorner) {
  wm.setView(Box(Vector(60, 75), 80, 50));
  EXPECT_EQ(ov::worldToView(Vector(61, 80)), Vector(1, 5));
  EXPECT_EQ(ov::viewToWorld(Vector(1, 5)), Vector(61, 80));
  EXPECT_EQ(ov::viewToWorld(ov::worldToView(Vector(-3, 7.5f))), Vector(-3, 7.5f));
}

}  // namespace
