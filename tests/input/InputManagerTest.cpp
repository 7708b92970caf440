// The input manager against a real window: key and mouse input is sent to the
// X server with xdotool, the way a user's keyboard and mouse reach it, and the
// engine events that come out of getInput are checked in order.

#include <gtest/gtest.h>

#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <orvane/core/LogManager.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventMouse.h>
#include <orvane/events/EventStep.h>
#include <orvane/events/EventText.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>
#include <orvane/input/InputManager.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "OwnScreen.h"
#include "TestSupport.h"
#include "graphics/ScreenshotWriter.h"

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
  // engine name and passes through (62 + 97); F11 is never sampled. Its
  // full-screen switch is turned off, so the window stays as it is.
  InputManager::getInstance().setSystemKeyEnabled(ov::SystemKey::F11, false);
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

// The window the display manager has now (full screen opens a new one),
// focused for the keys that follow.
std::string focusCurrentWindow() {
  std::string id = std::to_string(ov::DisplayManager::getInstance().getWindow()->getSystemHandle());
  for (int i = 0; i < 100 && run("xdotool windowfocus --sync " + id) != 0; i++) {
    InputManager::getInstance().getInput();
    pause(10);
  }
  return id;
}

// Iterates the input until the condition holds; false if it never does.
bool iterateUntil(const std::function<bool()> &condition) {
  for (int i = 0; i < 200; i++) {
    InputManager::getInstance().getInput();
    if (condition())
      return true;
    pause(10);
  }
  return false;
}

TEST_F(InputWindowTest, AltEnterAndF11SwitchFullScreenUnlessTheGameTurnedThemOff) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ASSERT_EQ(xdo("key alt+Return"), 0);
  ASSERT_TRUE(iterateUntil([&] { return display.isFullScreen(); }));
  std::string id = focusCurrentWindow();
  ovtest::WindowGeometry full = ovtest::windowGeometry(id);
  EXPECT_EQ(full.width, 1920);  // The whole screen of the test's display.
  EXPECT_EQ(full.height, 1080);

  ASSERT_EQ(xdo("key F11"), 0);
  ASSERT_TRUE(iterateUntil([&] { return !display.isFullScreen(); }));
  id = focusCurrentWindow();
  ovtest::WindowGeometry window = ovtest::windowGeometry(id);
  EXPECT_EQ(window.width, 1024);
  EXPECT_EQ(window.height, 768);

  // Turned off, the keys only reach the game, as any key does.
  InputManager::getInstance().setSystemKeyEnabled(ov::SystemKey::F11, false);
  InputManager::getInstance().setSystemKeyEnabled(ov::SystemKey::ALT_ENTER, false);
  p_recorder->events.clear();
  ASSERT_EQ(xdo("key F11 alt+Return"), 0);
  ASSERT_TRUE(iterateUntil([&] {
    return std::count(p_recorder->events.begin(), p_recorder->events.end(),
                      key(ov::KEY_PRESSED, Keyboard::RETURN)) > 0;
  }));
  EXPECT_EQ(std::count(p_recorder->events.begin(), p_recorder->events.end(),
                       key(ov::KEY_PRESSED, Keyboard::F11)),
            1);
  EXPECT_FALSE(display.isFullScreen());
  EXPECT_EQ(display.getWindow()->getSystemHandle(), std::stoul(id));
}

// Writes down the keyboard events with their modifiers and repeat flag, and the
// text typed, as one list in arrival order. It registers through Object, as a
// game object does, which also shows that text events are the input manager's.
class KeysAndText : public ov::Object {
 public:
  KeysAndText() {
    registerInterest(ov::KEYBOARD_EVENT);
    registerInterest(ov::TEXT_EVENT);
  }

  int eventHandler(const ov::Event *p_event) override {
    if (auto *p_text = dynamic_cast<const ov::EventText *>(p_event)) {
      events.push_back("text " + p_text->getText());
      return 1;
    }
    auto *p_key = dynamic_cast<const ov::EventKeyboard *>(p_event);
    if (!p_key || p_key->getKeyboardAction() == ov::KEY_DOWN)
      return 0;
    events.push_back(keyEvent(p_key->getKeyboardAction(), p_key->getKey(), p_key->getModifiers(),
                              p_key->isRepeat()));
    return 1;
  }

