/*
 * Records a session to a text file or plays one back, switched by environment variables read in
 * startUp. While recording, a RecordingTime clock is installed over whatever clock was there, and
 * it stores every reading in the vector it is currently pointed at: the header's start readings
 * first, then each step's. The input manager's hook feeds noteInput, and endStep adds the world's
 * checksum; each step reaches the file only when the next beginStep or closeRecording writes it.
 * While replaying, the parsed file replaces the configuration, ReplayTime hands back the recorded
 * readings, deliverInputs pushes the recorded events, and endStep compares checksums. The order
 * per session is startUp, then beginStep, deliverInputs and endStep for each loop iteration, then
 * shutDown.
 */
#include "replay/Replay.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/version.h>
#include <orvane/events/EventJoystick.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventMouse.h>
#include <orvane/events/EventText.h>
#include <orvane/input/InputManager.h>
#include <orvane/world/WorldManager.h>
#include "core/loop_state.h"
#include "platform/platform.h"

namespace ov {

namespace {

// Formats the version with two decimals, e.g. 1.5 gives "1.50"; a replay compares this text with
// the file's and only warns when they differ.
std::string engineVersion() {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", (double)ORVANE_VERSION);
  return text;
}

// Said where the user looks first when a run will not start or has ended.
void tell(FILE *p_stream, const std::string &line) {
  // Flushed at once so the line is visible even if the program stops right after; the same line
  // also goes to the log.
  std::fprintf(p_stream, "%s\n", line.c_str());
  std::fflush(p_stream);
  LogManager::getInstance().writeLog("%s", line.c_str());
}

// An unset variable and an empty one both come back empty, and startUp treats either as switched
// off.
std::string environment(const char *name) {
  const char *p_value = std::getenv(name);
  return p_value ? p_value : "";
}

// The record of an input event, false for events a recording does not hold.
bool inputFromEvent(const Event *p_event, ReplayInput *p_in) {
  // The event's type string picks the class to cast to, so an event that reports a type must
  // really be of that class.
  std::string type = p_event->getType();
  if (type == KEYBOARD_EVENT) {
    const EventKeyboard *p_key = static_cast<const EventKeyboard *>(p_event);
    p_in->kind = REPLAY_KEYBOARD;
    p_in->code = p_key->getKey();
    p_in->action = p_key->getKeyboardAction();
    p_in->modifiers = p_key->getModifiers();
    p_in->repeat = p_key->isRepeat();
    return true;
  }
  if (type == TEXT_EVENT) {
    p_in->kind = REPLAY_TEXT;
    p_in->code = (int)static_cast<const EventText *>(p_event)->getCodePoint();
    return true;
  }
  if (type == MOUSE_EVENT) {
    const EventMouse *p_mouse = static_cast<const EventMouse *>(p_event);
    p_in->kind = REPLAY_MOUSE;
    p_in->action = p_mouse->getMouseAction();
    p_in->code = p_mouse->getMouseButton();
    p_in->x = p_mouse->getMousePosition().getX();
    p_in->y = p_mouse->getMousePosition().getY();
    return true;
  }
  if (type == JOYSTICK_EVENT) {
    const EventJoystick *p_joystick = static_cast<const EventJoystick *>(p_event);
    p_in->kind = REPLAY_JOYSTICK;
    p_in->device = p_joystick->getJoystickId();
    p_in->action = p_joystick->getJoystickAction();
    // The one control the action is about: an axis for a move, else the
    // button (-1 for a connection, as the event has it).
    p_in->code = p_joystick->getJoystickAction() == JOYSTICK_AXIS_MOVED ? p_joystick->getAxis()
                                                                        : p_joystick->getButton();
    // A joystick's one position is kept in x; y is not used for it.
    p_in->x = p_joystick->getPosition();
    return true;
  }
  return false;
}

// Whether this build can hand such a record to the objects.
bool canDeliver(const ReplayInput &in) {
  // The parser accepts any joystick action from 0 to 255, so a joystick record is refused unless
  // its action lies between JOYSTICK_BUTTON_PRESSED and JOYSTICK_DISCONNECTED; every other kind is
  // always accepted.
  if (in.kind != REPLAY_JOYSTICK)
    return true;
  return in.action >= JOYSTICK_BUTTON_PRESSED && in.action <= JOYSTICK_DISCONNECTED;
}

// Rebuilds an event from the stored integers by casting them back to the engine's types, then
// hands it to the input manager's deliver.
void deliverInput(const ReplayInput &in, const InputManager &input_manager) {
  switch (in.kind) {
    case REPLAY_KEYBOARD: {
      EventKeyboard keyboard;
      keyboard.setKey((Keyboard::Key)in.code);
      keyboard.setKeyboardAction((EventKeyboardAction)in.action);
      keyboard.setModifiers(in.modifiers);
      keyboard.setRepeat(in.repeat);
      input_manager.deliver(&keyboard);
      break;
    }
    case REPLAY_TEXT: {
      EventText text((char32_t)in.code);
      input_manager.deliver(&text);
      break;
    }
    case REPLAY_MOUSE: {
      EventMouse mouse;
      mouse.setMouseAction((EventMouseAction)in.action);
      mouse.setMouseButton((Mouse::Button)in.code);
      mouse.setMousePosition(Vector(in.x, in.y));
      input_manager.deliver(&mouse);
      break;
    }
    case REPLAY_JOYSTICK: {
      EventJoystick joystick;
      joystick.setJoystickId(in.device);
      joystick.setJoystickAction((EventJoystickAction)in.action);
      // Mirrors inputFromEvent: code means an axis for a move and a button for anything else.
      if (in.action == JOYSTICK_AXIS_MOVED)
        joystick.setAxis((Joystick::Axis)in.code);
      else
        joystick.setButton(in.code);
      joystick.setPosition(in.x);
      input_manager.deliver(&joystick);
      break;
    }
  }
}

}  // namespace

// While recording: every clock reading passes through here and is kept for
// the step it was taken in. Readings and sleeps come from whatever source was
// installed before (a test's fake clock), else from the system.
class Replay::RecordingTime : public platform::TimeSource {
 public:
  // p_source_below may be null, in which case the system clock and sleep are used.
  explicit RecordingTime(platform::TimeSource *p_source_below) : p_below(p_source_below) {}

