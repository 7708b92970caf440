#ifndef OV_REPLAY_REPLAY_H
#define OV_REPLAY_REPLAY_H

// Recording and replaying a whole session, for every game without code in it.
// ORVANE_RECORD=<file> writes the session's seed, settings, input events,
// clock readings and world checksums, from the game manager's start-up to its
// shutdown: every run of the loop in between (a title show, then the game)
// is recorded, with step numbers that go on from one run to the next.
// ORVANE_REPLAY=<file> plays such a file back: the input and the clock come
// from the file, the loop does not sleep (ORVANE_REPLAY_SPEED=real keeps the
// recorded pace), and each checksum is compared as it comes; the verdict is
// given at shutdown. The game manager calls the hooks below; the input
// manager's input hook shows the recording what the objects receive.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "replay/ReplayFile.h"

namespace ov {

class Event;

class Replay {
 public:
  static Replay &getInstance();
  ~Replay();

  // Reads the environment. A replay's file is read and checked whole, and its
  // frame time, window size and seed replace the configuration's; a recording's
  // file is opened. -1, with the reason in the log and on the standard error
  // stream, when the file cannot be used: the session must not start.
  int startUp();
  // Ends the session: a recording's file is finished and closed, a replay
  // gives its verdict ("replay: matched N steps" or "replay: diverged at step
  // N") on the standard output and in the log. The clock and the input
  // manager are given back.
  void shutDown();

  bool isRecording() const;
  bool isReplaying() const;

  // The seed the game manager seeded with (recorded in the header).
  void noteSeed(int seed);
  // Loop hooks: before anything else in an iteration, and after the world was
  // updated and drawn. Steps are counted over the whole session.
  void beginStep();
  void endStep();

  // Recording: an input event as it is handed to the objects (the input
  // manager's hook calls this).
  void noteInput(const Event *p_event);
  // Replay: hands this step's recorded input to the objects, through the
  // input manager; the loop calls it right after reading the window.
  void deliverInputs();

 private:
  Replay();
  Replay(const Replay &) = delete;
  void operator=(const Replay &) = delete;

  int startRecording(const std::string &file_name);
  int startReplay(const std::string &file_name);
  bool closeRecording();
  void finishRecording();
  void finishReplay();
  void flushStep();
  void diverge(int step);
  void finish(const std::string &verdict);
  void restoreClock();

  class RecordingTime;
  class ReplayTime;
  friend class ReplayTime;

  enum Mode { IDLE, RECORDING, REPLAYING };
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
