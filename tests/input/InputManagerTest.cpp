// The input manager against a real window: key and mouse input is sent to the
// X server with xdotool, the way a user's keyboard and mouse reach it, and the
// engine events that come out of getInput are checked in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <orvane/core/GameManager.h>
#include <orvane/core/LogManager.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventMouse.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/input/InputManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

using ov::InputManager;
namespace Keyboard = ov::Keyboard;
namespace Mouse = ov::Mouse;

const char *actionName(ov::EventKeyboardAction action) {
  switch (action) {
    case ov::KEY_PRESSED: return "pressed";
    case ov::KEY_RELEASED: return "released";
    case ov::KEY_DOWN: return "down";
    default: return "undefined";
  }
}

const char *actionName(ov::EventMouseAction action) {
  switch (action) {
    case ov::CLICKED: return "clicked";
    case ov::PRESSED: return "pressed";
    case ov::MOVED: return "moved";
    default: return "undefined";
  }
}

// One line per event, so a whole iteration compares as a list and a failure
// shows what arrived.
std::string key(ov::EventKeyboardAction action, int key_value) {
  return std::string("key ") + actionName(action) + " " + std::to_string(key_value);
}

std::string mouse(ov::EventMouseAction action, Mouse::Button button, float x, float y) {
  char text[96];
  std::snprintf(text, sizeof text, "mouse %s %d (%g,%g)", actionName(action), (int)button, x, y);
  return text;
}

// Writes down every keyboard and mouse event it is given.
class Recorder : public ov::Object {
 public:
  Recorder() {
    InputManager::getInstance().registerInterest(this, ov::KEYBOARD_EVENT);
    InputManager::getInstance().registerInterest(this, ov::MOUSE_EVENT);
  }
  ~Recorder() override {
    InputManager::getInstance().unregisterInterest(this, ov::KEYBOARD_EVENT);
    InputManager::getInstance().unregisterInterest(this, ov::MOUSE_EVENT);
  }

  int eventHandler(const ov::Event *p_event) override {
    if (auto *p_key = dynamic_cast<const ov::EventKeyboard *>(p_event)) {
      events.push_back(key(p_key->getKeyboardAction(), p_key->getKey()));
      return 1;
    }
    if (auto *p_mouse = dynamic_cast<const ov::EventMouse *>(p_event)) {
      ov::Vector at = p_mouse->getMousePosition();
      events.push_back(
          mouse(p_mouse->getMouseAction(), p_mouse->getMouseButton(), at.getX(), at.getY()));
      return 1;
    }
    events.push_back("other " + p_event->getType());
    return 0;
  }

  std::vector<std::string> events;
};

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Polls a condition for up to two seconds.
bool waitFor(const std::function<bool()> &condition) {
  for (int i = 0; i < 200; i++) {
    if (condition())
      return true;
    pause(10);
  }
  return condition();
}

