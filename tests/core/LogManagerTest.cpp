// The log file: line format and prefixes, levels, start and stop, and the
// extra files of writeMyLog.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

// Flushes every open C output stream before reading, so log lines still sitting in a buffer reach
// the file first. A file that cannot be opened reads as an empty string.
std::string fileText(const std::string &name) {
  std::fflush(nullptr);
  std::ifstream file(name);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(LogManager, LineIsTimeStepCountThenMessage) {
  ovtest::LogCapture log;
  ov::LogManager &lm = ov::LogManager::getInstance();
  EXPECT_EQ(lm.writeLog("hello %d %s", 42, "x"), 10);  // Characters of the message only.
  ASSERT_EQ(log.rawLines().size(), 1u);
  std::string line = log.rawLines()[0];
  // A line is the time, a space, the step count right-aligned in four columns, a space and the
  // message. So step 0 gives "12:34:56" + " " + "   0" + " " + "hello 42 x".
  EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d\d:\d\d:\d\d    0 hello 42 x)"))) << line;
  std::string time = line.substr(0, 8);
  // The hours sit at offsets 0 to 1 and the minutes at 3 to 4 of the "HH:MM:SS" stamp.
  int h = std::atoi(time.substr(0, 2).c_str()), m = std::atoi(time.substr(3, 2).c_str());
  EXPECT_LT(h, 24);
  EXPECT_LT(m, 60);

  // The free stamp function uses the same eight-character form as the line prefix.
  const char *stamp = ov::getTimeString();
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d\d:\d\d:\d\d)"))) << stamp;
}

TEST(LogManager, PrefixesCanBeSwitchedOff) {
  ovtest::LogCapture log;
  ov::LogManager &lm = ov::LogManager::getInstance();
  // Each prefix is switched on its own, which gives three lines: step count only, neither prefix,
  // then time only.
  lm.setLogTimeString(false);
  lm.writeLog("no time");
  lm.setLogStepCount(false);
  lm.writeLog("bare");
  lm.setLogTimeString(true);
  lm.writeLog("time only");
  std::vector<std::string> raw = log.rawLines();
  ASSERT_EQ(raw.size(), 3u);
  EXPECT_EQ(raw[0], "   0 no time");
  EXPECT_EQ(raw[1], "bare");
  EXPECT_TRUE(std::regex_match(raw[2], std::regex(R"(\d\d:\d\d:\d\d time only)"))) << raw[2];
  // Even a line with no prefixes ends in a newline.
  EXPECT_EQ(fileText(log.path()).back(), '\n');
}

TEST(LogManager, LevelledLinesNeedALogLevelAtLeastTheirs) {
  ovtest::LogCapture log;
  ov::LogManager &lm = ov::LogManager::getInstance();
  // The level starts at 0. A levelled line above it returns 0 and leaves no trace, while a line
  // without a level is always written.
  EXPECT_EQ(lm.getLogLevel(), 0);
  EXPECT_EQ(lm.writeLog(1, "level one"), 0);
  EXPECT_EQ(lm.writeLog("always"), 6);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"always"});

  lm.setLogLevel(5);
  const struct {
    int level;
    bool written;
  } cases[] = {{-1, true}, {0, true}, {1, true}, {5, true}, {6, false}, {10, false}};
  for (const auto &c : cases) {
    std::string text = "line at " + std::to_string(c.level);
    int result = lm.writeLog(c.level, "%s", text.c_str());
    // The result is the length of the formatted message, or 0 when the line is filtered out.
    EXPECT_EQ(result, c.written ? (int)text.size() : 0) << c.level;
    EXPECT_EQ(log.contains(text), c.written) << c.level;
  }
}

TEST(LogManager, BeforeStartAndAfterStopLinesGoToStandardError) {
  ::testing::internal::CaptureStderr();
  // Before startUp the line goes to standard error with the same prefixes and a trailing newline.
  ov::LogManager::getInstance().writeLog("early %d", 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_match(err, std::regex(R"(\d\d:\d\d:\d\d    0 early 1\n)"))) << err;

  ovtest::LogCapture log;
  ov::LogManager &lm = ov::LogManager::getInstance();
  lm.writeLog("inside");
  // After shutDown the manager reports itself stopped, and lines go to standard error, not to the
  // closed file.
  lm.shutDown();
  EXPECT_FALSE(lm.isStarted());
  ::testing::internal::CaptureStderr();
  lm.writeLog("late");
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("late"), std::string::npos);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"inside"});
}

