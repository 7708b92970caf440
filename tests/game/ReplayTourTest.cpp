// A recorded run of Gravity Flip, played through the X server's keyboard by
// tests/drive/drive_game (walk right off the floor onto the spikes, back at the
// start, a jump, gravity flipped up to the ceiling and back), replays exactly:
// headless and in a real window.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <orvane/orvane.h>
#include "Player.h"
#include "TestSupport.h"
#include "level.h"

namespace {

const std::string RUN = std::string(ORVANE_TEST_DATA_DIR) + "/gravity_flip_tour.rec";

// The number of steps the recording holds, from its "end N" line.
int recordedSteps() {
  std::ifstream in(RUN);
  std::string line;
  int steps = -1;
  while (std::getline(in, line))
    if (line.rfind("end ", 0) == 0)
      steps = std::atoi(line.c_str() + 4);
  return steps;
}

std::string matched() { return "replay: matched " + std::to_string(recordedSteps()) + " steps"; }

class ReplayTour : public testing::Test {
 protected:
  void SetUp() override { setenv("ORVANE_REPLAY", RUN.c_str(), 1); }
  void TearDown() override {
    unsetenv("ORVANE_REPLAY");
    ov::GameManager::getInstance().shutDown();
  }

  // Runs the game as main() does up to its shutdown; returns what it printed.
  std::string play() {
    testing::internal::CaptureStdout();
    loadResources();
    sizeWorld();
    populateWorld();
    ov::GameManager::getInstance().run();
    return testing::internal::GetCapturedStdout();
  }
  // The replay gives its verdict when the session ends.
  std::string shutDown() {
    testing::internal::CaptureStdout();
    ov::GameManager::getInstance().shutDown();
    return testing::internal::GetCapturedStdout();
  }

  // The recorded run ends back near the start with gravity normal again.
  void expectTheRunsEnd() {
    auto *p_player = dynamic_cast<Player *>(ov::WorldManager::getInstance().getViewFollowing());
    ASSERT_NE(p_player, nullptr);
    EXPECT_LT(p_player->getPosition().getX(), 100);
    EXPECT_EQ(p_player->getGravity(), 1.0);
    EXPECT_GT(recordedSteps(), 100);
    EXPECT_EQ(ov::GameManager::getInstance().getStepCount(), recordedSteps());
  }

  ovtest::LogCapture log{false};
};

}  // namespace

TEST_F(ReplayTour, MatchesHeadless) {
  ASSERT_NO_FATAL_FAILURE(ovtest::startGameWithoutWindow());
  EXPECT_EQ(play(), "");
  expectTheRunsEnd();
  EXPECT_EQ(shutDown(), matched() + "\n");
  EXPECT_TRUE(log.contains(matched()));
}

TEST_F(ReplayTour, MatchesInAWindow) {
  // From the directory of the programs, where the font is.
  ASSERT_EQ(chdir(ORVANE_BIN_DIR), 0);
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ovtest::setConfig("headless:false,");
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  ASSERT_NE(ov::DisplayManager::getInstance().getWindow(), nullptr);
  EXPECT_EQ(play(), "");
  expectTheRunsEnd();
  EXPECT_EQ(shutDown(), matched() + "\n");
}
