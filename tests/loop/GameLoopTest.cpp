// The game manager: start-up and shutdown, and the loop's time keeping, run
// on a fake clock that moves only when a step does work or the loop sleeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

using ovtest::Recorder;

const std::string STARS = "****************************************************";

// Each test gets its own fake clock and log capture. The game manager is a singleton shared by all
// tests, so the destructor shuts it down whenever a test leaves it started.
class GameLoopTest : public ::testing::Test {
 protected:
  // Points the config file at a path that does not exist, so the settings come from setConfig
  // alone.
  GameLoopTest() { setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1); }
  ~GameLoopTest() override {
    if (gm.isStarted())
      gm.shutDown();
  }

  // Config entries are comma-terminated "key:value," pairs. The ASSERT on failure returns only
  // from this helper, not from the test.
  void start(const std::string &config) {
    ovtest::setConfig("headless:true," + config);
    ASSERT_EQ(gm.startUp(), 0);
  }

  // Listens to step events: step n takes work_ms[n] of fake time, and the game
  // ends with the last entry.
  Recorder *worker(std::vector<int> work_ms) {
    auto *p_worker = new Recorder;
    p_worker->setSolidness(ov::SPECTRAL);
    p_worker->registerInterest(ov::STEP_EVENT);
    // The step count indexes work_ms, so the game must end before the count passes the last entry,
    // and the setGameOver below ensures that. Advancing the fake clock is what makes the step take
    // that long.
    p_worker->on_event = [this, work_ms](const ov::Event *p_e) {
      int step = static_cast<const ov::EventStep *>(p_e)->getStepCount();
      steps_seen.push_back(step);
      time.advanceMilliseconds(work_ms[step]);
      if (step + 1 == (int)work_ms.size())
        gm.setGameOver();
    };
    return p_worker;
  }

  // The first line equal to text at or after line from, or -1.
  int indexOf(const std::string &text, int from = 0) const {
    // Reads the whole log again on every call; a missing text gives -1.
    std::vector<std::string> lines = log.lines();
    for (size_t i = from; i < lines.size(); i++)
      if (lines[i] == text)
        return (int)i;
    return -1;
  }

  ovtest::LogCapture log{false};  // The game manager starts the log itself.
  ovtest::FakeTime time;
  ov::GameManager &gm = ov::GameManager::getInstance();
  std::vector<int> steps_seen;
};

TEST_F(GameLoopTest, ShortIterationSleepsTheRestOfTheFrame) {
  start("frame_time:33,");
  worker({5, 5, 5});
  gm.run();
  // With 33 ms frames and 5 ms of work, each of the three iterations sleeps 33 - 5 = 28 ms.
  EXPECT_EQ(time.sleeps(), (std::vector<int>{28, 28, 28}));
  EXPECT_EQ(steps_seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gm.getStepCount(), 3);
  EXPECT_FALSE(log.contains("Can't keep up!"));
}

TEST_F(GameLoopTest, OversleepIsTakenOffTheNextFrame) {
  start("frame_time:33,");
  // Each sleep lasts 2 ms longer than asked. The first frame still sleeps 28 ms, then each later
  // one sleeps 33 - 5 - 2 = 26 ms.
  time.setOvershootMilliseconds(2);
  worker({5, 5, 5});
  gm.run();
  EXPECT_EQ(time.sleeps(), (std::vector<int>{28, 26, 26}));
}

TEST_F(GameLoopTest, OverrunIsReportedButNotOnTheFirstIteration) {
  start("frame_time:33,");
  // Only the 5 ms step leaves room to sleep (28 ms). The 40 ms overruns on steps 1 and 3 are
  // logged, but the one on step 0 is not, so the count is 2.
  worker({40, 40, 5, 40});
  gm.run();
  EXPECT_EQ(time.sleeps(), std::vector<int>{28});
  EXPECT_EQ(log.count("GameManager::run(): Can't keep up! frame_time 33 ms, split 40 ms"), 2);
  EXPECT_EQ(log.count("Can't keep up!"), 2);
}