  static std::string keyEvent(ov::EventKeyboardAction action, int key_value, int modifiers,
                              bool repeat = false) {
    return key(action, key_value) + " mod " + std::to_string(modifiers) + (repeat ? " repeat" : "");
  }

  int count(const std::string &event) const {
    return (int)std::count(events.begin(), events.end(), event);
  }

  std::vector<std::string> events;
};

// Iterates the input until the object has at least n events (or two seconds
// pass), then twice more so that nothing late is missed.
void iterateUntilEvents(const KeysAndText &keys, std::size_t n) {
  for (int i = 0; i < 200 && keys.events.size() < n; i++) {
    InputManager::getInstance().getInput();
    pause(10);
  }
  for (int i = 0; i < 2; i++) {
    pause(30);
    InputManager::getInstance().getInput();
  }
}

// The text events among the object's events.
Events textsOf(const KeysAndText &keys) {
  Events texts;
  for (const std::string &event : keys.events)
    if (event.rfind("text ", 0) == 0)
      texts.push_back(event);
  return texts;
}

TEST_F(InputWindowTest, TypedCharactersArriveAsTextEvents) {
  auto *p_keys = new KeysAndText;
  // Shifted characters and an upper-case letter.
  ASSERT_EQ(xdo("type --delay 30 'a>?Q'"), 0);
  iterateUntilEvents(*p_keys, 4);
  EXPECT_EQ(textsOf(*p_keys), (Events{"text a", "text >", "text ?", "text Q"}))
      << testing::PrintToString(p_keys->events);
}

// The same window on a French keyboard, set before the window opens (a
// program reads the layout when it starts, as a user's would be).
class FrenchKeyboardTest : public InputWindowTest {
 protected:
  void SetUp() override {
    std::string query = ovtest::commandOutput("setxkbmap -query 2>/dev/null");
    std::size_t at = query.find("layout:");
    if (at != std::string::npos)
      old_layout = query.substr(at + 7, query.find('\n', at) - at - 7);
    old_layout.erase(0, old_layout.find_first_not_of(' '));
    ASSERT_EQ(run("setxkbmap fr"), 0) << "setxkbmap (x11-xkb-utils, which Xvfb needs) failed";
    InputWindowTest::SetUp();
  }
  void TearDown() override {
    InputWindowTest::TearDown();
    run("setxkbmap " + (old_layout.empty() ? std::string("us") : old_layout));
  }
  std::string old_layout;
};

TEST_F(FrenchKeyboardTest, TypedCharactersArriveAsTheLayoutMakesThem) {
  // Other keys than on a US keyboard ('>' is Shift with the key left of 'w',
  // '?' Shift with ',', 'é' has a key of its own), the same text.
  auto *p_keys = new KeysAndText;
  ASSERT_EQ(xdo("type --delay 30 'a>?Qé'"), 0);
  iterateUntilEvents(*p_keys, 5);
  EXPECT_EQ(textsOf(*p_keys), (Events{"text a", "text >", "text ?", "text Q", "text é"}))
      << testing::PrintToString(p_keys->events);
}