int run(const std::string &command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A display, a world and a started input manager with a focused, mapped window,
// the pointer resting on pixel (640, 320), which is cell (50, 10).
class InputWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig("window_title:Orvane input test,");
    ov::LogManager::getInstance().setLogLevel(2);
    ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
    ASSERT_EQ(ov::WorldManager::getInstance().startUp(), 0);
    ASSERT_EQ(InputManager::getInstance().startUp(), 0);
    p_window = ov::DisplayManager::getInstance().getWindow();
    ASSERT_NE(p_window, nullptr);
    window_id = std::to_string((unsigned long)p_window->getSystemHandle());

    // There is no window manager: the window gets the focus from us once it is
    // mapped, which takes a few trips through its event queue.
    bool focused = false;
    for (int i = 0; i < 100 && !focused; i++) {
      InputManager::getInstance().getInput();
      focused = run("xdotool windowfocus --sync " + window_id) == 0;
      pause(10);
    }
    ASSERT_TRUE(focused) << "the window never took the keyboard focus";
    ASSERT_EQ(xdo("mousemove --window " + window_id + " 640 320"), 0);
    ASSERT_TRUE(
        waitFor([this] { return sf::Mouse::getPosition(*p_window) == sf::Vector2i(640, 320); }));
    for (int i = 0; i < 3; i++) {  // Drain what mapping and focusing queued.
      InputManager::getInstance().getInput();
      pause(10);
    }
    p_recorder = new Recorder;
  }

  void TearDown() override {
    for (const std::string &key_name : held_keys)
      xdo("keyup " + key_name);
    for (int button : held_buttons)
      xdo("mouseup " + std::to_string(button));
    InputManager::getInstance().shutDown();
    ov::WorldManager::getInstance().shutDown();  // Deletes the recorder.
    ov::DisplayManager::getInstance().shutDown();
  }

  int xdo(const std::string &arguments) { return run("xdotool " + arguments); }

  void keyDown(const std::string &key_name, sf::Keyboard::Key code) {
    ASSERT_EQ(xdo("keydown " + key_name), 0);
    held_keys.push_back(key_name);
    ASSERT_TRUE(waitFor([code] { return sf::Keyboard::isKeyPressed(code); }));
  }

  void keyUp(const std::string &key_name, sf::Keyboard::Key code) {
    ASSERT_EQ(xdo("keyup " + key_name), 0);
    held_keys.erase(std::find(held_keys.begin(), held_keys.end(), key_name));
    ASSERT_TRUE(waitFor([code] { return !sf::Keyboard::isKeyPressed(code); }));
  }

  void buttonDown(int button, sf::Mouse::Button sf_button) {
    ASSERT_EQ(xdo("mousedown " + std::to_string(button)), 0);
    held_buttons.push_back(button);
    ASSERT_TRUE(waitFor([sf_button] { return sf::Mouse::isButtonPressed(sf_button); }));
  }

  void buttonUp(int button, sf::Mouse::Button sf_button) {
    ASSERT_EQ(xdo("mouseup " + std::to_string(button)), 0);
    held_buttons.erase(std::find(held_buttons.begin(), held_buttons.end(), button));
    ASSERT_TRUE(waitFor([sf_button] { return !sf::Mouse::isButtonPressed(sf_button); }));
  }

  // One game-loop iteration's worth of input; returns what was delivered. The
  // short pause lets the X server's events reach our connection first.
  std::vector<std::string> iteration() {
    pause(30);
    p_recorder->events.clear();
    InputManager::getInstance().getInput();
    return p_recorder->events;
  }

  // Iterates until something is delivered (for input with no live state to
  // wait on, such as a click that is over at once); returns that iteration.
  std::vector<std::string> iterationWithEvents() {
    std::vector<std::string> events;
    for (int i = 0; i < 100 && events.empty(); i++)
      events = iteration();
    return events;
  }

  sf::RenderWindow *p_window = nullptr;
  std::string window_id;
  Recorder *p_recorder = nullptr;
  std::vector<std::string> held_keys;
  std::vector<int> held_buttons;
  ovtest::LogCapture log;
};

using Events = std::vector<std::string>;

TEST_F(InputWindowTest, HeldKeyIsPressedThenDownEveryIterationThenReleased) {
  keyDown("a", sf::Keyboard::A);
  EXPECT_EQ(iteration(),
            (Events{key(ov::KEY_PRESSED, Keyboard::A), key(ov::KEY_DOWN, Keyboard::A)}));
  EXPECT_EQ(iteration(), (Events{key(ov::KEY_DOWN, Keyboard::A)}));
  EXPECT_EQ(iteration(), (Events{key(ov::KEY_DOWN, Keyboard::A)}));
  keyUp("a", sf::Keyboard::A);
  EXPECT_EQ(iteration(), (Events{key(ov::KEY_RELEASED, Keyboard::A)}));
  EXPECT_EQ(iteration(), Events{});
}

