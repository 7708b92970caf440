#ifndef OV_TEST_OWN_SCREEN_H
#define OV_TEST_OWN_SCREEN_H

// An X server with a screen of a chosen size, and small helpers for driving
// programs and windows on it from a test.

#include <sys/types.h>

#include <functional>
#include <string>

namespace ovtest {

// Starts Xvfb with one screen of width x height pixels and points DISPLAY at
// it while it lives; the earlier DISPLAY comes back afterwards. The server
// itself runs until the test process ends. ok() is false when Xvfb could not start.
class OwnScreen {
 public:
  OwnScreen(int width, int height);
  ~OwnScreen();
  OwnScreen(const OwnScreen &) = delete;
  OwnScreen &operator=(const OwnScreen &) = delete;

  bool ok() const;
  std::string display() const;  // ":N"

 private:
  pid_t pid;
  std::string name;
  std::string old_display;
  bool had_display;
};

// An X window's place and size as xdotool reports them; all -1 when unknown.
struct WindowGeometry {
  int x = -1, y = -1, width = -1, height = -1;
};
WindowGeometry windowGeometry(const std::string &window);

// Runs body in a forked child whose standard error goes to a file. Gives the
// child's wait status and what it wrote to standard error.
struct ChildResult {
  int status = -1;
  std::string stderr_text;
};
ChildResult runInChild(const std::function<int()> &body);

// Lines in a text (a last line without a newline counts too).
int lineCount(const std::string &text);

}  // namespace ovtest

#endif