TEST_F(InputWindowTest, KeyEventsCarryTheModifiersHeldAndControlKeysTypeNoText) {
  auto *p_keys = new KeysAndText;
  ASSERT_EQ(xdo("key --delay 30 shift+a ctrl+b c alt+d Return"), 0);
  iterateUntilEvents(*p_keys, 16);
  const std::string pressed_a = KeysAndText::keyEvent(ov::KEY_PRESSED, Keyboard::A, ov::MOD_SHIFT);
  const std::string pressed_b =
      KeysAndText::keyEvent(ov::KEY_PRESSED, Keyboard::B, ov::MOD_CONTROL);
  const std::string pressed_c = KeysAndText::keyEvent(ov::KEY_PRESSED, Keyboard::C, ov::MOD_NONE);
  const std::string pressed_d = KeysAndText::keyEvent(ov::KEY_PRESSED, Keyboard::D, ov::MOD_ALT);
  const std::string released_c = KeysAndText::keyEvent(ov::KEY_RELEASED, Keyboard::C, ov::MOD_NONE);
  for (const std::string &event : {pressed_a, pressed_b, pressed_c, pressed_d, released_c})
    EXPECT_EQ(p_keys->count(event), 1) << event << " in " << testing::PrintToString(p_keys->events);
  // Shift+A types 'A' and C types 'c'; Ctrl+B and Return are control characters.
  // (Alt+D types 'd' or nothing, as the layout has it.)
  EXPECT_EQ(p_keys->count("text A"), 1);
  EXPECT_EQ(p_keys->count("text c"), 1);
  for (const std::string &event : p_keys->events)
    EXPECT_TRUE(event.rfind("text ", 0) != 0 || event == "text A" || event == "text c" ||
                event == "text d")
        << event;
  // The text follows its key's press.
  auto at = [&](const std::string &event) {
    return std::find(p_keys->events.begin(), p_keys->events.end(), event) - p_keys->events.begin();
  };
  EXPECT_EQ(at("text A"), at(pressed_a) + 1);
  EXPECT_EQ(at("text c"), at(pressed_c) + 1);
}

TEST_F(InputWindowTest, KeysBeyondTheFirstListArriveUnderTheirNames) {
  const struct {
    const char *x_key;
    Keyboard::Key expected;
  } cases[] = {
      {"Home", Keyboard::HOME},
      {"End", Keyboard::END},
      {"Prior", Keyboard::PAGEUP},
      {"Next", Keyboard::PAGEDOWN},
      {"Insert", Keyboard::INSERT},
      {"Delete", Keyboard::DELETE},
      {"KP_7", Keyboard::NUMPAD7},
      {"KP_3", Keyboard::NUMPAD3},
      {"KP_0", Keyboard::NUMPAD0},
      {"KP_Divide", Keyboard::DIVIDE},
      {"KP_Add", Keyboard::PLUS},
      {"Alt_L", Keyboard::LEFTALT},
      {"minus", Keyboard::HYPHEN},
      {"bracketleft", Keyboard::LEFTBRACKET},
      // The keypad's Enter is Enter to the window library: it has no key of its own.
      {"KP_Enter", Keyboard::RETURN},
      {"KP_Subtract", Keyboard::MINUS},
      {"KP_Multiply", Keyboard::MULTIPLY},
      {"Super_L", Keyboard::LEFTSYSTEM},
      {"Menu", Keyboard::MENU},
  };
  for (const auto &c : cases) {
    auto *p_keys = new KeysAndText;
    ASSERT_EQ(xdo(std::string("key ") + c.x_key), 0);
    iterateUntilEvents(*p_keys, 2);
    bool pressed = false;
    for (const std::string &event : p_keys->events)
      pressed = pressed || event.rfind(key(ov::KEY_PRESSED, c.expected) + " ", 0) == 0;
    EXPECT_TRUE(pressed) << c.x_key << " gave " << testing::PrintToString(p_keys->events);
    ov::WorldManager::getInstance().markForDelete(p_keys);
    ov::WorldManager::getInstance().update();
  }
  // Held, the keypad and the other named keys are not sampled: only the keys
  // of the first list give KEY_DOWN. (xdotool may press Num Lock first, which
  // arrives as an unnamed key.)
  keyDown("KP_7", sf::Keyboard::Numpad7);
  Events held = iteration();
  EXPECT_EQ(std::count(held.begin(), held.end(), key(ov::KEY_PRESSED, Keyboard::NUMPAD7)), 1);
  EXPECT_EQ(std::count(held.begin(), held.end(), key(ov::KEY_DOWN, Keyboard::NUMPAD7)), 0);
}