TEST_F(InputWindowTest, QueuedKeysComeFirstThenHeldKeysInSamplingOrder) {
  // Pressed in one order, sampled in the engine's fixed order. Home has no
  // engine name and passes through (62 + 97); F11 is never sampled.
  keyDown("BackSpace", sf::Keyboard::Backspace);
  keyDown("0", sf::Keyboard::Num0);
  keyDown("a", sf::Keyboard::A);
  keyDown("Up", sf::Keyboard::Up);
  keyDown("F11", sf::Keyboard::F11);
  keyDown("Home", sf::Keyboard::Home);
  const int home = sf::Keyboard::Home + 97;
  EXPECT_EQ(iteration(), (Events{
                             key(ov::KEY_PRESSED, Keyboard::BACKSPACE),
                             key(ov::KEY_PRESSED, Keyboard::NUM0),
                             key(ov::KEY_PRESSED, Keyboard::A),
                             key(ov::KEY_PRESSED, Keyboard::UPARROW),
                             key(ov::KEY_PRESSED, Keyboard::F11),
                             key(ov::KEY_PRESSED, home),
                             key(ov::KEY_DOWN, Keyboard::UPARROW),
                             key(ov::KEY_DOWN, Keyboard::A),
                             key(ov::KEY_DOWN, Keyboard::NUM0),
                             key(ov::KEY_DOWN, Keyboard::BACKSPACE),
                         }));
}

TEST_F(InputWindowTest, KeyRepeatIsOffWhileRunningAndBackOnAfterShutDown) {
  // Held well past the server's auto-repeat delay, the key is pressed once.
  keyDown("d", sf::Keyboard::D);
  int pressed = 0, down = 0, iterations = 0;
  for (auto start = std::chrono::steady_clock::now();
       std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1200); iterations++) {
    for (const std::string &event : iteration()) {
      pressed += event == key(ov::KEY_PRESSED, Keyboard::D);
      down += event == key(ov::KEY_DOWN, Keyboard::D);
    }
  }
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(down, iterations);
  keyUp("d", sf::Keyboard::D);
  iteration();

  InputManager::getInstance().shutDown();
  EXPECT_TRUE(log.contains("InputManager::shutDown(): Keyboard repeat enabled."));
  // Now the window itself sees the server's repeated presses again.
  keyDown("d", sf::Keyboard::D);
  pause(1200);
  int window_presses = 0;
  sf::Event event;
  while (p_window->pollEvent(event))
    window_presses += event.type == sf::Event::KeyPressed;
  EXPECT_GT(window_presses, 1);
}

TEST_F(InputWindowTest, MouseMoveIsReportedInCells) {
  ASSERT_EQ(xdo("mousemove --window " + window_id + " 128 64"), 0);
  ASSERT_TRUE(
      waitFor([this] { return sf::Mouse::getPosition(*p_window) == sf::Vector2i(128, 64); }));
  EXPECT_EQ(iteration(), (Events{mouse(ov::MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, 10, 2)}));
}

TEST_F(InputWindowTest, HeldLeftButtonIsClickedThenPressedEveryIterationAndReleaseIsSilent) {
  buttonDown(1, sf::Mouse::Left);
  EXPECT_EQ(iteration(), (Events{mouse(ov::CLICKED, Mouse::LEFT, 50, 10),
                                 mouse(ov::PRESSED, Mouse::LEFT, 50, 10)}));
  EXPECT_EQ(iteration(), (Events{mouse(ov::PRESSED, Mouse::LEFT, 50, 10)}));
  buttonUp(1, sf::Mouse::Left);
  EXPECT_EQ(iteration(), Events{});
}

TEST_F(InputWindowTest, QuickClickKeepsItsButton) {
  // The button is up again before the click is polled; the click still names it.
  const struct {
    int xdotool_button;
    Mouse::Button expected;
  } cases[] = {{1, Mouse::LEFT}, {2, Mouse::MIDDLE}, {3, Mouse::RIGHT}};
  for (const auto &c : cases) {
    ASSERT_EQ(xdo("click " + std::to_string(c.xdotool_button)), 0);
    EXPECT_EQ(iterationWithEvents(), (Events{mouse(ov::CLICKED, c.expected, 50, 10)}))
        << "xdotool button " << c.xdotool_button;
  }
}