TEST_F(GameLoopTest, OverrunCausedOnlyByOversleepIsNotReported) {
  start("frame_time:33,");
  // The 28 ms sleep lasts 58 ms. The next frame's 5 ms of work plus the carried 30 ms is 35 ms,
  // over 33, so that frame neither sleeps nor reports, and the carry is then dropped.
  time.setOvershootMilliseconds(30);
  worker({5, 5, 5, 5});
  gm.run();
  // Every other frame is eaten by the previous oversleep, which is then forgotten.
  EXPECT_EQ(time.sleeps(), (std::vector<int>{28, 28}));
  EXPECT_FALSE(log.contains("Can't keep up!"));
}

// Frame time 0 turns off both the sleep and the overrun check, so even the 40 ms step goes
// unreported.
TEST_F(GameLoopTest, FrameTimeZeroNeverSleepsNorReports) {
  start("frame_time:0,");
  EXPECT_EQ(gm.getFrameTime(), 0);
  worker({5, 40, 5});
  gm.run();
  EXPECT_TRUE(time.sleeps().empty());
  EXPECT_FALSE(log.contains("Can't keep up!"));
  EXPECT_EQ(gm.getStepCount(), 3);
}

// 50 minutes is more microseconds than an int holds: the arithmetic must not overflow.
TEST_F(GameLoopTest, LongFrameTimeStillSleepsTheRestOfTheFrame) {
  // 3000000 ms is 3,000,000,000 microseconds, above the int maximum of 2,147,483,647. The expected
  // sleep is 3000000 - 5 = 2999995.
  start("frame_time:3000000,");
  worker({5, 5});
  gm.run();
  EXPECT_EQ(time.sleeps(), (std::vector<int>{2999995, 2999995}));
  EXPECT_FALSE(log.contains("Can't keep up!"));
}

TEST_F(GameLoopTest, GameOverEndsTheLoopAfterTheCurrentIteration) {
  start("frame_time:33,");
  Recorder *p_stopper = worker({1});
  auto *p_mover = new Recorder;
  p_mover->setSolidness(ov::SPECTRAL);
  p_mover->setVelocity(ov::Vector(1, 0));
  gm.run();
  EXPECT_EQ(gm.getStepCount(), 1);
  EXPECT_EQ(p_mover->getPosition(), ov::Vector(2, 1));  // The world step still ran.
  EXPECT_EQ(p_stopper->count(ov::STEP_EVENT), 1);
  // The single step took 1 ms of the 33 ms frame, leaving 32 ms to sleep.
  EXPECT_EQ(time.sleeps(), std::vector<int>{32});

  // Running again starts the count afresh.
  p_stopper->on_event = [this](const ov::Event *) { gm.setGameOver(); };
  gm.run();
  EXPECT_EQ(gm.getStepCount(), 1);
}

TEST_F(GameLoopTest, LogLineShowsAFiveDigitStepCountInFull) {
  // Frame time 0, so the 12346 steps up to 12345 run without sleeping.
  start("frame_time:0,");
  auto *p_o = new Recorder;
  p_o->registerInterest(ov::STEP_EVENT);
  p_o->on_event = [this](const ov::Event *p_e) {
    int step = static_cast<const ov::EventStep *>(p_e)->getStepCount();
    if (step == 123)
      ov::LogManager::getInstance().writeLog("three digits");
    if (step == 12345) {
      ov::LogManager::getInstance().writeLog("five digits");
      gm.setGameOver();
    }
  };
  gm.run();
  int found = 0;
  // rawLines keeps the time and step-count prefix that the patterns check. The count 123 is padded
  // to four columns, while 12345 is wider and must appear whole rather than cut.
  for (const std::string &line : log.rawLines()) {
    if (line.find("three digits") != std::string::npos) {
      EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d\d:\d\d:\d\d  123 three digits)")))
          << line;
      found++;
    }
    if (line.find("five digits") != std::string::npos) {
      EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d\d:\d\d:\d\d 12345 five digits)")))
          << line;
      found++;
    }
  }
  EXPECT_EQ(found, 2);
}