// Holds the key for 1.5 s while iterating the input; the object's events.
std::vector<std::string> holdKey(const std::function<void(const std::string &)> &xdo_command,
                                 const std::string &x_key, KeysAndText &keys) {
  xdo_command("keydown " + x_key);
  for (auto start = std::chrono::steady_clock::now();
       std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500);) {
    InputManager::getInstance().getInput();
    pause(20);
  }
  xdo_command("keyup " + x_key);
  for (int i = 0; i < 3; i++) {
    pause(30);
    InputManager::getInstance().getInput();
  }
  return keys.events;
}

TEST_F(InputWindowTest, AHeldKeyRepeatsOnlyWhenTheGameTurnsRepeatOn) {
  auto xdo_command = [this](const std::string &arguments) { xdo(arguments); };
  const std::string first = KeysAndText::keyEvent(ov::KEY_PRESSED, Keyboard::J, ov::MOD_NONE);
  const std::string repeat =
      KeysAndText::keyEvent(ov::KEY_PRESSED, Keyboard::J, ov::MOD_NONE, true);
  const std::string released = KeysAndText::keyEvent(ov::KEY_RELEASED, Keyboard::J, ov::MOD_NONE);

  EXPECT_FALSE(InputManager::getInstance().getKeyRepeat());  // Off by default.
  auto *p_off = new KeysAndText;
  holdKey(xdo_command, "j", *p_off);
  EXPECT_EQ(p_off->events, (Events{first, "text j", released}));

  InputManager::getInstance().setKeyRepeat(true);
  EXPECT_TRUE(InputManager::getInstance().getKeyRepeat());
  auto *p_on = new KeysAndText;
  holdKey(xdo_command, "j", *p_on);
  // One first press, then repeats, each typing again, then one release.
  ASSERT_GE(p_on->events.size(), 6u) << testing::PrintToString(p_on->events);
  EXPECT_EQ(p_on->events.front(), first);
  EXPECT_EQ(p_on->events.back(), released);
  int repeats = p_on->count(repeat);
  EXPECT_GE(repeats, 2);
  EXPECT_EQ(p_on->count("text j"), repeats + 1);
  EXPECT_EQ(p_on->count(first), 1);
  EXPECT_EQ((int)p_on->events.size(), 2 * repeats + 3);

  // Turned off again, the window stops repeating at once.
  InputManager::getInstance().setKeyRepeat(false);
  auto *p_off_again = new KeysAndText;
  holdKey(xdo_command, "j", *p_off_again);
  EXPECT_EQ(p_off_again->events, (Events{first, "text j", released}));
}

// The screenshots F12 has left in the working directory, by name.
std::set<std::string> screenshotFiles() {
  std::set<std::string> names;
  glob_t found;
  if (glob("screenshot-*.png", 0, nullptr, &found) == 0)
    names.insert(found.gl_pathv, found.gl_pathv + found.gl_pathc);
  globfree(&found);
  return names;
}

TEST_F(InputWindowTest, SystemKeysNeverActOnARepeat) {
  InputManager::getInstance().setKeyRepeat(true);
  // Screenshots go to the working directory: one of this test's own, which
  // no other test running at the same time writes to.
  char directory[] = "/tmp/orvane-repeat-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(directory), 0);
  auto *p_keys = new KeysAndText;
  auto xdo_command = [this](const std::string &arguments) { xdo(arguments); };
  holdKey(xdo_command, "F12", *p_keys);
  EXPECT_GE(p_keys->count(KeysAndText::keyEvent(ov::KEY_PRESSED, Keyboard::F12, 0, true)), 2)
      << testing::PrintToString(p_keys->events);
  // Held through many repeats, F12 saved one screenshot.
  ov::ScreenshotWriter::getInstance().finish();
  const std::set<std::string> saved = screenshotFiles();
  EXPECT_EQ(saved.size(), 1u) << testing::PrintToString(saved);
  for (const std::string &name : saved)
    std::remove(name.c_str());
  EXPECT_EQ(chdir(previous), 0);
  rmdir(directory);
}

