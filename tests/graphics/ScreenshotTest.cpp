// Screenshots: the file written in the background is the one written in the
// loop's own thread, and two shots in one second get names of their own.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <SFML/Graphics/Image.hpp>

#include <orvane/core/LogManager.h>
#include <orvane/graphics/DisplayManager.h>
#include "TestSupport.h"
#include "graphics/ScreenshotWriter.h"

namespace {

// Each test opens a real window through the shared display.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig("headless:false,window_title:OrvaneScreenshotTest,");
    ASSERT_EQ(display.startUp(), 0);
  }
  // The writer is one shared instance and a test may switch background writing off, so TearDown
  // restores it before the next test.
  void TearDown() override {
    writer.setBackground(true);
    display.shutDown();
  }

  ovtest::LogCapture log;
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ov::ScreenshotWriter &writer = ov::ScreenshotWriter::getInstance();
};

TEST_F(ScreenshotTest, InTheBackgroundTheFileIsTheSameAsWrittenAtOnce) {
  display.drawString(ov::Vector(3, 2), "Both ways", ov::JUSTIFY_LEFT, ov::YELLOW);
  display.drawChar(ov::Vector(79, 23), '#', ov::RED);
  display.swapBuffers();

  std::string at_once = ovtest::writeTempFile("", ".png");
  std::string later = ovtest::writeTempFile("", ".png");
  writer.setBackground(false);
  ASSERT_EQ(display.saveScreenshot(at_once), 0);
  sf::Image first, second;
  ASSERT_TRUE(first.loadFromFile(at_once));  // Written before the call returned.
  writer.setBackground(true);
  ASSERT_EQ(display.saveScreenshot(later), 0);
  // finish() waits for the background write, so the file is complete before it is loaded.
  writer.finish();
  ASSERT_TRUE(second.loadFromFile(later));
  ASSERT_EQ(first.getSize(), second.getSize());
  // No window size is configured, so both shots are the default 1024 x 768 window.
  ASSERT_EQ(first.getSize(), sf::Vector2u(1024, 768));
  int differing = 0, yellow = 0;
  for (unsigned int y = 0; y < first.getSize().y; y++)
    for (unsigned int x = 0; x < first.getSize().x; x++) {
      differing += first.getPixel(x, y) != second.getPixel(x, y);
      // A pixel counts as yellow when red and green are both above 128; the yellow string drawn at
      // (3, 2) supplies such pixels.
      yellow += first.getPixel(x, y).r > 128 && first.getPixel(x, y).g > 128;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(yellow, 0);  // The frame drawn, not a blank one.
  std::remove(at_once.c_str());
  std::remove(later.c_str());
}

TEST_F(ScreenshotTest, ShotsStillBeingWrittenKeepTheirNames) {
  // Both names are taken before either file exists, so the writer must tell them apart without
  // finding a file on disk.
  std::string first = writer.nextName();
  std::string second = writer.nextName();  // The first is not on disk yet.
  EXPECT_NE(first, second);
  // rfind from position 0 checks that the name starts with the prefix.
  EXPECT_EQ(first.rfind("screenshot-", 0), 0u);
  EXPECT_EQ(display.saveScreenshot(first), 0);
  EXPECT_EQ(display.saveScreenshot(second), 0);
  writer.finish();
  sf::Image shot;
  EXPECT_TRUE(shot.loadFromFile(first)) << first;
  EXPECT_TRUE(shot.loadFromFile(second)) << second;
  std::remove(first.c_str());
  std::remove(second.c_str());
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsReportedInTheLog) {
  display.swapBuffers();
  EXPECT_EQ(display.saveScreenshot("/nonexistent/dir/shot.png"), 0);  // The window was read.
  // The write runs in the background, so its failure is only in the log once finish() has
  // returned.
  writer.finish();
  EXPECT_TRUE(log.contains(
      "DisplayManager::saveScreenshot(): Error! Unable to save '/nonexistent/dir/shot.png'."));
}

}  // namespace
