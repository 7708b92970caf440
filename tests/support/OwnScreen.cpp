#include "OwnScreen.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "TestSupport.h"

namespace ovtest {

namespace {

// Starts one Xvfb; its pid, and its display name once it accepts
// connections (empty if it never does).
pid_t startXvfb(int width, int height, std::string &display_name) {
  int ready[2];
  if (pipe(ready) != 0)
    return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // The server goes when the test process goes, not before: the window
    // library keeps its connection open until the process ends, and a server
    // that vanishes under it ends the process with an error.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(ready[0]);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    std::string fd = std::to_string(ready[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char *>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  char number[16] = {0};
  ssize_t got = pid > 0 ? read(ready[0], number, sizeof(number) - 1) : -1;
  close(ready[0]);
  display_name = got > 0 ? ":" + std::to_string(std::atoi(number)) : "";
  return pid;
}

}  // namespace

OwnScreen::OwnScreen(int width, int height) : pid(-1), had_display(false) {
  // A display number free here may still be taken elsewhere: X clients try
  // the abstract socket first, which a server in another mount namespace can
  // hold. Only a server that answers with the screen asked for will do; the
  // ones that do not are kept until the end, so that Xvfb moves on to other
  // numbers instead of handing out the same one again.
  std::string expected = std::to_string(width) + " " + std::to_string(height) + "\n";
  std::vector<pid_t> rejected;
  for (int attempt = 0; attempt < 20 && name.empty(); attempt++) {
    std::string candidate;
    pid_t server = startXvfb(width, height, candidate);
    if (!candidate.empty() &&
        commandOutput("DISPLAY=" + candidate + " xdotool getdisplaygeometry 2>/dev/null") ==
            expected) {
      pid = server;
      name = candidate;
    } else if (server > 0) {
      rejected.push_back(server);
    }
  }
  for (pid_t server : rejected) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  if (name.empty())
    return;
  const char *old = std::getenv("DISPLAY");
  had_display = old != nullptr;
  old_display = old ? old : "";
  setenv("DISPLAY", name.c_str(), 1);
}

OwnScreen::~OwnScreen() {
  if (!name.empty()) {
    if (had_display)
      setenv("DISPLAY", old_display.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
}

bool OwnScreen::ok() const { return !name.empty(); }

std::string OwnScreen::display() const { return name; }

WindowGeometry windowGeometry(const std::string &window) {
  WindowGeometry geometry;
  std::istringstream lines(commandOutput("xdotool getwindowgeometry --shell " + window));
  std::string line;
  while (std::getline(lines, line)) {
    std::string::size_type equals = line.find('=');
    if (equals == std::string::npos)
      continue;
    std::string key = line.substr(0, equals);
    int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X")
      geometry.x = value;
    else if (key == "Y")
      geometry.y = value;
    else if (key == "WIDTH")
      geometry.width = value;
    else if (key == "HEIGHT")
      geometry.height = value;
  }
  return geometry;
}

ChildResult runInChild(const std::function<int()> &body) {
  ChildResult result;
  std::string err_file = writeTempFile("", ".stderr");
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int fd = open(err_file.c_str(), O_WRONLY | O_TRUNC);
    if (fd >= 0)
      dup2(fd, STDERR_FILENO);
    int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  if (child > 0)
    waitpid(child, &result.status, 0);
  std::ifstream in(err_file);
  std::stringstream text;
  text << in.rdbuf();
  result.stderr_text = text.str();
  std::remove(err_file.c_str());
  return result;
}

int lineCount(const std::string &text) {
  int count = 0;
  for (char c : text)
    count += c == '\n';
  return count + (!text.empty() && text.back() != '\n');
}

}  // namespace ovtest