TEST_F(InputWindowTest, WithRepeatOnF11SwitchesBackOnTheWindowMadeAnew) {
  // F11's release goes to the window that full screen replaced; the next F11
  // press must still count as a press, not as a repeat of the held key.
  InputManager::getInstance().setKeyRepeat(true);
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ASSERT_EQ(xdo("key F11"), 0);
  ASSERT_TRUE(iterateUntil([&] { return display.isFullScreen(); }));
  focusCurrentWindow();
  ASSERT_EQ(xdo("key F11"), 0);
  EXPECT_TRUE(iterateUntil([&] { return !display.isFullScreen(); }));
}

// Rows of RGB pixels from a binary PPM file, as capture_window writes it.
bool readPpm(const std::string &file_name, unsigned int &width, unsigned int &height,
             std::vector<unsigned char> &rgb) {
  FILE *p_file = std::fopen(file_name.c_str(), "rb");
  if (!p_file)
    return false;
  int max = 0;
  bool ok = std::fscanf(p_file, "P6 %u %u %d", &width, &height, &max) == 3 && max == 255 &&
            std::fgetc(p_file) != EOF;
  rgb.resize((size_t)width * height * 3);
  ok = ok && std::fread(rgb.data(), 1, rgb.size(), p_file) == rgb.size();
  std::fclose(p_file);
  return ok;
}

TEST_F(InputWindowTest, F12SavesAPngOfExactlyWhatTheWindowShows) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  display.drawString(ov::Vector(10, 5), "Screenshot", ov::JUSTIFY_LEFT, ov::GREEN);
  display.drawChar(ov::Vector(79, 23), '#', ov::RED);
  display.swapBuffers();  // Shown; the next frame stays empty until the shot.

  ASSERT_EQ(xdo("key F12"), 0);
  const std::string saved = "DisplayManager::saveScreenshot(): Saved screenshot '";
  ASSERT_TRUE(iterateUntil([&] { return log.contains(saved); }));
  std::string file_name;
  for (const std::string &line : log.lines())
    if (line.rfind(saved, 0) == 0)
      file_name = line.substr(saved.size(), line.size() - saved.size() - 2);
  EXPECT_EQ(file_name.rfind("screenshot-", 0), 0u) << file_name;
  EXPECT_EQ(file_name.find('/'), std::string::npos);  // In the working directory.
  sf::Image shot;
  ASSERT_TRUE(shot.loadFromFile(file_name)) << file_name;
  std::remove(file_name.c_str());

  std::string ppm = ovtest::writeTempFile("", ".ppm");
  ASSERT_EQ(run(std::string(ORVANE_BIN_DIR) + "/capture_window " + window_id + " " + ppm), 0);
  unsigned int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(readPpm(ppm, width, height, rgb));
  std::remove(ppm.c_str());
  ASSERT_EQ(shot.getSize(), sf::Vector2u(width, height));
  int differing = 0, green = 0, red = 0;
  for (unsigned int y = 0; y < height; y++)
    for (unsigned int x = 0; x < width; x++) {
      const unsigned char *p = &rgb[((size_t)y * width + x) * 3];
      sf::Color c = shot.getPixel(x, y);
      differing += c != sf::Color(p[0], p[1], p[2]);
      green += c.g > 128 && c.r < 64;
      red += c.r > 128 && c.g < 64;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(green, 0);  // The frame drawn, not a blank one.
  EXPECT_GT(red, 0);
}

