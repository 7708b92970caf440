// Where the display finds its font: the working directory, beside the
// program, the installed data directory, then the system's DejaVu Sans Mono.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/core/Config.h>
#include <orvane/graphics/DisplayManager.h>
#include "TestSupport.h"
#include "graphics/font_path.h"

namespace {

const std::string SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

std::string realPath(const std::string &path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

// Runs each test in an empty directory of its own, as a program started from
// somewhere without the font.
class FontPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous = here;
    char name[] = "/tmp/orvane-font-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    directory = name;
    ASSERT_EQ(chdir(directory.c_str()), 0);
  }
  void TearDown() override {
    std::remove((directory + "/ov-font.ttf").c_str());
    EXPECT_EQ(chdir(previous.c_str()), 0);
    rmdir(directory.c_str());
  }

  std::string previous, directory;
};

TEST_F(FontPathTest, EachPlaceIsTriedInTurn) {
  // The test program lies in the build's bin/, beside a copy of the font.
  std::string beside = std::string(ORVANE_BIN_DIR) + "/ov-font.ttf";
  ASSERT_EQ(realPath(ov::executableDirectory()), realPath(ORVANE_BIN_DIR));

  EXPECT_EQ(realPath(ov::findFontFile("ov-font.ttf")), realPath(beside));
  EXPECT_EQ(ov::findFontFile("no-such-font.ttf"), SYSTEM_FONT);  // The last resort.
  EXPECT_EQ(ov::findFontFile("/nonexistent/font.ttf"), "/nonexistent/font.ttf");  // As it is.
  EXPECT_EQ(ov::findFontFile(SYSTEM_FONT), SYSTEM_FONT);

  ASSERT_EQ(mkdir("sub.ttf", 0700), 0);  // A directory is not a font.
  EXPECT_EQ(ov::findFontFile("sub.ttf"), SYSTEM_FONT);
  rmdir("sub.ttf");

  std::FILE *p_file = std::fopen("ov-font.ttf", "w");
  ASSERT_NE(p_file, nullptr);
  std::fclose(p_file);
  EXPECT_EQ(ov::findFontFile("ov-font.ttf"), "ov-font.ttf");  // The working directory first.
}

TEST_F(FontPathTest, AProgramStartedAwayFromItsFontOpensItsWindowAndLogsTheFontUsed) {
  ovtest::LogCapture log;
  ovtest::setConfig("headless:false,font_file:ov-font.ttf,");
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ASSERT_EQ(display.startUp(), 0);
  EXPECT_TRUE(log.contains("DisplayManager::startUp(): Font from '" + ov::executableDirectory() +
                           "/ov-font.ttf'."));
  display.shutDown();
}

}  // namespace
