#ifndef OV_SCREENSHOT_WRITER_H
#define OV_SCREENSHOT_WRITER_H

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "graphics/x11.h"

namespace ov {

// Reads a window's pixels from the X server and writes them as a PNG file on
// a thread of its own, so that a screenshot costs the game loop nothing it
// would notice: reading the pixels takes 5 to 25 ms and encoding and writing
// the PNG a few hundred, ten frames. The pixels are read over a connection of
// the thread's own, an instant after the request: the frame shown then (the
// X server answers between two frames, never in the middle of one). Each
// file is logged ("Saved screenshot ...") once it is complete on disk.
class ScreenshotWriter {
 public:
  static ScreenshotWriter &getInstance();
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter &) = delete;
  ScreenshotWriter &operator=(const ScreenshotWriter &) = delete;

  // "screenshot-<date>-<time>.png", with a number added when a file of that
  // name is there or a shot still being written has it (two shots in one second).
  std::string nextName();
  // Saves what the X window shows, width x height pixels from its top-left
  // corner, to file_name: in the background, or before returning when
  // background writing is off. 0, or -1 when the shot failed before returning
  // (in the background the log says so).
  int save(unsigned long window, unsigned int width, unsigned int height,
           const std::string &file_name);
  // Returns once every shot handed over is written.
  void finish();

  // Off: save() writes the file itself, as the engine once did (measured
  // against the background way in bench/screenshot_bench.cpp). On by default.
  void setBackground(bool background);

 private:
  struct Job {
    unsigned long window;
    unsigned int width, height;
    std::string file_name;
  };

  ScreenshotWriter();
  static int write(const Job &job);
  void work();

  bool background;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Job> jobs;
  std::set<std::string> pending;  // Names handed out or queued, not yet on disk.
  bool busy;                      // The worker is writing a job taken off the queue.
  bool stopping;
  std::thread worker;
};

}  // namespace ov

#endif