TEST_F(InputWindowTest, AResizedWindowLetterboxesTheGridAndAClickFindsTheCellUnderIt) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ASSERT_EQ(xdo("windowsize " + window_id + " 1024 400"), 0);
  ASSERT_TRUE(iterateUntil([&] { return p_window->getView().getViewport().width < 1; }));
  EXPECT_EQ(p_window->getSize(), sf::Vector2u(1024, 400));
  // 1024 x 768 grid pixels at 400 / 768: 533 wide, bars of 245 either side.
  const float scale = 400.0f / 768, left = (1024 - 1024 * scale) / 2;

  ovtest::newRedCellFrame();
  display.drawChar(ov::Vector(0, 0), ' ', ov::WHITE);
  display.drawChar(ov::Vector(79, 23), ' ', ov::WHITE);
  sf::Image frame = ovtest::grabWindow();
  float red_left = 1e9f, red_right = -1, red_bottom = -1;
  for (unsigned int y = 0; y < frame.getSize().y; y++)
    for (unsigned int x = 0; x < frame.getSize().x; x++)
      if (frame.getPixel(x, y) == sf::Color::Red) {
        red_left = std::fmin(red_left, (float)x);
        red_right = std::fmax(red_right, (float)x);
        red_bottom = std::fmax(red_bottom, (float)y);
      }
  // Cell (0, 0) starts at the bar's edge and (79, 23) ends at the other (the
  // viewport lands on whole pixels, hence the slack).
  EXPECT_NEAR(red_left, left, 3);
  EXPECT_NEAR(red_right, 1024 - left, 3);
  EXPECT_NEAR(red_bottom, 399, 3);
  EXPECT_EQ(frame.getPixel(100, 200), sf::Color::Blue);  // The bars.
  EXPECT_EQ(frame.getPixel(1000, 200), sf::Color::Blue);

  // The middle of cell (40, 12) on screen. Read as a plain window pixel it
  // would be cell (40, 6).
  int px = (int)std::lround(left + 40.5f * 12.8f * scale);
  int py = (int)std::lround(12.5f * 32 * scale);
  ASSERT_EQ(xdo("mousemove --window " + window_id + " " + std::to_string(px) + " " +
                std::to_string(py) + " click 1"),
            0);
  std::vector<std::string> events = iterationWithEvents();
  bool clicked = false;
  for (const std::string &event : events) {
    float x = -1, y = -1;
    if (std::sscanf(event.c_str(), "mouse clicked 0 (%f,%f)", &x, &y) == 2) {
      clicked = true;
      EXPECT_EQ((int)std::floor(x), 40) << event;
      EXPECT_EQ((int)std::floor(y), 12) << event;
    }
  }
  EXPECT_TRUE(clicked) << ::testing::PrintToString(events);
}

// Writes down the held keys each iteration reports, with the modifiers sent
// along, and the held mouse buttons with the pointer's place.
class HeldKeys : public ov::Object {
 public:
  HeldKeys() {
    registerInterest(ov::KEYBOARD_EVENT);
    registerInterest(ov::MOUSE_EVENT);
  }
  int eventHandler(const ov::Event *p_event) override {
    if (auto *p_mouse = dynamic_cast<const ov::EventMouse *>(p_event)) {
      ov::Vector at = p_mouse->getMousePosition();
      if (p_mouse->getMouseAction() == ov::PRESSED)
        events.push_back(mouse(ov::PRESSED, p_mouse->getMouseButton(), at.getX(), at.getY()));
      return 1;
    }
    auto *p_key = dynamic_cast<const ov::EventKeyboard *>(p_event);
    if (!p_key || p_key->getKeyboardAction() != ov::KEY_DOWN)
      return 0;
    events.push_back(down(p_key->getKey(), p_key->getModifiers()));
    return 1;
  }
  static std::string down(int key_value, int modifiers) {
    return "down " + std::to_string(key_value) + " mod " + std::to_string(modifiers);
  }
  std::vector<std::string> events;
};

// A key held for the snapshot comparisons: its X name, its window-library code,
// the engine key it is sampled as (-1 for modifiers that are not sampled) and
// the modifier it adds.
struct HeldKey {
  const char *x_key;
  sf::Keyboard::Key code;
  int engine_key;
  int modifier;
};

class KeyboardSnapshotTest : public InputWindowTest {
 protected:
  void TearDown() override {
    InputManager::getInstance().setKeyboardSnapshot(true);
    InputWindowTest::TearDown();
  }

  // One iteration's held keys, read from the snapshot or key by key.
  Events downs(HeldKeys &keys, bool snapshot) {
    InputManager::getInstance().setKeyboardSnapshot(snapshot);
    keys.events.clear();
    pause(30);
    InputManager::getInstance().getInput();
    return keys.events;
  }