  std::int64_t nowMicroseconds() override {
    std::int64_t now = p_below ? p_below->nowMicroseconds() : platform::systemMicroseconds();
    // p_readings must point somewhere before the first reading; startRecording sets it to the
    // header's start readings before installing this source.
    p_readings->push_back(now);
    return now;
  }
  // Sleeps are passed on but not recorded: a replay does not sleep.
  void sleepMilliseconds(int ms) override {
    if (p_below)
      p_below->sleepMilliseconds(ms);
    else
      platform::systemSleepMilliseconds(ms);
  }

  platform::TimeSource *p_below;
  std::vector<std::int64_t> *p_readings = nullptr;
};

// While replaying: every reading is the next one the recording took in this
// step. Asking for more than it took means the run went another way.
class Replay::ReplayTime : public platform::TimeSource {
 public:
  ReplayTime(Replay &replay, platform::TimeSource *p_source_below, bool at_real_pace)
      : owner(replay), p_below(p_source_below), real_pace(at_real_pace) {}

  // When the step's readings run out, the run is marked diverged at the current step and the last
  // value is returned again. For example, if a step recorded two readings, a third request
  // diverges and returns the second one.
  std::int64_t nowMicroseconds() override {
    if (next < p_readings->size())
      last = (*p_readings)[next++];
    else
      owner.diverge(owner.current_step);
    return last;
  }
  // Deliberately empty, so a replay runs at full speed; the real pace, when asked for, comes from
  // keepPace in play.
  void sleepMilliseconds(int) override {}

  // Rewinds to the first reading of the new vector. At real pace it waits before the step starts.
  void play(const std::vector<std::int64_t> *p_step_readings) {
    p_readings = p_step_readings;
    next = 0;
    if (real_pace && !p_readings->empty())
      keepPace(p_readings->front());
  }
  // False when the step used fewer readings than were recorded, which beginStep and finishReplay
  // count as a divergence.
  bool allTaken() const { return next == p_readings->size(); }

