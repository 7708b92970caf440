#ifndef ORVANE_BENCH_SUPPORT_H
#define ORVANE_BENCH_SUPPORT_H

// What the game's benchmarks share: a clock they drive, and the directory
// the game runs from.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace benchsupport {

// A clock that moves one frame per step, so the player's physics sees the
// frame time it sees in the game however fast the benchmark runs.
class SteppedTime : public ov::platform::TimeSource {
 public:
  std::int64_t nowMicroseconds() override { return now_us; }
  void sleepMilliseconds(int ms) override { now_us += static_cast<std::int64_t>(ms) * 1000; }
  void advance(int ms) { now_us += static_cast<std::int64_t>(ms) * 1000; }

 private:
  std::int64_t now_us = 1000000000;
};

// Into the directory of the program, where the font and the sprites are.
inline void moveToProgramDirectory() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0)
    return;
  std::string dir(path, static_cast<size_t>(n));
  dir = dir.substr(0, dir.rfind('/'));
  if (chdir(dir.c_str()) != 0)
    std::perror("chdir");
}

}  // namespace benchsupport

#endif