  // Holds the keys together and checks that both ways report them alike, and
  // as expected; then lets them go and checks that both report nothing.
  void compareHolding(const std::vector<HeldKey> &combination) {
    auto *p_keys = new HeldKeys;
    std::string names;
    int modifiers = 0;
    for (const HeldKey &held_key : combination) {
      keyDown(held_key.x_key, held_key.code);
      names += std::string(held_key.x_key) + " ";
      modifiers |= held_key.modifier;
    }
    Events expected;
    for (const HeldKey &held_key : combination)
      if (held_key.engine_key >= 0)
        expected.push_back(HeldKeys::down(held_key.engine_key, modifiers));
    std::sort(expected.begin(), expected.end());

    Events by_snapshot = downs(*p_keys, true);
    Events key_by_key = downs(*p_keys, false);
    EXPECT_EQ(by_snapshot, key_by_key) << "holding " << names;
    std::sort(by_snapshot.begin(), by_snapshot.end());
    EXPECT_EQ(by_snapshot, expected) << "holding " << names;

    for (const HeldKey &held_key : combination)
      keyUp(held_key.x_key, held_key.code);
    EXPECT_EQ(downs(*p_keys, true), Events{}) << "after " << names;
    EXPECT_EQ(downs(*p_keys, false), Events{}) << "after " << names;
    ov::WorldManager::getInstance().markForDelete(p_keys);
    ov::WorldManager::getInstance().update();
  }
};

TEST_F(KeyboardSnapshotTest, OneSnapshotReportsTheHeldKeysAndModifiersAsAskingKeyByKey) {
  using K = sf::Keyboard;
  const int shift = ov::MOD_SHIFT, control = ov::MOD_CONTROL, alt = ov::MOD_ALT,
            system = ov::MOD_SYSTEM;
  const std::vector<std::vector<HeldKey>> combinations = {
      {{"a", K::A, Keyboard::A, 0}},
      {{"Shift_L", K::LShift, Keyboard::LEFTSHIFT, shift},
       {"z", K::Z, Keyboard::Z, 0},
       {"Up", K::Up, Keyboard::UPARROW, 0},
       {"Return", K::Enter, Keyboard::RETURN, 0}},
      // (On the test's X server a right-hand Control or Shift held through
      // xdotool reads as the left-hand one held too, both ways: they are held
      // together here.)
      {{"Control_L", K::LControl, Keyboard::LEFTCONTROL, control},
       {"Control_R", K::RControl, Keyboard::RIGHTCONTROL, control},
       {"Left", K::Left, Keyboard::LEFTARROW, 0},
       {"space", K::Space, Keyboard::SPACE, 0},
       {"m", K::M, Keyboard::M, 0}},
      {{"Alt_L", K::LAlt, -1, alt},
       {"Tab", K::Tab, Keyboard::TAB, 0},
       {"9", K::Num9, Keyboard::NUM9, 0}},
      {{"Super_L", K::LSystem, -1, system},
       {"Shift_L", K::LShift, Keyboard::LEFTSHIFT, shift},
       {"Shift_R", K::RShift, Keyboard::RIGHTSHIFT, shift},
       {"Escape", K::Escape, Keyboard::ESCAPE, 0},
       {"F5", K::F5, Keyboard::F5, 0},
       {"semicolon", K::Semicolon, Keyboard::SEMICOLON, 0}},
      {{"grave", K::Tilde, Keyboard::TILDE, 0},
       {"apostrophe", K::Quote, Keyboard::QUOTE, 0},
       {"comma", K::Comma, Keyboard::COMMA, 0},
       {"period", K::Period, Keyboard::PERIOD, 0},
       {"slash", K::Slash, Keyboard::SLASH, 0},
       {"backslash", K::Backslash, Keyboard::BACKSLASH, 0},
       {"equal", K::Equal, Keyboard::EQUAL, 0},
       {"BackSpace", K::Backspace, Keyboard::BACKSPACE, 0},
       {"Pause", K::Pause, Keyboard::PAUSE, 0}},
      {{"KP_Add", K::Add, Keyboard::PLUS, 0},
       {"KP_Subtract", K::Subtract, Keyboard::MINUS, 0},
       {"KP_Multiply", K::Multiply, Keyboard::MULTIPLY, 0}},
      {{"Control_L", K::LControl, Keyboard::LEFTCONTROL, control},
       {"Shift_L", K::LShift, Keyboard::LEFTSHIFT, shift},
       {"Alt_R", K::RAlt, -1, alt},
       {"Super_R", K::RSystem, -1, system},
       {"Down", K::Down, Keyboard::DOWNARROW, 0},
       {"Right", K::Right, Keyboard::RIGHTARROW, 0},
       {"F1", K::F1, Keyboard::F1, 0},
       {"F10", K::F10, Keyboard::F10, 0},
       {"0", K::Num0, Keyboard::NUM0, 0},
       {"q", K::Q, Keyboard::Q, 0}},
  };
  for (const std::vector<HeldKey> &combination : combinations)
    compareHolding(combination);
}