TEST_F(InputWindowTest, RightClickWhileLeftIsHeldReportsLeft) {
  buttonDown(1, sf::Mouse::Left);
  iteration();
  buttonDown(3, sf::Mouse::Right);
  EXPECT_EQ(iteration(), (Events{mouse(ov::CLICKED, Mouse::LEFT, 50, 10),
                                 mouse(ov::PRESSED, Mouse::LEFT, 50, 10),
                                 mouse(ov::PRESSED, Mouse::RIGHT, 50, 10)}));
}

TEST_F(InputWindowTest, LeftAndMiddleHeldArePressedLeftThenMiddle) {
  buttonDown(2, sf::Mouse::Middle);
  buttonDown(1, sf::Mouse::Left);
  iteration();
  ASSERT_EQ(xdo("mousemove --window " + window_id + " 256 96"), 0);
  ASSERT_TRUE(
      waitFor([this] { return sf::Mouse::getPosition(*p_window) == sf::Vector2i(256, 96); }));
  EXPECT_EQ(iteration(), (Events{mouse(ov::MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, 20, 3),
                                 mouse(ov::PRESSED, Mouse::LEFT, 20, 3),
                                 mouse(ov::PRESSED, Mouse::MIDDLE, 20, 3)}));
}

TEST_F(InputWindowTest, WindowCloseSetsGameOverAndStopsTheIteration) {
  ov::GameManager::getInstance().setGameOver(false);
  keyDown("a", sf::Keyboard::A);  // Held, so sampling would report it.
  iteration();
  ASSERT_EQ(run(std::string(ORVANE_BIN_DIR) + "/request_window_close " + window_id), 0);
  ASSERT_EQ(xdo("key --window " + window_id + " b"), 0);

  // The iteration that meets the close delivers nothing, not even sampling.
  Events at_close{"none yet"};
  for (int i = 0; i < 100 && !ov::GameManager::getInstance().getGameOver(); i++)
    at_close = iteration();
  ASSERT_TRUE(ov::GameManager::getInstance().getGameOver());
  EXPECT_EQ(at_close, Events{});
  EXPECT_TRUE(log.contains("InputManager::getInput(): Window close event. Setting game over."));

  // The key press behind the close is not lost: it comes next iteration.
  EXPECT_EQ(iteration(),
            (Events{key(ov::KEY_PRESSED, Keyboard::B), key(ov::KEY_RELEASED, Keyboard::B),
                    key(ov::KEY_DOWN, Keyboard::A)}));
}

TEST_F(InputWindowTest, LostWindowIsReportedOnEveryCall) {
  ov::DisplayManager::getInstance().shutDown();
  InputManager::getInstance().getInput();
  InputManager::getInstance().getInput();
  EXPECT_EQ(
      log.count("InputManager::getInput(): DisplayManager unexpectedly returned null window!"), 2);
  EXPECT_TRUE(p_recorder->events.empty());
  InputManager::getInstance().shutDown();  // No window to restore key repeat on: no crash.
  EXPECT_FALSE(InputManager::getInstance().isStarted());
}

TEST(InputManager, AcceptsOnlyKeyboardAndMouseInterest) {
  ovtest::LogCapture log;
  ovtest::setConfig("headless:true,");
  ASSERT_EQ(ov::WorldManager::getInstance().startUp(), 0);
  ov::Object *p_o = new ov::Object;
  InputManager &input = InputManager::getInstance();
  EXPECT_EQ(input.registerInterest(p_o, ov::KEYBOARD_EVENT), 0);
  EXPECT_EQ(input.registerInterest(p_o, ov::MOUSE_EVENT), 0);
  EXPECT_EQ(input.registerInterest(p_o, ov::STEP_EVENT), -1);
  EXPECT_EQ(input.registerInterest(p_o, "ov-view"), -1);
  input.unregisterInterest(p_o, ov::KEYBOARD_EVENT);
  input.unregisterInterest(p_o, ov::MOUSE_EVENT);
  ov::WorldManager::getInstance().shutDown();
}