TEST(LogManager, StartUpTruncatesAndRestartTruncatesAgain) {
  std::string name = ovtest::writeTempFile("old content\n", ".log");
  // ORVANE_LOG names the log file, and each startUp truncates it, whether it held old text or the
  // previous run.
  setenv("ORVANE_LOG", name.c_str(), 1);
  ov::LogManager &lm = ov::LogManager::getInstance();
  ASSERT_EQ(lm.startUp(), 0);
  lm.writeLog("first run");
  lm.shutDown();
  EXPECT_EQ(fileText(name).find("old content"), std::string::npos);
  EXPECT_NE(fileText(name).find("first run"), std::string::npos);
  ASSERT_EQ(lm.startUp(), 0);
  lm.writeLog("second run");
  lm.shutDown();
  EXPECT_EQ(fileText(name).find("first run"), std::string::npos);
  EXPECT_NE(fileText(name).find("second run"), std::string::npos);
  std::remove(name.c_str());
}

TEST(LogManager, ConfiguredNameIsUsedWithoutTheVariable) {
  std::string name = ovtest::writeTempFile("", ".log");
  // With the variable unset, the config key logfile chooses the file.
  unsetenv("ORVANE_LOG");
  ovtest::setConfig("logfile:" + name + ",");
  ov::LogManager &lm = ov::LogManager::getInstance();
  ASSERT_EQ(lm.startUp(), 0);
  lm.writeLog("configured");
  lm.shutDown();
  EXPECT_NE(fileText(name).find("configured"), std::string::npos);
  std::remove(name.c_str());
}

TEST(LogManager, UnopenableFileFailsStartUpWithAWarningOnStandardError) {
  // The directory does not exist, so opening fails. The warning can only go to standard error, and
  // the manager stays stopped.
  setenv("ORVANE_LOG", "/nonexistent/dir/orvane.log", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ov::LogManager::getInstance().startUp(), -1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("LogManager::startup(): Warning! Unable to open file "
                     "'/nonexistent/dir/orvane.log'."),
            std::string::npos)
      << err;
  EXPECT_FALSE(ov::LogManager::getInstance().isStarted());
}

TEST(LogManager, SecondStartUpFailsAndWarnsInTheOpenLog) {
  ovtest::LogCapture log;
  ov::LogManager &lm = ov::LogManager::getInstance();
  lm.setLogLevel(5);
  // A second startUp returns -1 but leaves the open log in use, and the warning is written into
  // that log.
  EXPECT_EQ(lm.startUp(), -1);
  EXPECT_TRUE(lm.isStarted());
  EXPECT_TRUE(log.contains("LogManager::startup(): Warning! LogManager already started."));
  lm.writeLog("still open");
  EXPECT_TRUE(log.contains("still open"));
  lm.shutDown();
  // shutDown writes its own line into the log before closing it.
  EXPECT_TRUE(log.contains("LogManager::shutDown(): successfully stopped."));
}

TEST(LogManager, WriteMyLogChoosesItsFile) {
  ovtest::LogCapture log;
  ov::LogManager &lm = ov::LogManager::getInstance();
  lm.setLogLevel(5);

  // The configured log name means the main log (here redirected by ORVANE_LOG).
  EXPECT_EQ(lm.writeMyLog("orvane.log", "to main %d", 1), 9);
  EXPECT_TRUE(log.contains("to main 1"));

  // Another name is truncated on first use and written to afterwards.
  std::string extra = ovtest::writeTempFile("stale\n", ".log");
  // The first write truncates the stale file and notes "is new." once in the main log. "two" at
  // level 3 passes level 5, and "filtered" at level 6 does not.
  lm.writeMyLog(extra, "one");
  lm.writeMyLog(extra, 3, "two");
  lm.writeMyLog(extra, 6, "filtered");
  EXPECT_TRUE(log.contains("LogManager::writeMyLog(): File " + extra + " is new."));
  EXPECT_EQ(log.count("is new."), 1);
  std::string text = fileText(extra);
  EXPECT_TRUE(
      std::regex_match(text, std::regex(R"(\d\d:\d\d:\d\d    0 one\n\d\d:\d\d:\d\d    0 two\n)")))
      << text;

  // A name that cannot be opened goes to standard error, and is not retried.
  ::testing::internal::CaptureStderr();
  // Both lines fall back to standard error, but the open failure is logged only once, so the name
  // is not tried again.
  lm.writeMyLog("/nonexistent/dir/extra.log", "lost %s", "a");
  lm.writeMyLog("/nonexistent/dir/extra.log", "lost %s", "b");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("lost a"), std::string::npos);
  EXPECT_NE(err.find("lost b"), std::string::npos);
  EXPECT_EQ(log.count("Unable to open file '/nonexistent/dir/extra.log'."), 1);

  // Shut down closes the extra files; the next use starts the file afresh.
  lm.shutDown();
  ASSERT_EQ(lm.startUp(), 0);
  lm.writeMyLog(extra, "three");
  text = fileText(extra);
  EXPECT_EQ(text.find("one"), std::string::npos);
  EXPECT_NE(text.find("three"), std::string::npos);
  std::remove(extra.c_str());
}

