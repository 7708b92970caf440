// Recording a run and playing it back: the replay sees the recorded seed, the
// recorded clock and the recorded input, checks the world as it goes, and says
// whether it matched. A run is recorded in a child process, as a user's run
// would be in another program, so that object ids start afresh in both.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

// When not -1, the step in which the first wanderer hands a key press to the
// input manager itself, as a program that makes its own input would.
int inject_key_step = -1;
// When not -1, the step in which it hands over what a user typing with Shift
// held and key repeat on makes: a press with Shift, a typed '>', then the
// system's repeat of the press and its text.
int inject_typing_step = -1;

// Wanders by random numbers and by the time it measures itself, so a replay
// that got the seed or the clock wrong shows in the world's checksum.
class Wanderer : public ov::Object {
 public:
  Wanderer(int end_after, int extra_reading_at)
      : end_after_steps(end_after), extra_reading_step(extra_reading_at) {
    registerInterest(ov::STEP_EVENT);
    registerInterest(ov::KEYBOARD_EVENT);
    registerInterest(ov::MOUSE_EVENT);
    registerInterest(ov::JOYSTICK_EVENT);
    registerInterest(ov::TEXT_EVENT);
    setSolidness(ov::SPECTRAL);
    setPosition(ov::Vector(40, 12));
  }
  int eventHandler(const ov::Event *p_e) override {
    int step = ov::GameManager::getInstance().getStepCount();
    if (p_e->getType() == ov::STEP_EVENT) {
      long long elapsed = (long long)clock.delta();
      times.push_back(elapsed);
      if (step == extra_reading_step)
        clock.split();
      if (step == inject_key_step && end_after_steps > 0) {
        ov::EventKeyboard key;
        key.setKey(ov::Keyboard::Q);
        key.setKeyboardAction(ov::KEY_PRESSED);
        ov::InputManager::getInstance().deliver(&key);
      }
      if (step == inject_typing_step && end_after_steps > 0)
        injectTyping();
      float pace = (float)elapsed / 10000.0f;
      setVelocity(ov::Vector(pace * (float)(std::rand() % 3 - 1), pace * 0.5f));
      if (step + 1 == end_after_steps)
        ov::GameManager::getInstance().setGameOver(true);
      return 1;
    }
    if (p_e->getType() != ov::KEYBOARD_EVENT && p_e->getType() != ov::MOUSE_EVENT &&
        p_e->getType() != ov::JOYSTICK_EVENT && p_e->getType() != ov::TEXT_EVENT)
      return 0;  // Leaving the world, for one.
    std::ostringstream seen;
    seen << step << " ";
    if (p_e->getType() == ov::KEYBOARD_EVENT) {
      auto *p_key = static_cast<const ov::EventKeyboard *>(p_e);
      seen << "key " << p_key->getKey() << " " << p_key->getKeyboardAction();
      if (p_key->getModifiers() != ov::MOD_NONE)
        seen << " mod " << p_key->getModifiers();
      if (p_key->isRepeat())
        seen << " repeat";
    } else if (p_e->getType() == ov::TEXT_EVENT) {
      auto *p_text = static_cast<const ov::EventText *>(p_e);
      seen << "text " << p_text->getText();
      // What was typed moves the wanderer, so a text lost shows in the world.
      setPosition(getPosition() + ov::Vector((float)p_text->getCodePoint() / 100, 0));
    } else if (p_e->getType() == ov::JOYSTICK_EVENT) {
      auto *p_pad = static_cast<const ov::EventJoystick *>(p_e);
      seen << "joystick " << p_pad->getJoystickId() << " " << p_pad->getJoystickAction() << " "
           << p_pad->getButton() << " " << p_pad->getAxis() << " " << p_pad->getPosition();
    } else {
      auto *p_mouse = static_cast<const ov::EventMouse *>(p_e);
      seen << "mouse " << p_mouse->getMouseAction() << " " << p_mouse->getMouseButton() << " "
           << p_mouse->getMousePosition().getX() << " " << p_mouse->getMousePosition().getY();
    }
    inputs.push_back(seen.str());
    return 1;
  }

