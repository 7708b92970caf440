// Recorded runs of Gravity Flip replay exactly, headless and in a real window:
//  - the tour, played through the X server's keyboard by tests/drive/drive_game
//    (walk right off the floor onto the spikes, back at the start, a jump,
//    gravity flipped up to the ceiling and back, a pause with D held, a walk
//    and a restart with R);
//  - the winning run found by tests/drive/solve_level, from the start to the
//    flag, with every key held for at least 100 ms.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "Player.h"
#include "TestSupport.h"
#include "level.h"

namespace {

const std::string TOUR = std::string(ORVANE_TEST_DATA_DIR) + "/gravity_flip_tour.rec";
const std::string WIN = std::string(ORVANE_TEST_DATA_DIR) + "/gravity_flip_win.rec";

std::vector<std::string> fileLines(const std::string &file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The number of steps a recording holds, from its "end N" line.
int recordedSteps(const std::string &run) {
  int steps = -1;
  for (const std::string &line : fileLines(run))
    if (line.rfind("end ", 0) == 0)
      steps = std::atoi(line.c_str() + 4);
  return steps;
}

std::string matched(const std::string &run) {
  return "replay: matched " + std::to_string(recordedSteps(run)) + " steps";
}

class GravityFlipRun : public testing::Test {
 protected:
  void TearDown() override {
    unsetenv("ORVANE_REPLAY");
    ov::GameManager::getInstance().shutDown();
  }

  void startHeadless(const std::string &run) {
    setenv("ORVANE_REPLAY", run.c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(ovtest::startGameWithoutWindow());
  }

  void startInAWindow(const std::string &run) {
    setenv("ORVANE_REPLAY", run.c_str(), 1);
    // From the directory of the programs, where the font is.
    ASSERT_EQ(chdir(ORVANE_BIN_DIR), 0);
    setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
    ovtest::setConfig("headless:false,");
    ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
    ASSERT_NE(ov::DisplayManager::getInstance().getWindow(), nullptr);
  }

  // Runs the game as main() does; returns what it printed.
  std::string play() {
    testing::internal::CaptureStdout();
    loadResources();
    sizeWorld();
    populateWorld();
    ov::GameManager::getInstance().run();
    return testing::internal::GetCapturedStdout();
  }

  static Player *player() {
    return dynamic_cast<Player *>(ov::WorldManager::getInstance().getViewFollowing());
  }

  // The run plays every recorded step; the replay gives its verdict when the
  // session ends.
  void playAll(const std::string &run) {
    EXPECT_EQ(play(), "");
    EXPECT_EQ(ov::GameManager::getInstance().getStepCount(), recordedSteps(run));
  }

  void expectMatched(const std::string &run) {
    testing::internal::CaptureStdout();
    ov::GameManager::getInstance().shutDown();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), matched(run) + "\n");
    EXPECT_TRUE(log.contains(matched(run)));
  }

  // The tour ends back near the start with gravity normal again, not paused,
  // never having reached the flag, with two deaths: the spikes and R.
  void expectTheToursEnd() {
    ASSERT_NE(player(), nullptr);
    EXPECT_LT(player()->getPosition().getX(), 100);
    EXPECT_EQ(player()->getGravity(), 1.0);
    EXPECT_FALSE(player()->isPaused());
    EXPECT_EQ(player()->getDeaths(), 2);
    EXPECT_GT(recordedSteps(TOUR), 100);
    EXPECT_FALSE(player()->getVictoryReached());
  }

  // The winning run reaches the flag once, puts up the end banner, and says
  // so in the log with the step, which lies inside the recording.
  void expectTheFlag() {
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->getVictoryReached());
    ov::ObjectList ends = ov::WorldManager::getInstance().objectsOfType("end");
    ASSERT_EQ(ends.getCount(), 1);
    int said = 0, step = -1;
    for (const std::string &line : log.lines()) {
      std::size_t at = line.find("Player: victory reached at step ");
      if (at == std::string::npos)
        continue;
      said++;
      step = std::atoi(line.c_str() + at + 32);
    }
    EXPECT_EQ(said, 1);
    EXPECT_GT(step, 1000);  // The level is long: the flag is no short walk away.
    EXPECT_LT(step, recordedSteps(WIN));
  }

  ovtest::LogCapture log{false};
};

TEST_F(GravityFlipRun, TheTourMatchesHeadless) {
  ASSERT_NO_FATAL_FAILURE(startHeadless(TOUR));
  playAll(TOUR);
  expectTheToursEnd();
  expectMatched(TOUR);
}

TEST_F(GravityFlipRun, TheTourMatchesInAWindow) {
  ASSERT_NO_FATAL_FAILURE(startInAWindow(TOUR));
  playAll(TOUR);
  expectTheToursEnd();
  expectMatched(TOUR);
}

TEST_F(GravityFlipRun, TheWinningRunMatchesHeadlessAndReachesTheFlag) {
  ASSERT_NO_FATAL_FAILURE(startHeadless(WIN));
  playAll(WIN);
  expectTheFlag();
  expectMatched(WIN);
}

TEST_F(GravityFlipRun, TheWinningRunMatchesInAWindowAndReachesTheFlag) {
  ASSERT_NO_FATAL_FAILURE(startInAWindow(WIN));
  playAll(WIN);
  expectTheFlag();
  expectMatched(WIN);
}

// A person could play the winning run: it uses only the game's four keys, and
// each is held down, and let go, for at least three steps (100 ms) at a time.
TEST(GravityFlipWinningRun, HoldsEveryKeyDownAndUpForAtLeastThreeSteps) {
  const std::map<int, const char *> game_keys = {{ov::Keyboard::A, "A"},
                                                 {ov::Keyboard::D, "D"},
                                                 {ov::Keyboard::W, "W"},
                                                 {ov::Keyboard::SPACE, "SPACE"}};
  std::map<int, int> changed_at;  // Key: the step it last went down or up.
  int step = -1, presses = 0;
  for (const std::string &line : fileLines(WIN)) {
    std::istringstream words(line);
    std::string record;
    words >> record;
    if (record == "step") {
      words >> step;
      continue;
    }
    if (record == "m" || record == "j")
      ADD_FAILURE() << "step " << step << ": " << line;
    if (record != "k")
      continue;
    int key = -1, action = -1;
    words >> key >> action;
    ASSERT_EQ(game_keys.count(key), 1u) << "step " << step << ": " << line;
    if (action == ov::KEY_DOWN)
      continue;
    presses += action == ov::KEY_PRESSED;
    if (changed_at.count(key)) {
      EXPECT_GE(step - changed_at[key], 3) << game_keys.at(key) << " at step " << step;
    }
    changed_at[key] = step;
  }
  EXPECT_GT(presses, 20);
  EXPECT_EQ(step + 1, recordedSteps(WIN));
}

}  // namespace