TEST_F(GameLoopTest, StartUpAndShutDownWriteTheirLinesInOrder) {
  ov::LogManager::getInstance().setLogLevel(10);
  start("frame_time:20,random_seed:5,");
  EXPECT_TRUE(gm.isStarted());
  EXPECT_FALSE(gm.getGameOver());
  EXPECT_EQ(gm.getFrameTime(), 20);
  ov::WorldManager &wm = ov::WorldManager::getInstance();
  EXPECT_TRUE(wm.isStarted());
  // The defaults: an 80 by 24 boundary and view, with a third of the view as slack on each axis.
  EXPECT_EQ(wm.getBoundary(), ov::Box(ov::Vector(0, 0), 80, 24));
  EXPECT_EQ(wm.getView(), ov::Box(ov::Vector(0, 0), 80, 24));
  EXPECT_EQ(wm.getViewSlack(), ov::Vector(1.0f / 3.0f, 1.0f / 3.0f));

  // A second startUp still returns 0 and only logs that the manager is already started.
  EXPECT_EQ(gm.startUp(), 0);
  EXPECT_EQ(log.count("GameManager::startup(): Already started."), 1);

  gm.shutDown();
  // Shutdown sets game over and stops the world and log managers as well.
  EXPECT_TRUE(gm.getGameOver());
  EXPECT_FALSE(gm.isStarted());
  EXPECT_FALSE(wm.isStarted());
  EXPECT_FALSE(ov::LogManager::getInstance().isStarted());

  const std::vector<std::string> in_order = {
      STARS,
      "** Orvane version 4.15 **",
      "** Game engine started **",
      STARS,
      "Log Manager started.",
      "Orvane configuration:",
      "  Frame time: 20",
      "GameManager::startUp(): frame time is 20",
      "World manager started.",
      "GameManager()::startUp(): seed is 5",
      "GameManager::startUp(): successfully started.",
      "World manager stopped",
      "** Game engine stopped **",
  };
  int previous = -1;
  for (const std::string &text : in_order) {
    int index = indexOf(text, previous + 1);
    EXPECT_GT(index, previous) << text;
    previous = index;
  }
  EXPECT_EQ(log.lines()[indexOf("** Game engine stopped **") - 1], STARS);
  // "etwork manager" matches both "Network manager" and "network manager".
  EXPECT_FALSE(log.contains("etwork manager"));  // Networking is off.
}