  // At the recorded pace, a step starts no sooner after the first than it did
  // when recorded: the time the recorded run spent working counts as well as
  // the time it slept.
  void keepPace(std::int64_t recorded_start) {
    // The first call anchors both clocks. For example, with the first step recorded at 1000000 and
    // played at real time 50000000, a step recorded at 1033000 and reached at 50020000 is 13000 µs
    // ahead, so it sleeps 13 ms. Gaps under 1 ms give no sleep.
    std::int64_t now = platform::systemMicroseconds();
    if (!paced) {
      paced = true;
      first_recorded = recorded_start;
      first_real = now;
    }
    std::int64_t ahead = (recorded_start - first_recorded) - (now - first_real);
    if (ahead >= 1000)
      platform::systemSleepMilliseconds((int)(ahead / 1000));
  }

  // p_below is not used by this class itself; it is kept so that restoreClock can reinstall it.
  Replay &owner;
  platform::TimeSource *p_below;
  bool real_pace;
  const std::vector<std::int64_t> *p_readings = nullptr;
  std::size_t next = 0;
  std::int64_t last = 0;
  bool paced = false;
  std::int64_t first_recorded = 0;
  std::int64_t first_real = 0;
};

// diverged_step -1 means no divergence has been seen.
Replay::Replay()
    : mode(IDLE),
      p_out(nullptr),
      current_step(0),
      previous_reading(0),
      diverged_step(-1),
      steps_played(0) {}

// At program exit the other singletons may be gone: a recording that was never
// shut down is only finished and closed.
Replay::~Replay() {
  if (mode == RECORDING && p_out)
    closeRecording();
  // Puts back the clock that was below ours, if ours is still the one installed.
  restoreClock();
}

// Built on first use and destroyed at program exit, which is when the destructor's cleanup runs.
Replay &Replay::getInstance() {
  static Replay replay;
  return replay;
}

bool Replay::isRecording() const { return mode == RECORDING; }
bool Replay::isReplaying() const { return mode == REPLAYING; }

// A second call while a session is active changes nothing and reports success.
int Replay::startUp() {
  if (mode != IDLE)
    return 0;
  std::string record = environment("ORVANE_RECORD");
  std::string replay = environment("ORVANE_REPLAY");
  if (!record.empty() && !replay.empty()) {
    tell(stderr,
         "replay: ORVANE_RECORD and ORVANE_REPLAY are both set; record or replay, not both");
    return -1;
  }
  if (!replay.empty())
    return startReplay(replay);
  if (!record.empty())
    return startRecording(record);
  return 0;
}

// Mode "w" empties an existing file of that name. The header takes its settings from the
// configuration as they stand now.
int Replay::startRecording(const std::string &name) {
  p_out = std::fopen(name.c_str(), "w");
  if (!p_out) {
    tell(stderr, "replay: cannot record to '" + name + "': " + std::strerror(errno));
    return -1;
  }
  file_name = name;
  Config &config = Config::getInstance();
  header = ReplayFile();
  header.engine_version = engineVersion();
  header.frame_time = config.getFrameTime();
  header.horizontal_chars = config.getWindowHorizontalChars();
  header.vertical_chars = config.getWindowVerticalChars();
  header.seed = config.getRandomSeed();
  current = ReplayStep();
  current_step = -1;  // The header is written when the first step begins.
  previous_reading = 0;
  // The new clock wraps the one already installed, so a test's fake clock still drives the run.
  // Its readings vector is set before it is installed, so that no reading is taken without a place
  // to store it.
  p_recording_time.reset(new RecordingTime(platform::getTimeSource()));
  p_recording_time->p_readings = &header.start_readings;
  platform::setTimeSource(p_recording_time.get());
  // The hook goes through getInstance rather than capturing this object.
  InputManager::getInstance().setInputHook(
      [](const Event *p_event) { Replay::getInstance().noteInput(p_event); });
  mode = RECORDING;
  LogManager::getInstance().writeLog(1, "Replay::startUp(): recording to '%s'", name.c_str());
  return 0;
}

int Replay::startReplay(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  if (!in || !(text << in.rdbuf())) {
    tell(stderr, "replay: cannot read '" + name + "': " + std::strerror(errno));
    return -1;
  }
  std::string error;
  if (parseReplay(text.str(), &recording, &error) != 0) {
    tell(stderr, "replay: refusing '" + name + "': " + error);
    return -1;
  }
  // Every input is checked before the configuration is touched, so a refused file leaves the
  // settings as they were.
  for (std::size_t i = 0; i < recording.steps.size(); i++)
    for (const ReplayInput &input : recording.steps[i].inputs)
      if (!canDeliver(input)) {
        tell(stderr, "replay: refusing '" + name + "': step " + std::to_string(i) +
                         " holds an input this engine cannot deliver");
        recording = ReplayFile();
        return -1;
      }
  LogManager &log = LogManager::getInstance();
  if (recording.engine_version != engineVersion())
    log.writeLog("replay: '%s' was recorded by engine %s, this is %s; it may diverge", name.c_str(),
                 recording.engine_version.c_str(), engineVersion().c_str());
  // Only the exact word "real" turns pacing on.
  std::string speed = environment("ORVANE_REPLAY_SPEED");
  if (!speed.empty() && speed != "real")
    log.writeLog("replay: ORVANE_REPLAY_SPEED '%s' is not 'real'; replaying at full speed",
                 speed.c_str());

  // The recorded run's settings, so that the loop, the window and the random
  // numbers are the ones it had.
  Config &config = Config::getInstance();
  config.setFrameTime(recording.frame_time);
  config.setWindowHorizontalChars(recording.horizontal_chars);
  config.setWindowVerticalChars(recording.vertical_chars);
  config.setRandomSeed(recording.seed);

  file_name = name;
  diverged_step = -1;
  steps_played = 0;
  current_step = -1;  // Nothing played yet but the readings before the first step.
  // The readings taken before the first beginStep come from the file's start readings.
  p_replay_time.reset(new ReplayTime(*this, platform::getTimeSource(), speed == "real"));
  p_replay_time->play(&recording.start_readings);
  platform::setTimeSource(p_replay_time.get());
  InputManager::getInstance().setLiveInput(false);  // The input comes from the file.
  mode = REPLAYING;
  log.writeLog(1, "Replay::startUp(): replaying '%s', %d steps", name.c_str(),
               (int)recording.steps.size());
  return 0;
}

// This only reaches the file if it is called before the first beginStep, because that is when the
// header is written.
void Replay::noteSeed(int seed) { header.seed = seed; }

// When recording, the first call writes the header and start readings, and each later call writes
// the step that has just ended; the clock then fills the new step's readings. When replaying, step
// is the next index, e.g. -1 becomes 0 on the first call. Leftover readings count against the
// previous step, or against step 0 for the start readings. Running past the last recorded step
// diverges at a step number equal to the step count.
void Replay::beginStep() {
  if (mode == RECORDING) {
    if (current_step < 0)
      std::fputs(
          (replayHeaderText(header) + replayReadingsText(header.start_readings, &previous_reading))
              .c_str(),
          p_out);
    else
      flushStep();
    current = ReplayStep();
    current_step++;
    p_recording_time->p_readings = &current.readings;
    return;
  }
  if (mode != REPLAYING)
    return;
  int step = current_step + 1;
  if (diverged_step < 0 && !p_replay_time->allTaken())
    diverge(step > 0 ? step - 1 : 0);  // The last step took fewer readings than recorded.
  if (diverged_step < 0 && step >= (int)recording.steps.size())
    diverge(step);
  if (diverged_step >= 0) {
    loop_state::setGameOver(true);  // A loop that starts again clears it: end it again.
    return;
  }
  current_step = step;
  p_replay_time->play(&recording.steps[step].readings);
}

// Input that arrives before the first step, or outside a recording, is dropped.
void Replay::noteInput(const Event *p_event) {
  ReplayInput in;
  if (mode == RECORDING && current_step >= 0 && inputFromEvent(p_event, &in))
    current.inputs.push_back(in);
}

// Does nothing before the first step or after a divergence.
void Replay::deliverInputs() {
  if (mode != REPLAYING || diverged_step >= 0 || current_step < 0)
    return;
  for (const ReplayInput &in : recording.steps[current_step].inputs)
    deliverInput(in, InputManager::getInstance());
}

// When recording, this only stores the checksum; the step is written later. When replaying, the
// object count and the checksum are both compared, and only for steps that hold one. A match
// advances steps_played, and after the last step the game is ended.
void Replay::endStep() {
  WorldManager &world = WorldManager::getInstance();
  if (mode == RECORDING) {
    current.checksum = world.getChecksum();
    current.object_count = world.getObjectCount();
    current.has_checksum = true;
    return;
  }
  if (mode != REPLAYING || diverged_step >= 0)
    return;
  const ReplayStep &recorded = recording.steps[current_step];
  if (recorded.has_checksum && (world.getObjectCount() != recorded.object_count ||
                                world.getChecksum() != recorded.checksum)) {
    diverge(current_step);
    return;
  }
  steps_played = current_step + 1;
  if (steps_played == (int)recording.steps.size())
    loop_state::setGameOver(true);  // The recording ends here.
}

// The end line counts current_step + 1 steps, e.g. "end 3" after steps 0 to 2. With no steps it
// writes "end 0", which the parser refuses. A write error seen by ferror and a failing fclose both
// make this return false.
bool Replay::closeRecording() {
  if (current_step >= 0)
    flushStep();
  else  // Not one step: the header alone, which a replay refuses.
    std::fputs(replayHeaderText(header).c_str(), p_out);
  std::fputs(replayEndText(current_step + 1).c_str(), p_out);
  bool failed = std::ferror(p_out) != 0;
  failed = std::fclose(p_out) != 0 || failed;
  p_out = nullptr;
  return !failed;
}

void Replay::finishRecording() {
  bool failed = !closeRecording();
  LogManager &log = LogManager::getInstance();
  if (failed)
    log.writeLog("replay: Error! writing '%s' failed; the recording is incomplete",
                 file_name.c_str());
  else
    log.writeLog(1, "replay: recorded %d steps to '%s'", current_step + 1, file_name.c_str());
}

// For example, with 10 steps recorded and steps_played at 7, the verdict is a divergence at step
// 7. When every step matched but the last one left readings unused, the divergence is placed at
// that last step.
void Replay::finishReplay() {
  if (diverged_step < 0 && steps_played < (int)recording.steps.size())
    diverged_step = steps_played;  // The game ended before the recording did.
  if (diverged_step < 0 && !p_replay_time->allTaken())
    diverged_step = steps_played - 1;
  if (diverged_step >= 0)
    finish("replay: diverged at step " + std::to_string(diverged_step));
  else
    finish("replay: matched " + std::to_string(steps_played) + " steps");
}

// active is taken before mode is reset. The input manager is only given back when a session ran,
// and mode returns to IDLE so that startUp can run again.
void Replay::shutDown() {
  bool active = mode == RECORDING || mode == REPLAYING;
  if (mode == RECORDING && p_out)
    finishRecording();
  else if (mode == REPLAYING)
    finishReplay();
  if (active) {
    InputManager &input_manager = InputManager::getInstance();
    input_manager.setInputHook(nullptr);
    input_manager.setLiveInput(true);
  }
  restoreClock();
  recording = ReplayFile();
  mode = IDLE;
}

// Clock readings are written as differences that continue from previous_reading across steps.
void Replay::flushStep() {
  std::fputs(replayStepText(current_step, current, &previous_reading).c_str(), p_out);
}

void Replay::diverge(int step) {
  if (diverged_step < 0)
    diverged_step = step < 0 ? 0 : step;  // Before the first step counts as the first.
  // The game is ended on every call, but only the first divergence is kept.
  loop_state::setGameOver(true);
}

void Replay::finish(const std::string &verdict) { tell(stdout, verdict); }

// startUp's mode guard means at most one of the two clocks exists. The clock below is reinstalled
// only if ours is still on top; a source installed over ours is left in place. Both clocks are
// then destroyed.
void Replay::restoreClock() {
  platform::TimeSource *p_ours = nullptr;
  platform::TimeSource *p_below = nullptr;
  if (p_recording_time) {
    p_ours = p_recording_time.get();
    p_below = p_recording_time->p_below;
  } else if (p_replay_time) {
    p_ours = p_replay_time.get();
    p_below = p_replay_time->p_below;
  }
  if (p_ours && platform::getTimeSource() == p_ours)
    platform::setTimeSource(p_below);
  p_recording_time.reset();
  p_replay_time.reset();
}

}  // namespace ov
