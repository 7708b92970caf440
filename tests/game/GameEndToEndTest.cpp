// The real game program in a real window: keys sent through the X server move
// the player on screen, and a close request from the "window manager" ends
// the program cleanly.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string BIN_DIR = ORVANE_BIN_DIR;
const double CELL_WIDTH = 960.0 / 80;  // Pixels, from the shipped ov-config.txt.
const double CELL_HEIGHT = 1000.0 / 50;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool succeeds(const std::string &command) { return std::system(command.c_str()) == 0; }

// bin/gravity-flip, started from the bin directory like scripts/run does,
// with its log sent to a file of the test's own and its standard error kept.
class GameProcess {
 public:
  GameProcess(const std::string &log_file, const std::string &stderr_file) {
    pid = fork();
    if (pid == 0) {
      std::FILE *p_err = std::freopen(stderr_file.c_str(), "w", stderr);
      if (p_err && chdir(BIN_DIR.c_str()) == 0) {
        setenv("ORVANE_LOG", log_file.c_str(), 1);
        unsetenv("ORVANE_CONFIG");
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver is unloaded before the leak check runs, so memory it
        // still holds shows up as leaked. Leaks are judged from the report
        // (sanitizerProblems) instead of the exit status.
        std::string lsan = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
        setenv("LSAN_OPTIONS", (lsan + (lsan.empty() ? "" : ":") + "exitcode=0").c_str(), 1);
#endif
        execl("./gravity-flip", "gravity-flip", static_cast<char *>(nullptr));
      }
      _exit(127);
    }
  }
  ~GameProcess() {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Waits for the program to end; false if it is still running at the deadline.
  bool waitForExit(int timeout_ms, int &status) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        return true;
      }
      pause(50);
    }
    return false;
  }

  bool running() {
    int status = 0;
    if (exited || waitpid(pid, &status, WNOHANG) == pid)
      exited = true;
    return !exited;
  }

  pid_t pid = -1;

 private:
  bool exited = false;
};

// The game's window id, once it is mapped; empty if it never shows.
std::string findWindow(GameProcess &game, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < deadline && game.running()) {
    std::istringstream ids(
        ovtest::commandOutput("xdotool search --onlyvisible --name '^Gravity-Flip$' 2>/dev/null"));
    std::string id;
    if (ids >> id)
      return id;
    pause(100);
  }
  return "";
}

// Where the pixels of one colour are on screen, in pixels.
struct Spot {
  int count = 0;
  double x = 0;
  double y = 0;
};

// The window's pixels, read back through the X server.
class Picture {
 public:
  bool capture(const std::string &window) {
    std::string file = ovtest::writeTempFile("", ".ppm");
    bool ok = succeeds(BIN_DIR + "/capture_window " + window + " " + file) && read(file);
    std::remove(file.c_str());
    return ok;
  }

  // The player is the only yellow thing in the level: walls are white, spikes
  // red, the charge display green. Glyph edges are darker yellow.
  Spot yellow() const {
    Spot spot;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
        const unsigned char *p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        if (p[0] > 128 && p[1] > 128 && p[2] < 64 && std::abs(p[0] - p[1]) < 40) {
          spot.count++;
          spot.x += x;
          spot.y += y;
        }
      }
    if (spot.count > 0) {
      spot.x /= spot.count;
      spot.y /= spot.count;
    }
    return spot;
  }

 private:
  bool read(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> width >> height >> max;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || max != 255)
      return false;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char *>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<size_t>(in.gcount()) == rgb.size();
  }

  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

bool near(const Spot &a, const Spot &b, double cells) {
  return a.count > 0 && b.count > 0 && std::fabs(a.x - b.x) < cells * CELL_WIDTH &&
         std::fabs(a.y - b.y) < cells * CELL_HEIGHT;
}

// The player's spot once it has stopped moving (its walking legs still
// animate, so "still" means within half a cell across captures). With
// p_moved_from, it must first have left that spot: a key's effect may take a
// frame or two to show. An empty spot if that never happens.
Spot restingPlayer(const std::string &window, int timeout_ms, const Spot *p_moved_from = nullptr) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  Spot last;
  bool left = p_moved_from == nullptr;
  int still = 0;
  while (Clock::now() < deadline) {
    Picture picture;
    if (picture.capture(window)) {
      Spot now = picture.yellow();
      left = left || (now.count > 0 && !near(now, *p_moved_from, 1));
      still = left && near(now, last, 0.5) ? still + 1 : 0;
      last = now;
      if (still >= 3)
        return now;
    }
    pause(150);
  }
  return Spot();
}

// What the sanitizers found in the game's standard error. Leaks count only
// when their allocation stack passes through the game's or the engine's own
// code: the GL driver, unloaded before the leak check, leaves blocks behind
// whose stacks show only system libraries or no module at all.
std::string sanitizerProblems(const std::vector<std::string> &stderr_lines) {
  const std::string source_dir = ORVANE_SOURCE_DIR;
  std::string problems;
  bool in_leak_report = false;
  for (const std::string &line : stderr_lines) {
    if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
        line.find("runtime error:") != std::string::npos)
      problems += line + "\n";
    if (line.find("ERROR: LeakSanitizer") != std::string::npos)
      in_leak_report = true;
    bool ours = line.find(source_dir) != std::string::npos ||
                line.find("/gravity-flip+0x") != std::string::npos;
    if (in_leak_report && ours)
      problems += line + "\n";
  }
  return problems;
}

