// The game as a new user first meets it: on a small laptop screen with no
// sound device, the window fits the screen and the terminal stays quiet.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "OwnScreen.h"
#include "TestSupport.h"

namespace {

const std::string BIN_DIR = ORVANE_BIN_DIR;

TEST(FirstRun, OnA1366x768ScreenWithoutSoundTheWindowFitsAndStderrStaysQuiet) {
  ovtest::OwnScreen screen(1366, 768);
  ASSERT_TRUE(screen.ok());
  std::string log_file = ovtest::writeTempFile("", ".log");
  std::string err_file = ovtest::writeTempFile("", ".stderr");

  pid_t game = fork();
  if (game == 0) {
    if (std::freopen(err_file.c_str(), "w", stderr) && chdir(BIN_DIR.c_str()) == 0) {
      setenv("ORVANE_LOG", log_file.c_str(), 1);
      unsetenv("ORVANE_CONFIG");
      unsetenv("ALSOFT_DRIVERS");  // Whatever sound the machine has, likely none.
#if defined(__SANITIZE_ADDRESS__)
      // The GL driver's memory, still held when it is unloaded at exit, would
      // be reported as leaked onto stderr; the game's leaks are checked by the
      // end-to-end tests, this one counts the lines a user sees.
      setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
#endif
      execl("./gravity-flip", "gravity-flip", static_cast<char *>(nullptr));
    }
    _exit(127);
  }
  ASSERT_GT(game, 0);

  std::string window;
  for (int i = 0; i < 300 && window.empty(); i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    window =
        ovtest::commandOutput("xdotool search --onlyvisible --name '^Gravity-Flip$' 2>/dev/null");
    window = window.substr(0, window.find('\n'));
  }
  // The window is mapped first and then moved into place: a slow build can be
  // seen in between, so give the move a moment.
  ovtest::WindowGeometry geometry;
  for (int i = 0; i < 100 && !window.empty(); i++) {
    geometry = ovtest::windowGeometry(window);
    if (geometry.x == (1366 - 737) / 2 && geometry.y == 0)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  bool closed =
      !window.empty() && std::system((BIN_DIR + "/request_window_close " + window).c_str()) == 0;
  int status = -1;
  for (int i = 0; i < 500 && waitpid(game, &status, WNOHANG) == 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
  }

  ASSERT_FALSE(window.empty()) << "the game never showed its window";
  // 960 x 1000 shrunk to the screen's height, cells kept 12 : 20, centred.
  EXPECT_EQ(geometry.width, 737);
  EXPECT_EQ(geometry.height, 768);
  EXPECT_EQ(geometry.x, (1366 - 737) / 2);
  EXPECT_EQ(geometry.y, 0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  std::string err = ovtest::commandOutput("cat " + err_file);
  EXPECT_LT(ovtest::lineCount(err), 10) << err;
  std::string log = ovtest::commandOutput("cat " + log_file);
  EXPECT_NE(log.find("scaled down to 737x768 pixels"), std::string::npos);
  std::remove(log_file.c_str());
  std::remove(err_file.c_str());
}

}  // namespace