  void injectTyping() {
    for (bool repeat : {false, true}) {
      ov::EventKeyboard key;
      key.setKey(ov::Keyboard::PERIOD);
      key.setKeyboardAction(ov::KEY_PRESSED);
      key.setModifiers(ov::MOD_SHIFT);
      key.setRepeat(repeat);
      ov::InputManager::getInstance().deliver(&key);
      ov::EventText text(U'>');
      ov::InputManager::getInstance().deliver(&text);
    }
  }

  int end_after_steps;
  int extra_reading_step;
  ov::Clock clock;
  std::vector<long long> times;
  std::vector<std::string> inputs;
};

const int STEPS = 40;

struct Outcome {
  int start_result = 0;
  std::string out;
  std::string err;
  int steps_run = 0;
  std::vector<long long> times;
  std::vector<std::string> inputs;
};

// One whole session of a small headless game with a 5 ms frame and a
// clock-drawn seed, optionally after the title show, which runs a loop of its own.
Outcome runGame(int extra_reading_step = -1, bool splash_first = false) {
  Outcome outcome;
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ovtest::setConfig("headless:true,frame_time:5,random_seed:0,");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ov::GameManager &game = ov::GameManager::getInstance();
  outcome.start_result = game.startUp();
  if (outcome.start_result == 0) {
    if (splash_first)
      ov::splash();
    Wanderer *p_wanderer = new Wanderer(STEPS, extra_reading_step);
    for (int i = 0; i < 3; i++)
      new Wanderer(-1, -1);
    game.run();
    outcome.steps_run = game.getStepCount();
    outcome.times = p_wanderer->times;
    outcome.inputs = p_wanderer->inputs;
  }
  game.shutDown();
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.err = testing::internal::GetCapturedStderr();
  return outcome;
}

