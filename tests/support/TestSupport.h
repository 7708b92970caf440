#ifndef OV_TEST_SUPPORT_H
#define OV_TEST_SUPPORT_H

// Helpers shared by every suite: capture the log file, set the configuration,
// and drive time deterministically.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include <orvane/events/EventCollision.h>
#include <orvane/world/Object.h>
#include "platform/platform.h"

namespace ovtest {

// Points ORVANE_LOG at a fresh temporary file and, unless told not to (the
// game manager starts the log itself), starts the log manager. lines() flushes
// first, so it sees everything written so far.
class LogCapture {
 public:
  explicit LogCapture(bool start_log_manager = true);
  ~LogCapture();

  // The lines written so far, without the time and step-count prefixes; a
  // line the log counted instead of repeating stands as the lines it means.
  std::vector<std::string> lines() const;
  // The lines exactly as they stand in the file.
  std::vector<std::string> rawLines() const;
  // Whether some line's message contains the text.
  bool contains(const std::string &text) const;
  // How many lines' messages contain the text.
  int count(const std::string &text) const;
  std::string path() const;

 private:
  std::string file_name;
};

// Applies "key:value," items over the current configuration.
void setConfig(const std::string &items);

// Runs a shell command; what it printed on its standard output.
std::string commandOutput(const std::string &command);

// Writes text to a fresh temporary file and returns its name.
std::string writeTempFile(const std::string &text, const std::string &suffix = ".txt");

// A clock that moves only when told to, or when the engine sleeps. Installed
// for its lifetime.
class FakeTime : public ov::platform::TimeSource {
 public:
  explicit FakeTime(std::int64_t start_us = 1000000000LL);
  ~FakeTime() override;

  std::int64_t nowMicroseconds() override;
  void sleepMilliseconds(int ms) override;

  void advanceMilliseconds(int ms);
  // Every sleep request from now on overshoots by this much.
  void setOvershootMilliseconds(int ms);
  const std::vector<int> &sleeps() const;  // The requested sleeps, in ms.

 private:
  std::int64_t now_us;
  int overshoot_ms;
  std::vector<int> sleep_requests;
};

// A game object that keeps what it is handed: the type of every event, a copy
// of every collision event, the number of draws. A test can hook its own
// action into the handler and the drawing, and count its destruction.
class Recorder : public ov::Object {
 public:
  Recorder();
  ~Recorder() override;

  int eventHandler(const ov::Event *p_event) override;
  int draw() override;

  int count(const std::string &event_type) const;  // Events of that type received.

  std::vector<std::string> types;
  std::vector<ov::EventCollision> collisions;
  int draws = 0;
  std::function<void(const ov::Event *)> on_event;
  std::function<void()> on_draw;
  int *p_destroyed = nullptr;  // Incremented by the destructor when set.
};

// For the lifetime of a test: the log captured and the world manager started.
// Stopping the world at the end destroys every object still in it.
class StartedWorld {
 public:
  StartedWorld();
  ~StartedWorld();

  LogCapture log;
};

// The display manager's window as drawn since the last swapBuffers (its back
// buffer). The display must have been started with a window.
sf::Image grabWindow();

// Shows what was drawn and starts a fresh frame on a blue background; from
// then on cell backgrounds are painted red, so that drawn cells stand out.
void newRedCellFrame();

// The view cells of row y (whole or half) whose red background rectangle
// shows in the image, to the half cell, read from the red runs of a pixel row
// near the cells' top, above the glyphs.
std::vector<float> paintedCells(const sf::Image &image, float y);

// The game started without a window, in the source tree (so that the sprites
// read are the ones checked in, and no ov-config.txt there is read), with the
// world sized for its level. Use with ASSERT_NO_FATAL_FAILURE.
void startGameWithoutWindow();

}  // namespace ovtest

#endif