TEST(LogManager, WriteMyLogOpensANewFileEvenForALineBelowTheLevel) {
  ovtest::LogCapture log;
  std::string extra = ovtest::writeTempFile("stale\n", ".log");
  // The line is filtered and returns 0, yet the first use still opens the file, so the stale text
  // is truncated.
  EXPECT_EQ(ov::LogManager::getInstance().writeMyLog(extra, 1, "not written"), 0);
  EXPECT_EQ(fileText(extra), "");
  std::remove(extra.c_str());
}

TEST(LogManager, FlushPutsEachLineInTheFileAtOnce) {
  ovtest::LogCapture log;
  ov::LogManager &lm = ov::LogManager::getInstance();
  // With flushing on, an ifstream sees the line with no fflush beforehand.
  lm.setFlush(true);
  lm.writeLog("flushed");
  std::ifstream file(log.path());  // Read without flushing first.
  std::string line;
  std::getline(file, line);
  EXPECT_NE(line.find("flushed"), std::string::npos);
}

// The message part of each line as it stands in the file, written with the
// time of day and without the step count.
std::vector<std::string> messagesInFile(const ovtest::LogCapture &log) {
  // substr(9) drops the eight-character time and its space, leaving the message. That holds only
  // because the callers switch the step count off.
  std::vector<std::string> messages;
  for (const std::string &line : log.rawLines())
    messages.push_back(line.substr(9));
  return messages;
}

TEST(LogManager, ALineRepeatedInARowIsWrittenOnceWithACountKeptCurrent) {
  ovtest::LogCapture log;
  ov::LogManager &lm = ov::LogManager::getInstance();
  lm.setLogStepCount(false);
  // 7 is the length of "again 7".
  EXPECT_EQ(lm.writeLog("again %d", 7), 7);
  EXPECT_EQ(lm.writeLog("again %d", 7), 7);  // Counted, as if written.
  EXPECT_EQ(messagesInFile(log),
            (std::vector<std::string>{"again 7", "(last line repeated 1 more time)"}));
  lm.writeLog(1, "again 7");  // Below the level: neither written nor counted.
  lm.writeLog("again 7");
  // Run trace: the first line is written, then one repeat gives "1 more time". The level-1 line is
  // skipped without breaking the run, and two more repeats make it 3.
  lm.writeLog("again 7");
  // The count line is rewritten where it stands: the file is whole at every moment.
  EXPECT_EQ(messagesInFile(log),
            (std::vector<std::string>{"again 7", "(last line repeated 3 more times)"}));

  // "other" ends the run, so the next "again 7" is a fresh line. A single repeat of it gets its
  // own count line, and "again 8" starts another run.
  lm.writeLog("other");
  lm.writeLog("again 7");  // Not in a row any more.
  lm.writeLog("again 7");
  lm.writeLog("again 8");
  EXPECT_EQ(messagesInFile(log),
            (std::vector<std::string>{"again 7", "(last line repeated 3 more times)", "other",
                                      "again 7", "(last line repeated 1 more time)", "again 8"}));

  // Each file counts its own lines; a file opened again starts afresh.
  std::string extra = ovtest::writeTempFile("", ".log");
  lm.writeMyLog(extra, "x");
  lm.writeMyLog(extra, "x");
  // Lines written to the extra file in between do not break the main log's run: the last main line
  // was "again 8", so this one is counted as a repeat.
  lm.writeLog("again 8");
  EXPECT_NE(fileText(extra).find("(last line repeated 1 more time)"), std::string::npos);
  EXPECT_EQ(messagesInFile(log).back(), "(last line repeated 1 more time)");
  lm.shutDown();
  // The restart truncates the log and clears the run, so "again 8" is written in full.
  lm.startUp();
  lm.writeLog("again 8");
  EXPECT_EQ(messagesInFile(log), std::vector<std::string>{"again 8"});
  std::remove(extra.c_str());
}

TEST(LogManager, RepeatsOnTheTerminalAreAllWritten) {
  ::testing::internal::CaptureStderr();
  // Before startUp both copies reach standard error. Different first and last positions prove
  // there are two, with no count line.
  ov::LogManager::getInstance().writeLog("before start");
  ov::LogManager::getInstance().writeLog("before start");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("before start\n"), err.rfind("before start\n")) << err;
  EXPECT_EQ(err.find("repeated"), std::string::npos) << err;
}

}  // namespace
