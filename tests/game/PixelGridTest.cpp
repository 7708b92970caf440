// Gravity Flip's view is drawn at whole pixels: the view scrolls and the
// player moves by fractions of a cell, but the corner the view is drawn from
// and the player's drawn place are snapped to the pixel grid, so that every
// frame can be kept and composed by the retained drawing. With snapping off
// the frames fall back to the batch, as they did before.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include <orvane/orvane.h>
#include "TestSupport.h"
#include "game.h"

namespace {

class PixelGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    // From the directory of the programs, where the font is; the game's cells
    // are 12 x 20 pixels.
    ASSERT_EQ(chdir(ORVANE_BIN_DIR), 0);
    setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
    ovtest::setConfig(
        "headless:false,window_horizontal_chars:80,window_vertical_chars:50,"
        "window_horizontal_pixels:960,window_vertical_pixels:1000,");
    ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
    ASSERT_NE(ov::DisplayManager::getInstance().getWindow(), nullptr);
    ASSERT_EQ(loadResources(), 0);
    sizeWorld();
    populateWorld();
  }
  void TearDown() override {
    ov::setViewSnapping(true);
    ov::GameManager::getInstance().shutDown();
  }

  static ov::WorldManager &world() { return ov::WorldManager::getInstance(); }

  static bool wholePixels(ov::Vector world_pos) {
    ov::Vector from_corner = world_pos - ov::drawnViewCorner();
    float x = from_corner.getX() * ov::charWidth(), y = from_corner.getY() * ov::charHeight();
    return x == std::floor(x) && y == std::floor(y);
  }

  // Walks right with the view following for some frames, drawing each; the
  // pixels the last frame composed in memory.
  long walkAndDraw(int frames) {
    Player *p_player = dynamic_cast<Player *>(world().getViewFollowing());
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    long composed = 0;
    for (int i = 0; i < frames; i++) {
      time.advanceMilliseconds(33);
      ov::EventKeyboard d;
      d.setKey(ov::Keyboard::D);
      d.setKeyboardAction(ov::KEY_DOWN);
      p_player->eventHandler(&d);
      ov::EventStep step(i);
      ov::GameManager::getInstance().onEvent(&step);
      world().update();
      world().draw();
      display.swapBuffers();
      composed = display.getFrameComposedPixels();
    }
    return composed;
  }

  ovtest::LogCapture log{false};
  ovtest::FakeTime time;
};

TEST_F(PixelGrid, TheViewIsDrawnFromItsCornerOnThePixelGrid) {
  const ov::Vector corners[] = {ov::Vector(0, 0), ov::Vector(10.3f, 20.37f),
                                ov::Vector(133.751f, 1979.99f), ov::Vector(-2.6f, 7.1f)};
  // Level pieces stand at whole and half cells, and at quarters (32.75).
  const ov::Vector pieces[] = {ov::Vector(4.5f, 22), ov::Vector(130.5f, 1976),
                               ov::Vector(27, 32.75f), ov::Vector(0, 0)};
  for (ov::Vector corner : corners) {
    SCOPED_TRACE(corner.toString());
    world().setView(ov::Box(corner, 80, 50));
    ov::Vector drawn = ov::drawnViewCorner();
    // On a quarter-cell grid, which is 3 x 5 pixels here, and less than a pixel away.
    EXPECT_LE(std::fabs(drawn.getX() - corner.getX()) * 12, 1.5f + 1e-3f);
    EXPECT_LE(std::fabs(drawn.getY() - corner.getY()) * 20, 2.5f + 1e-2f);
    for (ov::Vector piece : pieces)
      EXPECT_TRUE(wholePixels(piece)) << piece.toString();
    EXPECT_TRUE(wholePixels(ov::snapToPixels(ov::Vector(17.123f, 1001.987f))));
    EXPECT_EQ(ov::viewToWorld(ov::worldToView(ov::Vector(61, 80))), ov::Vector(61, 80));

    ov::setViewSnapping(false);
    EXPECT_EQ(ov::drawnViewCorner(), corner);
    EXPECT_EQ(ov::snapToPixels(ov::Vector(17.123f, 1001.987f)), ov::Vector(17.123f, 1001.987f));
    ov::setViewSnapping(true);
  }
  // Nothing to snap to: a position that is not a number stays as it is.
  EXPECT_TRUE(std::isnan(ov::snapToPixels(ov::Vector(NAN, 1)).getX()));
}

// Walking right scrolls the view by fractions of a cell every frame: snapped,
// the frames are composed in memory; not snapped, they go to the batch.
TEST_F(PixelGrid, WalkingFramesAreComposedOnlyWhenSnapped) {
  EXPECT_GT(walkAndDraw(20), 0);
  ov::setViewSnapping(false);
  EXPECT_EQ(walkAndDraw(20), 0);
}

}  // namespace