std::string readFile(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Records a run in a child process; returns the file's text and the times
// the wanderer measured there.
class RecordedRun : public testing::Test {
 protected:
  void SetUp() override {
    file = ovtest::writeTempFile("", ".rec");
    std::string times_file = ovtest::writeTempFile("", ".txt");
    pid_t pid = fork();
    if (pid == 0) {
      ovtest::LogCapture child_log(false);
      setenv("ORVANE_RECORD", file.c_str(), 1);
      Outcome outcome = runGame(-1, splashFirst());
      {
        std::ofstream times(times_file);
        for (long long t : outcome.times)
          times << t << "\n";
      }  // Closed here: _exit runs no destructors.
      _exit(outcome.start_result == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::istringstream times(readFile(times_file));
    for (long long t; times >> t;)
      recorded_times.push_back(t);
    std::remove(times_file.c_str());
    text = readFile(file);
    setenv("ORVANE_REPLAY", file.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORVANE_REPLAY");
    std::remove(file.c_str());
  }

  // Rewrites the recording, putting extra after the line that equals `after`
  // or replacing that line when replace is true.
  void edit(const std::string &after, const std::string &extra, bool replace = false) {
    std::size_t at = text.find("\n" + after + "\n");
    ASSERT_NE(at, std::string::npos) << after;
    std::size_t line_end = at + after.size() + 2;
    if (replace)
      text.replace(at + 1, after.size() + 1, extra);
    else
      text.insert(line_end, extra);
    std::ofstream(file, std::ios::binary) << text;
  }

  virtual bool splashFirst() const { return false; }

  // The checksum line of a step.
  std::string checksumLine(int step) {
    std::size_t at = text.find("\nstep " + std::to_string(step) + "\n");
    std::size_t c = text.find("\nc ", at);
    return text.substr(c + 1, text.find('\n', c + 1) - c - 1);
  }

  ovtest::LogCapture log{false};
  std::string file;
  std::string text;
  std::vector<long long> recorded_times;
};

}  // namespace

TEST_F(RecordedRun, ReplayMatchesWithTheRecordedClockAndSeed) {
  EXPECT_EQ(text.rfind("orvane-replay 1\nengine 4.15\nseed ", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find("\nframe_time 5\nwindow 80 24\n"), std::string::npos);
  EXPECT_NE(text.find("\nend 40\n"), std::string::npos);
  ASSERT_EQ(recorded_times.size(), (size_t)STEPS);

  Outcome replay = runGame();
  EXPECT_EQ(replay.out, "replay: matched 40 steps\n");
  EXPECT_TRUE(log.contains("replay: matched 40 steps"));
  EXPECT_EQ(replay.steps_run, STEPS);
  // The wanderer measured, step by step, what it measured when recorded.
  EXPECT_EQ(replay.times, recorded_times);
}

TEST_F(RecordedRun, RecordedInputIsDeliveredInItsStep) {
  edit("step 3", "k 36 0\nk 36 2\n");
  edit("step 4", "m 2 -1 10.5 2\n");
  // A button press, an axis move (axis 6, the d-pad) and a connection.
  edit("step 5", "j 1 0 3 0\nj 0 2 6 -73.5\nj 2 3 -1 0\n");
  Outcome replay = runGame();
  EXPECT_EQ(replay.out, "replay: matched 40 steps\n");
  EXPECT_EQ(replay.inputs,
            (std::vector<std::string>{"3 key 36 0", "3 key 36 2", "4 mouse 2 -1 10.5 2",
                                      "5 joystick 1 0 3 -1 0", "5 joystick 0 2 -1 6 -73.5",
                                      "5 joystick 2 3 -1 -1 0"}));
}

// Input delivered through the input manager is recorded, whatever made it, and
// the replay hands it out in the step it came in.
class RecordedRunWithInput : public RecordedRun {
 protected:
  void SetUp() override {
    inject_key_step = 6;
    RecordedRun::SetUp();  // Records in a child, which takes the setting along.
    inject_key_step = -1;
  }
};

TEST_F(RecordedRunWithInput, InputDeliveredThroughTheInputManagerIsRecorded) {
  EXPECT_NE(text.find("\nstep 6\nk " + std::to_string(ov::Keyboard::Q) + " 0\n"),
            std::string::npos);
  Outcome replay = runGame();
  EXPECT_EQ(replay.out, "replay: matched 40 steps\n");
  EXPECT_EQ(replay.inputs,
            (std::vector<std::string>{"6 key " + std::to_string(ov::Keyboard::Q) + " 0"}));
}

// Typing with Shift held and key repeat on: modifiers, text and repeats are
// recorded as delivered and replayed to the same world.
class RecordedRunWithTyping : public RecordedRun {
 protected:
  void SetUp() override {
    inject_typing_step = 8;
    RecordedRun::SetUp();
    inject_typing_step = -1;
  }
};

TEST_F(RecordedRunWithTyping, ModifiersTextAndRepeatsReplayToMatched) {
  const std::string period = std::to_string(ov::Keyboard::PERIOD);
  EXPECT_NE(text.find("\nstep 8\nk " + period + " 0 1\nu 62\nk " + period + " 0 1 1\nu 62\n"),
            std::string::npos)
      << text.substr(0, 600);
  Outcome replay = runGame();
  EXPECT_EQ(replay.out, "replay: matched 40 steps\n");
  EXPECT_EQ(replay.inputs,
            (std::vector<std::string>{"8 key " + period + " 0 mod 1", "8 text >",
                                      "8 key " + period + " 0 mod 1 repeat", "8 text >"}));
}

TEST_F(RecordedRunWithTyping, ALostTextEventDiverges) {
  edit("u 62", "", true);
  Outcome replay = runGame();
  EXPECT_EQ(replay.out, "replay: diverged at step 8\n");
}

TEST_F(RecordedRun, AWrongChecksumIsReportedAtItsStepAndEndsTheRun) {
  std::string line = checksumLine(10);
  std::string damaged = line;
  damaged.back() = damaged.back() == '0' ? '1' : '0';
  edit(line, damaged + "\n", true);
  Outcome replay = runGame();
  EXPECT_EQ(replay.out, "replay: diverged at step 10\n");
  EXPECT_TRUE(log.contains("replay: diverged at step 10"));
  EXPECT_EQ(replay.steps_run, 11);
}

TEST_F(RecordedRun, AStepThatReadsTheClockMoreThanRecordedDiverges) {
  Outcome replay = runGame(7);
  EXPECT_EQ(replay.out, "replay: diverged at step 7\n");
}

TEST_F(RecordedRun, ARunThatEndsBeforeTheRecordingDiverges) {
  edit("end 40", "step 40\nend 41\n", true);
  Outcome replay = runGame();
  EXPECT_EQ(replay.out, "replay: diverged at step 40\n");
}

// The title show's 90 steps, then the game's 40: one recording, numbered
// straight through, that replays matched through both loops.
class RecordedSession : public RecordedRun {
 protected:
  bool splashFirst() const override { return true; }
};

TEST_F(RecordedSession, SplashThenGameRecordsAndReplaysAsOneRun) {
  const int SPLASH_STEPS = 90;
  const int TOTAL = SPLASH_STEPS + STEPS;
  EXPECT_NE(text.find("\nstep " + std::to_string(SPLASH_STEPS) + "\n"), std::string::npos);
  EXPECT_NE(text.find("\nend " + std::to_string(TOTAL) + "\n"), std::string::npos);
  ASSERT_EQ(recorded_times.size(), (size_t)STEPS);

  Outcome replay = runGame(-1, true);
  EXPECT_EQ(replay.out, "replay: matched " + std::to_string(TOTAL) + " steps\n");
  EXPECT_EQ(replay.steps_run, STEPS);
  EXPECT_EQ(replay.times, recorded_times);
}

TEST_F(RecordedSession, InputRecordedInTheGameLoopArrivesThere) {
  // Step 100 of the session is step 10 of the game's loop.
  edit("step 100", "k 36 0\n");
  Outcome replay = runGame(-1, true);
  EXPECT_EQ(replay.out, "replay: matched 130 steps\n");
  EXPECT_EQ(replay.inputs, (std::vector<std::string>{"10 key 36 0"}));
}

TEST(Replay, AnUnusableFileIsRefusedBeforeTheRunStarts) {
  ovtest::LogCapture log(false);
  std::string foreign = ovtest::writeTempFile("P6\n3 3\n255\n", ".ppm");
  std::string truncated = ovtest::writeTempFile(
      "orvane-replay 1\nengine 4.15\nseed 1\nframe_time 33\nwindow 80 24\nstep 0\nt 1000\n");
  // A joystick action no engine event has.
  std::string joystick = ovtest::writeTempFile(
      "orvane-replay 1\nengine 4.15\nseed 1\nframe_time 33\nwindow 80 24\nstep 0\nj 0 9 2 0\nend "
      "1\n");
  struct Case {
    const char *variable;
    std::string value;
    std::string message;
  } cases[] = {
      {"ORVANE_REPLAY", "/nonexistent/run.rec", "replay: cannot read '/nonexistent/run.rec'"},
      {"ORVANE_REPLAY", foreign, "replay: refusing '" + foreign + "': not an Orvane replay file"},
      {"ORVANE_REPLAY", truncated, "replay: refusing '" + truncated + "': the file is truncated"},
      {"ORVANE_REPLAY", joystick, "step 0 holds an input this engine cannot deliver"},
      {"ORVANE_RECORD", "/nonexistent/run.rec", "replay: cannot record to '/nonexistent/run.rec'"},
  };
  for (const Case &c : cases) {
    setenv(c.variable, c.value.c_str(), 1);
    Outcome outcome = runGame();
    unsetenv(c.variable);
    EXPECT_EQ(outcome.start_result, -1) << c.value;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_TRUE(log.contains(c.message)) << c.message;
  }
  setenv("ORVANE_RECORD", "/tmp/x.rec", 1);
  setenv("ORVANE_REPLAY", truncated.c_str(), 1);
  Outcome both = runGame();
  unsetenv("ORVANE_RECORD");
  unsetenv("ORVANE_REPLAY");
  EXPECT_EQ(both.start_result, -1);
  EXPECT_NE(both.err.find("ORVANE_RECORD and ORVANE_REPLAY are both set"), std::string::npos);
  for (const std::string &name : {foreign, truncated, joystick})
    std::remove(name.c_str());
}