TEST(InputManager, TranslatesWindowKeyCodesToEngineKeys) {
  const struct {
    sf::Keyboard::Key code;
    int expected;
  } cases[] = {
      {sf::Keyboard::A, Keyboard::A},
      {sf::Keyboard::Z, Keyboard::Z},
      {sf::Keyboard::Num0, Keyboard::NUM0},
      {sf::Keyboard::Num1, Keyboard::NUM1},
      {sf::Keyboard::Num9, Keyboard::NUM9},
      {sf::Keyboard::Escape, Keyboard::ESCAPE},
      {sf::Keyboard::LControl, Keyboard::LEFTCONTROL},
      {sf::Keyboard::RShift, Keyboard::RIGHTSHIFT},
      {sf::Keyboard::Semicolon, Keyboard::SEMICOLON},
      {sf::Keyboard::Quote, Keyboard::QUOTE},
      {sf::Keyboard::Tilde, Keyboard::TILDE},
      {sf::Keyboard::Equal, Keyboard::EQUAL},
      {sf::Keyboard::Space, Keyboard::SPACE},
      {sf::Keyboard::Enter, Keyboard::RETURN},
      {sf::Keyboard::Backspace, Keyboard::BACKSPACE},
      {sf::Keyboard::Tab, Keyboard::TAB},
      {sf::Keyboard::Add, Keyboard::PLUS},
      {sf::Keyboard::Subtract, Keyboard::MINUS},
      {sf::Keyboard::Multiply, Keyboard::MULTIPLY},
      {sf::Keyboard::Left, Keyboard::LEFTARROW},
      {sf::Keyboard::Down, Keyboard::DOWNARROW},
      {sf::Keyboard::F1, Keyboard::F1},
      {sf::Keyboard::F12, Keyboard::F12},
      {sf::Keyboard::Pause, Keyboard::PAUSE},
      // Keys without an engine name pass through shifted by 97.
      {sf::Keyboard::Unknown, 96},
      {sf::Keyboard::Hyphen, 56 + 97},
      {sf::Keyboard::Numpad0, 75 + 97},
      {sf::Keyboard::F13, 97 + 97},
      {sf::Keyboard::Home, 64 + 97},
  };
  ovtest::LogCapture log;
  for (const auto &c : cases) {
    sf::Event::KeyEvent key_event{};
    key_event.code = c.code;
    ov::EventKeyboard event = InputManager::getInstance().toEventKeyboard(key_event);
    EXPECT_EQ((int)event.getKey(), c.expected) << "window key code " << (int)c.code;
    EXPECT_EQ(event.getKeyboardAction(), ov::UNDEFINED_KEYBOARD_ACTION);
    EXPECT_EQ(event.getType(), ov::KEYBOARD_EVENT);
  }
}

TEST(InputManager, HeadlessStartsWithoutDisplayAndDeliversNothing) {
  ovtest::LogCapture log;
  ovtest::setConfig("headless:true,");
  ov::LogManager::getInstance().setLogLevel(1);
  ASSERT_EQ(ov::WorldManager::getInstance().startUp(), 0);
  EXPECT_EQ(InputManager::getInstance().startUp(), 0);
  EXPECT_TRUE(log.contains("InputManager::startUp(): not doing input since in headless mode."));
  Recorder *p_recorder = new Recorder;
  InputManager::getInstance().getInput();
  EXPECT_TRUE(p_recorder->events.empty());
  EXPECT_FALSE(log.contains("null window"));
  InputManager::getInstance().shutDown();
  ov::WorldManager::getInstance().shutDown();
}

TEST(InputManager, NeedsTheDisplayStartedFirst) {
  ovtest::LogCapture log;
  ovtest::setConfig("headless:false,");
  EXPECT_EQ(InputManager::getInstance().startUp(), -1);
  EXPECT_TRUE(
      log.contains("InputManager::startUp(): Error starting InputManager. DisplayManager must be "
                   "started first."));
  EXPECT_FALSE(InputManager::getInstance().isStarted());

  // Used anyway, before start-up and after shut-down: a message, no crash.
  InputManager::getInstance().getInput();
  InputManager::getInstance().shutDown();
  InputManager::getInstance().getInput();
  EXPECT_EQ(log.count("InputManager not started!"), 2);
}

}  // namespace
