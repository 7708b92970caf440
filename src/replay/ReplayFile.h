#ifndef OV_REPLAY_FILE_H
#define OV_REPLAY_FILE_H

// The replay file: what a recorded run holds, how it is written and how it is
// read back. Text lines, one record each, so that a file can be read, diffed
// and cut by hand; the README describes the format.

#include <cstdint>
#include <string>
#include <vector>

namespace ov {

const char *const REPLAY_FORMAT_TAG = "orvane-replay";
const int REPLAY_FORMAT_VERSION = 1;

enum ReplayInputKind {
  REPLAY_KEYBOARD = 'k',
  REPLAY_MOUSE = 'm',
  REPLAY_JOYSTICK = 'j',
  REPLAY_TEXT = 'u',
};

// One input event as the objects received it.
//   keyboard: code = key, action, modifiers, repeat
//   text:     code = the code point
//   mouse:    action, code = button, x, y = position in view cells
//   joystick: device = joystick id, action, code = button or axis, x = position
// A keyboard record without modifiers and repeat is written as recorders before
// them wrote it, so old and new files read alike.
struct ReplayInput {
  ReplayInputKind kind = REPLAY_KEYBOARD;
  int device = 0;
  int action = 0;
  int code = 0;
  float x = 0;
  float y = 0;
  int modifiers = 0;
  bool repeat = false;

  bool operator==(const ReplayInput &other) const;
};

// One loop iteration: the input delivered, the clock readings taken, and the
// world's checksum after it was updated and drawn.
struct ReplayStep {
  std::vector<ReplayInput> inputs;
  std::vector<std::int64_t> readings;  // Microseconds, in the order taken.
  bool has_checksum = false;
  int object_count = 0;
  std::uint64_t checksum = 0;
};

struct ReplayFile {
  std::string engine_version;
  int seed = 0;
  int frame_time = 0;
  int horizontal_chars = 0;
  int vertical_chars = 0;
  std::vector<std::int64_t> start_readings;  // Taken between start-up and the first step.
  std::vector<ReplayStep> steps;
};

// Reads a whole replay file's text. 0, or -1 with the reason (naming the line)
// in *p_error; never trusts the text, whatever it holds.
int parseReplay(const std::string &text, ReplayFile *p_file, std::string *p_error);

// The writer's side, piece by piece so that a recording can be written as it
// goes. previous_reading carries the last reading written, since readings are
// stored as differences; start it at 0.
std::string replayHeaderText(const ReplayFile &file);
std::string replayReadingsText(const std::vector<std::int64_t> &readings,
                               std::int64_t *p_previous_reading);
std::string replayStepText(int step, const ReplayStep &data, std::int64_t *p_previous_reading);
std::string replayEndText(int step_total);

}  // namespace ov

#endif
