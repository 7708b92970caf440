#ifndef OV_REPLAY_H
#define OV_REPLAY_H

// Recording and replaying a whole run, for every game without code in it.
// ORVANE_RECORD=<file> writes the run's seed, settings, input events, clock
// readings and world checksums; ORVANE_REPLAY=<file> plays such a file back:
// the input and the clock come from the file, the loop does not sleep
// (ORVANE_REPLAY_SPEED=real keeps the recorded pace), and each checksum is
// compared as it comes. The game manager and the input manager call the hooks
// below; nothing else needs to know.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "replay/ReplayFile.h"

namespace ov {

class Event;
class Manager;

// The world's checksum: each object's id, position and velocity, in the
// world's order, and the object count.
std::uint64_t worldChecksum(int *p_object_count);

class Replay {
 public:
  static Replay &getInstance();
  ~Replay();

  // Reads the environment. A replay's file is read and checked whole, and its
  // frame time, window size and seed replace the configuration's; a recording's
  // file is opened. -1, with the reason in the log and on the standard error
  // stream, when the file cannot be used: the run must not start.
  int startUp();
  // Stops a recording or replay that is still going and gives the clock back.
  void shutDown();

  bool isRecording() const;
  bool isReplaying() const;

  // The seed the game manager seeded with (recorded in the header).
  void noteSeed(int seed);
  // Loop hooks: before anything else in an iteration, after the world was
  // updated and drawn, and once the loop has ended.
  void beginStep(int step);
  void endStep(int step);
  void endRun();

  // Recording: an input event as it is handed to the objects.
  void noteInput(const Event *p_event);
  // Replay: hands this step's recorded input to the input manager's objects.
  void deliverInputs(const Manager &input_manager);

 private:
  Replay();
  Replay(const Replay &) = delete;
  void operator=(const Replay &) = delete;

  int startRecording(const std::string &file_name);
  int startReplay(const std::string &file_name);
  void flushStep();
  void diverge(int step);
  void finish(const std::string &verdict);
  void restoreClock();

  class RecordingTime;
  class ReplayTime;
  friend class ReplayTime;

  enum Mode { IDLE, RECORDING, REPLAYING, DONE };
  Mode mode;
  std::string file_name;

  // Recording.
  std::FILE *p_out;
  ReplayFile header;
  ReplayStep current;
  int current_step;
  std::int64_t previous_reading;
  std::unique_ptr<RecordingTime> p_recording_time;

  // Replay.
  ReplayFile recording;
  std::unique_ptr<ReplayTime> p_replay_time;
  int diverged_step;
  int steps_played;
};

}  // namespace ov

#endif