TEST_F(GameLoopTest, FailingLogManagerFailsStartUp) {
  // The log file cannot be opened in a directory that does not exist, so the error can only go to
  // stderr.
  setenv("ORVANE_LOG", "/nonexistent/dir/orvane.log", 1);
  ovtest::setConfig("headless:true,");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(gm.startUp(), -1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error starting log manager!"), std::string::npos) << err;
  EXPECT_FALSE(gm.isStarted());
  EXPECT_FALSE(ov::WorldManager::getInstance().isStarted());
}

// A failed start-up ends in one line on the terminal that says why and where
// the log is; the lines before it on the terminal are the log manager's own.
std::string lastLine(const std::string &text) {
  // Trailing newlines are skipped. For example, "a\nb\n\n" gives end 2 and start 1, so substr(2,
  // 1) yields "b". Text that is empty or made only of newlines gives "", and text with no newline
  // is returned whole.
  size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos)
    return "";
  size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST_F(GameLoopTest, AFailedStartUpSaysWhyAndWhereTheLogIsOnStderr) {
  std::string log_name = log.path();
  // Without DISPLAY and without headless mode, the display manager cannot start.
  unsetenv("DISPLAY");
  ovtest::setConfig("headless:false,");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(gm.startUp(), -1);
  std::string err = ::testing::internal::GetCapturedStderr();
  // A single newline means the failure is reported on exactly one line, which also names the log
  // file.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("Error starting display manager!"), std::string::npos) << err;
  EXPECT_NE(err.find("No display to open a window on (DISPLAY is not set)"), std::string::npos)
      << err;
  EXPECT_NE(err.find("see " + log_name), std::string::npos) << err;
  // isStarted stays false after a failed start-up, so the fixture's destructor would not call
  // shutDown; it is called here instead.
  gm.shutDown();
}

TEST_F(GameLoopTest, AFailedStartUpWithoutALogSaysSo) {
  setenv("ORVANE_LOG", "/nonexistent/dir/orvane.log", 1);
  ovtest::setConfig("headless:true,");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(gm.startUp(), -1);
  std::string line = lastLine(::testing::internal::GetCapturedStderr());
  EXPECT_NE(line.find("Error starting log manager! LogManager::startup(): Warning! Unable to open "
                      "file '/nonexistent/dir/orvane.log'."),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("no log file could be opened"), std::string::npos) << line;
}

TEST_F(GameLoopTest, TheClosingBannerIsWrittenInFullRightAfterTheOpeningOne) {
  start("");
  gm.shutDown();
  std::vector<std::string> raw = log.rawLines();
  // Asserted, so that reading raw[5] below stays within the vector.
  ASSERT_EQ(raw.size(), 6u);
  EXPECT_NE(raw[3].find(STARS), std::string::npos);
  EXPECT_NE(raw[4].find(STARS), std::string::npos);  // Not counted as a repeat.
  EXPECT_NE(raw[5].find("** Game engine stopped **"), std::string::npos);
}

TEST_F(GameLoopTest, ConfiguredSeedOfMinusOneLeavesTheGeneratorAlone) {
  ov::LogManager::getInstance().setLogLevel(10);
  start("random_seed:-1,");
  int first = std::rand();
  std::srand(1);  // The C library's sequence before any seeding.
  EXPECT_EQ(first, std::rand());
  EXPECT_TRUE(log.contains("GameManager()::startUp(): seed is -1"));
}

TEST_F(GameLoopTest, ConfiguredSeedSeedsTheGenerator) {
  start("random_seed:42,");
  int first = std::rand();
  std::srand(42);
  EXPECT_EQ(first, std::rand());
}

TEST_F(GameLoopTest, SeedZeroSeedsFromTheCalendarTime) {
  // Set before start-up, like in the seed tests that read the "seed is" line.
  ov::LogManager::getInstance().setLogLevel(10);
  long before = (long)std::time(nullptr);
  start("random_seed:0,");
  long after = (long)std::time(nullptr);
  // The generator gives what one of the seconds start-up spanned would give.
  int first = std::rand();
  long seed = -1;
  // Tries each second that start-up spanned, usually one or two, and keeps the first whose
  // sequence begins with the number the engine's seeding produced.
  for (long second = before; second <= after && seed < 0; second++) {
    std::srand((unsigned)second);
    if (std::rand() == first)
      seed = second;
  }
  ASSERT_GE(seed, 0) << "not seeded from the time between " << before << " and " << after;
  EXPECT_TRUE(log.contains("GameManager()::startUp(): seed is " + std::to_string(seed)));
}

TEST(GameLoopDeathTest, DoShutDownStopsTheEngineAndExitsWithTheSignal) {
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ovtest::LogCapture log(false);
  ovtest::setConfig("headless:true,");
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  ov::LogManager::getInstance().setLogLevel(1);
  std::fflush(nullptr);  // Nothing buffered may be written twice, by parent and child.
  // EXPECT_EXIT runs doShutDown in a child process. The child must exit with code 15, the signal
  // number it was given.
  EXPECT_EXIT(ov::doShutDown(15), ::testing::ExitedWithCode(15), "");
  // The child wrote its lines before closing the shared log file.
  EXPECT_TRUE(log.contains("doShutDown(): Signal is 15.  Shutting down."));
  EXPECT_TRUE(log.contains("** Game engine stopped **"));
  // Only the child shut down, so the parent's engine is still started and is stopped here.
  ov::GameManager::getInstance().shutDown();
}

}  // namespace