TEST_F(KeyboardSnapshotTest, OneRequestReportsTheHeldButtonsAndPlaceAsTheWindowLibrary) {
  auto *p_keys = new HeldKeys;
  const struct {
    int x, y;
    std::vector<int> buttons;  // xdotool's: 1 left, 2 middle, 3 right.
  } cases[] = {
      {640, 320, {1}},    {5, 700, {3}},  {1000, 10, {2}},
      {333, 444, {1, 3}}, {0, 0, {3, 2}}, {1023, 767, {1, 2, 3}},
  };
  const sf::Mouse::Button sf_buttons[] = {sf::Mouse::Left, sf::Mouse::Middle, sf::Mouse::Right};
  const Mouse::Button engine_buttons[] = {Mouse::LEFT, Mouse::MIDDLE, Mouse::RIGHT};
  for (const auto &c : cases) {
    std::string place = std::to_string(c.x) + " " + std::to_string(c.y);
    ASSERT_EQ(xdo("mousemove --window " + window_id + " " + place), 0);
    ASSERT_TRUE(
        waitFor([&] { return sf::Mouse::getPosition(*p_window) == sf::Vector2i(c.x, c.y); }));
    for (int button : c.buttons)
      buttonDown(button, sf_buttons[button - 1]);
    // Left, right, middle: the order they are delivered in.
    Events expected;
    ov::Vector cell = ov::pixelsToSpaces(ov::Vector((float)c.x, (float)c.y));
    for (int button : {1, 3, 2})
      if (std::count(c.buttons.begin(), c.buttons.end(), button))
        expected.push_back(
            mouse(ov::PRESSED, engine_buttons[button - 1], cell.getX(), cell.getY()));
    Events by_snapshot = downs(*p_keys, true);
    EXPECT_EQ(by_snapshot, downs(*p_keys, false)) << "at " << place;
    EXPECT_EQ(by_snapshot, expected) << "at " << place;
    for (int button : c.buttons)
      buttonUp(button, sf_buttons[button - 1]);
    EXPECT_EQ(downs(*p_keys, true), Events{});
    EXPECT_EQ(downs(*p_keys, false), Events{});
  }
}

TEST_F(KeyboardSnapshotTest, AChangeOfLayoutWhileRunningIsFollowed) {
  // The window opened on a US keyboard; on a French one the key that types 'a'
  // is another (the US 'q'), and the snapshot finds it there.
  std::string query = ovtest::commandOutput("setxkbmap -query 2>/dev/null");
  std::size_t at = query.find("layout:");
  std::string old_layout =
      at == std::string::npos ? "us" : query.substr(at + 7, query.find('\n', at) - at - 7);
  old_layout.erase(0, old_layout.find_first_not_of(' '));
  ASSERT_EQ(run("setxkbmap fr"), 0);
  auto *p_settle = new HeldKeys;
  for (int i = 0; i < 3; i++)  // The server's notes of the change reach us.
    EXPECT_EQ(downs(*p_settle, true), Events{});
  ov::WorldManager::getInstance().markForDelete(p_settle);
  compareHolding({{"a", sf::Keyboard::A, Keyboard::A, 0}, {"m", sf::Keyboard::M, Keyboard::M, 0}});
  run("setxkbmap " + old_layout);
}

}  // namespace