std::vector<std::string> fileLines(const std::string &file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

class GameEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    if (!succeeds("command -v xdotool >/dev/null 2>&1"))
      GTEST_SKIP() << "needs xdotool";
    ASSERT_EQ(access((BIN_DIR + "/gravity-flip").c_str(), X_OK), 0)
        << "build the gravity-flip target first";
    log_file = ovtest::writeTempFile("", ".log");
    stderr_file = ovtest::writeTempFile("", ".txt");
  }
  void TearDown() override {
    if (!log_file.empty())
      std::remove(log_file.c_str());
    if (!stderr_file.empty())
      std::remove(stderr_file.c_str());
  }

  // Asks the window to close as a window manager would, and expects the
  // program to end by itself with status 0 and the log's closing banner.
  void closeAndExpectCleanExit(GameProcess &game, const std::string &window) {
    ASSERT_TRUE(succeeds(BIN_DIR + "/request_window_close " + window));
    int status = -1;
    ASSERT_TRUE(game.waitForExit(30000, status)) << "still running after the close request";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> lines = fileLines(log_file);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("** Game engine stopped **"), std::string::npos) << lines.back();
    EXPECT_EQ(sanitizerProblems(fileLines(stderr_file)), "");
  }

  std::string log_file;
  std::string stderr_file;
};

TEST_F(GameEndToEnd, ClosingTheWindowEndsTheGameWithStatusZeroAndACompleteLog) {
  GameProcess game(log_file, stderr_file);
  std::string window = findWindow(game, 30000);
  ASSERT_FALSE(window.empty()) << "no game window appeared";
  // Let the loop run a little, then close.
  ASSERT_GT(restingPlayer(window, 20000).count, 0);
  closeAndExpectCleanExit(game, window);
  std::vector<std::string> lines = fileLines(log_file);
  int started = 0;
  for (const std::string &line : lines)
    if (line.find("** Game engine started **") != std::string::npos)
      started++;
  EXPECT_EQ(started, 1);
}

TEST_F(GameEndToEnd, KeysWalkThePlayerAndSpaceFlipsItOntoTheCeiling) {
  GameProcess game(log_file, stderr_file);
  std::string window = findWindow(game, 30000);
  ASSERT_FALSE(window.empty()) << "no game window appeared";
  // The whole window on screen, and the keyboard's focus on it.
  ASSERT_TRUE(succeeds("xdotool windowmove " + window + " 0 0"));
  ASSERT_TRUE(succeeds("xdotool mousemove --window " + window + " 480 500"));
  ASSERT_TRUE(succeeds("xdotool windowfocus " + window));

  // It starts at the top left and falls onto the start room's floor.
  Spot start = restingPlayer(window, 20000);
  ASSERT_GT(start.count, 0) << "the player never came to rest";
  EXPECT_LT(start.x, 20 * CELL_WIDTH);

  // Holding D walks it right along the floor.
  ASSERT_TRUE(succeeds("xdotool keydown d"));
  pause(1000);
  ASSERT_TRUE(succeeds("xdotool keyup d"));
  Spot walked = restingPlayer(window, 20000, &start);
  ASSERT_GT(walked.count, 0);
  EXPECT_GT(walked.x - start.x, 3 * CELL_WIDTH);
  EXPECT_NEAR(walked.y, start.y, 2 * CELL_HEIGHT);

  // SPACE flips gravity: it falls up onto the ceiling.
  ASSERT_TRUE(succeeds("xdotool key space"));
  Spot flipped = restingPlayer(window, 20000, &walked);
  ASSERT_GT(flipped.count, 0);
  EXPECT_LT(flipped.y, walked.y - 5 * CELL_HEIGHT);

  closeAndExpectCleanExit(game, window);
}

// With no X server to reach there is no window: start-up fails, and the
// program fails too, with one line on the terminal that gives the reason and
// says where the log is.
TEST(GameStartUp, WithAnUnreachableDisplayItExitsWithStatusOneAndOneStderrLine) {
  std::string log_file = ovtest::writeTempFile("", ".log");
  std::string stderr_file = ovtest::writeTempFile("", ".txt");
  const char *p_display = std::getenv("DISPLAY");
  std::string display = p_display ? p_display : "";
  setenv("DISPLAY", ":65000", 1);  // Port 6000 + 65000 cannot exist, nor its socket.
  int status = -1;
  bool exited;
  {
    GameProcess game(log_file, stderr_file);
    exited = game.waitForExit(30000, status);
  }
  if (p_display)
    setenv("DISPLAY", display.c_str(), 1);
  else
    unsetenv("DISPLAY");

  ASSERT_TRUE(exited);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::vector<std::string> err = fileLines(stderr_file);
  ASSERT_EQ(err.size(), 1u) << ovtest::commandOutput("cat " + stderr_file);
  // The reason first, then where the log is.
  EXPECT_EQ(err[0].rfind("gravity-flip: ", 0), 0u) << err[0];
  EXPECT_NE(err[0].find("Cannot open display ':65000'"), std::string::npos) << err[0];
  EXPECT_EQ(err[0].substr(err[0].size() - log_file.size() - 6), "(see " + log_file + ")") << err[0];
  std::string log = ovtest::commandOutput("cat " + log_file);
  EXPECT_NE(log.find("Error starting game manager!"), std::string::npos) << log;
  std::remove(log_file.c_str());
  std::remove(stderr_file.c_str());
}

}  // namespace
