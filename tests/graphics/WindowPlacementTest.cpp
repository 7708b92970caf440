// Where the window opens: centred on screens of several sizes, shrunk with
// its cells' proportions kept when the configured size does not fit; and a
// display that cannot be reached fails start-up instead of ending the process.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <string>

#include <SFML/Graphics/RenderWindow.hpp>

#include <orvane/core/LogManager.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>
#include <orvane/loop/GameManager.h>
#include "OwnScreen.h"
#include "TestSupport.h"

namespace {

struct Screen {
  int width, height;
  int window_width, window_height;  // Expected: 960 x 1000, or shrunk.
};

class WindowPlacement : public ::testing::TestWithParam<Screen> {};

TEST_P(WindowPlacement, WindowLiesCentredOnTheScreenShrunkWhereNeeded) {
  const Screen screen = GetParam();
  ovtest::OwnScreen own(screen.width, screen.height);
  ASSERT_TRUE(own.ok());
  ovtest::LogCapture log;
  ovtest::setConfig(
      "headless:false,window_title:OrvanePlacementTest,window_horizontal_pixels:960,"
      "window_vertical_pixels:1000,window_horizontal_chars:80,window_vertical_chars:50,");
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ASSERT_EQ(display.startUp(), 0) << ::testing::PrintToString(log.lines());

  std::string id = std::to_string(display.getWindow()->getSystemHandle());
  ovtest::WindowGeometry window = ovtest::windowGeometry(id);
  EXPECT_EQ(window.width, screen.window_width);
  EXPECT_EQ(window.height, screen.window_height);
  EXPECT_GE(window.x, 0);
  EXPECT_GE(window.y, 0);
  EXPECT_LE(window.x + window.width, screen.width);
  EXPECT_LE(window.y + window.height, screen.height);
  EXPECT_NEAR(window.x, (screen.width - window.width) / 2, 1);
  EXPECT_NEAR(window.y, (screen.height - window.height) / 2, 1);

  // The cells keep their 12 x 20 shape, and the grid its 80 x 50 cells.
  EXPECT_EQ(display.getHorizontalPixels(), screen.window_width);
  EXPECT_EQ(display.getVerticalPixels(), screen.window_height);
  EXPECT_NEAR(ov::charWidth() / ov::charHeight(), 12.0 / 20.0, 0.002);
  bool shrunk = screen.window_height != 1000;
  EXPECT_EQ(log.contains("scaled down to " + std::to_string(screen.window_width) + "x" +
                         std::to_string(screen.window_height) + " pixels"),
            shrunk);
  display.shutDown();
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacement,
                         ::testing::Values(Screen{1920, 1080, 960, 1000},
                                           Screen{1280, 1024, 960, 1000},
                                           Screen{1366, 768, 737, 768}),
                         [](const ::testing::TestParamInfo<Screen> &param_info) {
                           return std::to_string(param_info.param.width) + "x" +
                                  std::to_string(param_info.param.height);
                         });

// A DISPLAY that names no running server (a stale forward, a stopped X
// server): the window library would abort the process. In a child process,
// so that an abort shows as a signal rather than ending the test program.
TEST(UnreachableDisplay, StartUpFailsWithTheDisplaysNameAndTheProcessEndsNormally) {
  ovtest::LogCapture log(false);
  ovtest::ChildResult child = ovtest::runInChild([] {
    setenv("DISPLAY", ":987", 1);
    ovtest::setConfig("headless:false,");
    int result = ov::GameManager::getInstance().startUp();
    return result == -1 ? 42 : 1;
  });
  ASSERT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status);
  EXPECT_EQ(WEXITSTATUS(child.status), 42);
  EXPECT_TRUE(log.contains("DisplayManager::startUp(): Error! Cannot open display ':987'."));
  EXPECT_TRUE(log.contains("DisplayManager::startUp(): Unable to allocate window!"));
  EXPECT_TRUE(log.contains("Error starting display manager!"));
}

}  // namespace
