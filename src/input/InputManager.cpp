#include <orvane/input/InputManager.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/events/EventMouse.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>
#include "core/loop_state.h"
#include "graphics/x11.h"

namespace ov {

namespace {

// Window-library codes the engine does not name are passed on shifted by this
// much, which puts them above every engine key.
const int UNNAMED_KEY_OFFSET = 97;

Keyboard::Key toEngineKey(sf::Keyboard::Key code) {
  if (code >= sf::Keyboard::A && code <= sf::Keyboard::Z)
    return (Keyboard::Key)(Keyboard::A + (code - sf::Keyboard::A));
  if (code >= sf::Keyboard::Num1 && code <= sf::Keyboard::Num9)
    return (Keyboard::Key)(Keyboard::NUM1 + (code - sf::Keyboard::Num1));
  if (code >= sf::Keyboard::F1 && code <= sf::Keyboard::F12)
    return (Keyboard::Key)(Keyboard::F1 + (code - sf::Keyboard::F1));
  switch (code) {
    case sf::Keyboard::Num0: return Keyboard::NUM0;
    case sf::Keyboard::Escape: return Keyboard::ESCAPE;
    case sf::Keyboard::LControl: return Keyboard::LEFTCONTROL;
    case sf::Keyboard::LShift: return Keyboard::LEFTSHIFT;
    case sf::Keyboard::RControl: return Keyboard::RIGHTCONTROL;
    case sf::Keyboard::RShift: return Keyboard::RIGHTSHIFT;
    case sf::Keyboard::Semicolon: return Keyboard::SEMICOLON;
    case sf::Keyboard::Comma: return Keyboard::COMMA;
    case sf::Keyboard::Period: return Keyboard::PERIOD;
    case sf::Keyboard::Quote: return Keyboard::QUOTE;
    case sf::Keyboard::Slash: return Keyboard::SLASH;
    case sf::Keyboard::Backslash: return Keyboard::BACKSLASH;
    case sf::Keyboard::Tilde: return Keyboard::TILDE;
    case sf::Keyboard::Equal: return Keyboard::EQUAL;
    case sf::Keyboard::Space: return Keyboard::SPACE;
    case sf::Keyboard::Enter: return Keyboard::RETURN;
    case sf::Keyboard::Backspace: return Keyboard::BACKSPACE;
    case sf::Keyboard::Tab: return Keyboard::TAB;
    case sf::Keyboard::Add: return Keyboard::PLUS;
    case sf::Keyboard::Subtract: return Keyboard::MINUS;
    case sf::Keyboard::Multiply: return Keyboard::MULTIPLY;
    case sf::Keyboard::Left: return Keyboard::LEFTARROW;
    case sf::Keyboard::Right: return Keyboard::RIGHTARROW;
    case sf::Keyboard::Up: return Keyboard::UPARROW;
    case sf::Keyboard::Down: return Keyboard::DOWNARROW;
    case sf::Keyboard::Pause: return Keyboard::PAUSE;
    default: return (Keyboard::Key)(code + UNNAMED_KEY_OFFSET);
  }
}

// The keys whose held state is sampled every iteration, in delivery order.
// F11 and F12 are left out on purpose: they arrive only as press and release.
const sf::Keyboard::Key SAMPLED_KEYS[] = {
    sf::Keyboard::Up,       sf::Keyboard::Down,      sf::Keyboard::Left,
    sf::Keyboard::Right,    sf::Keyboard::Space,     sf::Keyboard::Enter,
    sf::Keyboard::Tab,      sf::Keyboard::Escape,    sf::Keyboard::Pause,
    sf::Keyboard::Subtract, sf::Keyboard::Add,       sf::Keyboard::Tilde,
    sf::Keyboard::Period,   sf::Keyboard::Comma,     sf::Keyboard::Slash,
    sf::Keyboard::Equal,    sf::Keyboard::Backslash, sf::Keyboard::Multiply,
    sf::Keyboard::Quote,    sf::Keyboard::Semicolon, sf::Keyboard::LControl,
    sf::Keyboard::RControl, sf::Keyboard::LShift,    sf::Keyboard::RShift,
    sf::Keyboard::F1,       sf::Keyboard::F2,        sf::Keyboard::F3,
    sf::Keyboard::F4,       sf::Keyboard::F5,        sf::Keyboard::F6,
    sf::Keyboard::F7,       sf::Keyboard::F8,        sf::Keyboard::F9,
    sf::Keyboard::F10,      sf::Keyboard::A,         sf::Keyboard::B,
    sf::Keyboard::C,        sf::Keyboard::D,         sf::Keyboard::E,
    sf::Keyboard::F,        sf::Keyboard::G,         sf::Keyboard::H,
    sf::Keyboard::I,        sf::Keyboard::J,         sf::Keyboard::K,
    sf::Keyboard::L,        sf::Keyboard::M,         sf::Keyboard::N,
    sf::Keyboard::O,        sf::Keyboard::P,         sf::Keyboard::Q,
    sf::Keyboard::R,        sf::Keyboard::S,         sf::Keyboard::T,
    sf::Keyboard::U,        sf::Keyboard::V,         sf::Keyboard::W,
    sf::Keyboard::X,        sf::Keyboard::Y,         sf::Keyboard::Z,
    sf::Keyboard::Num1,     sf::Keyboard::Num2,      sf::Keyboard::Num3,
    sf::Keyboard::Num4,     sf::Keyboard::Num5,      sf::Keyboard::Num6,
    sf::Keyboard::Num7,     sf::Keyboard::Num8,      sf::Keyboard::Num9,
    sf::Keyboard::Num0,     sf::Keyboard::Backspace,
};

// The button a click event names; buttons the engine has no name for stay undefined.
Mouse::Button toEngineButton(sf::Mouse::Button button) {
  switch (button) {
    case sf::Mouse::Left: return Mouse::LEFT;
    case sf::Mouse::Right: return Mouse::RIGHT;
    case sf::Mouse::Middle: return Mouse::MIDDLE;
    default: return Mouse::UNDEFINED_MOUSE_BUTTON;
  }
}

// The view cell under a window pixel. The pixel goes through the window's
// view first: once the grid is letterboxed, window pixels and grid pixels differ.
Vector cellsAt(int pixel_x, int pixel_y) {
  sf::Vector2f grid((float)pixel_x, (float)pixel_y);
  if (sf::RenderWindow *p_window = DisplayManager::getInstance().getEventWindow())
    grid = p_window->mapPixelToCoords(sf::Vector2i(pixel_x, pixel_y));
  return pixelsToSpaces(Vector(grid.x, grid.y));
}

// The keyboard as one snapshot a frame, over the input manager's own
// connection to the X server: open while the manager runs with a window.
x11::Keymap &keymap() {
  static x11::Keymap the_keymap;
  return the_keymap;
}

// Whether a key is held now: from this frame's snapshot when there is one,
// else (or for a key the snapshot does not know) from the window library.
bool isHeld(sf::Keyboard::Key code, bool snapshot) {
  if (snapshot) {
    int down = keymap().isDown(code);
    if (down >= 0)
      return down == 1;
  }
  return sf::Keyboard::isKeyPressed(code);
}

// The modifiers held now, for events made from the live state.
int liveModifiers(bool snapshot) {
  int modifiers = MOD_NONE;
  if (isHeld(sf::Keyboard::LShift, snapshot) || isHeld(sf::Keyboard::RShift, snapshot))
    modifiers |= MOD_SHIFT;
  if (isHeld(sf::Keyboard::LControl, snapshot) || isHeld(sf::Keyboard::RControl, snapshot))
    modifiers |= MOD_CONTROL;
  if (isHeld(sf::Keyboard::LAlt, snapshot) || isHeld(sf::Keyboard::RAlt, snapshot))
    modifiers |= MOD_ALT;
  if (isHeld(sf::Keyboard::LSystem, snapshot) || isHeld(sf::Keyboard::RSystem, snapshot))
    modifiers |= MOD_SYSTEM;
  return modifiers;
}

// Text a game can show or store: control characters (C0, DEL, C1) are keys, not
// text, and surrogates or values past U+10FFFF are no characters at all.
bool isTypedCharacter(char32_t code) {
  if (code < 0x20 || (code >= 0x7f && code < 0xa0))
    return false;
  return code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff);
}

bool isTrackedKey(sf::Keyboard::Key code) { return code >= 0 && code < sf::Keyboard::KeyCount; }

}  // namespace

InputManager::InputManager()
    : system_key_enabled{true, true, true},
      live_input(true),
      key_repeat(false),
      keyboard_snapshot(true),
      held{},
      held_window() {
  setType("InputManager");
}

InputManager::~InputManager() {}

InputManager &InputManager::getInstance() {
  static InputManager input_manager;
  return input_manager;
}

int InputManager::startUp() {
  LogManager &log = LogManager::getInstance();
  if (Config::getInstance().getHeadless()) {
    log.writeLog(1, "InputManager::startUp(): not doing input since in headless mode.");
    Manager::startUp();
    log.writeLog(5, "InputManager::startUp(): successfully started.");
    return 0;
  }
  if (isStarted()) {
    log.writeLog("InputManager::startUp(): Already started.");
    return 0;
  }
  DisplayManager &display = DisplayManager::getInstance();
  if (!display.isStarted()) {
    log.writeLog(
        "InputManager::startUp(): Error starting InputManager. DisplayManager must be started "
        "first.");
    return -1;
  }
  // Without this a held key would also arrive as a stream of repeated presses.
  std::fill(std::begin(held), std::end(held), false);
  display.setKeyRepeat(key_repeat);  // A window made anew (full screen and back) keeps it.
  if (sf::RenderWindow *p_window = display.getEventWindow()) {
    p_window->setKeyRepeatEnabled(key_repeat);
    if (key_repeat)
      log.writeLog(2, "InputManager::startUp(): Keyboard repeat enabled by the game.");
    else
      log.writeLog(2, "InputManager::startUp(): Keyboard repeated disabled.");
  } else {
    log.writeLog(
        "InputManager::startUp(): Warning - DisplayManager unexpectedly returned null window! "
        "Cannot disable keyboard repeat.");
  }
  // The display connected to $DISPLAY; the snapshot's connection follows it.
  if (!keymap().open(std::getenv("DISPLAY")))
    log.writeLog(2, "InputManager::startUp(): no keyboard snapshot, keys are asked one by one.");
  Manager::startUp();
  log.writeLog(5, "InputManager::startUp(): successfully started.");
  return 0;
}

void InputManager::shutDown() {
  keymap().close();
  LogManager &log = LogManager::getInstance();
  DisplayManager::getInstance().setKeyRepeat(true);
  if (sf::RenderWindow *p_window = DisplayManager::getInstance().getEventWindow()) {
    p_window->setKeyRepeatEnabled(true);
    log.writeLog(2, "InputManager::shutDown(): Keyboard repeat enabled.");
  }
  Manager::shutDown();
  log.writeLog(5, "InputManager::shutDown(): successfully stopped.");
}

bool InputManager::isValid(std::string event_type) const {
  return event_type == KEYBOARD_EVENT || event_type == TEXT_EVENT || event_type == MOUSE_EVENT ||
         event_type == JOYSTICK_EVENT;
}

void InputManager::setKeyRepeat(bool new_key_repeat) {
  key_repeat = new_key_repeat;
  if (!isStarted())
    return;  // startUp() applies it.
  DisplayManager::getInstance().setKeyRepeat(key_repeat);
  if (sf::RenderWindow *p_window = DisplayManager::getInstance().getEventWindow())
    p_window->setKeyRepeatEnabled(key_repeat);
}

bool InputManager::getKeyRepeat() const { return key_repeat; }

EventKeyboard InputManager::toEventKeyboard(const sf::Event::KeyEvent &key_event) const {
  EventKeyboard keyboard;
  keyboard.setKey(toEngineKey(key_event.code));
  keyboard.setModifiers((key_event.shift ? MOD_SHIFT : 0) | (key_event.control ? MOD_CONTROL : 0) |
                        (key_event.alt ? MOD_ALT : 0) | (key_event.system ? MOD_SYSTEM : 0));
  LogManager::getInstance().writeLog(15,
                                     "InputManager::toEventKeyboard(): Keyboard event '%c' (%d)",
                                     (int)keyboard.getKey(), (int)key_event.code);
  return keyboard;
}

int InputManager::deliver(const Event *p_event) const {
  if (input_hook)
    input_hook(p_event);
  return onEvent(p_event);
}

void InputManager::setInputHook(InputHook hook) { input_hook = hook; }

void InputManager::setKeyboardSnapshot(bool new_keyboard_snapshot) {
  keyboard_snapshot = new_keyboard_snapshot;
}
bool InputManager::getKeyboardSnapshot() const { return keyboard_snapshot; }

void InputManager::setLiveInput(bool new_live_input) { live_input = new_live_input; }
bool InputManager::getLiveInput() const { return live_input; }

void InputManager::getInput() {
  if (!live_input) {
    // The input comes from elsewhere; the window is read only for closing
    // and resizing.
    sf::Event event;
    while (sf::RenderWindow *p_window = DisplayManager::getInstance().getEventWindow()) {
      if (!p_window->pollEvent(event))
        break;
      bool window_only = event.type == sf::Event::Closed || event.type == sf::Event::Resized;
      if (window_only && !handleWindowEvent(event))
        break;
    }
    return;
  }
  if (Config::getInstance().getHeadless())
    return;
  LogManager &log = LogManager::getInstance();
  if (!isStarted()) {
    log.writeLog("%s not started!", getType().c_str());
    return;
  }
  DisplayManager &display = DisplayManager::getInstance();
  if (!display.getEventWindow()) {
    log.writeLog("InputManager::getInput(): DisplayManager unexpectedly returned null window!");
    return;
  }
  // A window made anew (full screen and back) never sees the releases of the
  // keys held when the old one went: forget them.
  if (display.getEventWindow()->getSystemHandle() != held_window) {
    std::fill(std::begin(held), std::end(held), false);
    held_window = display.getEventWindow()->getSystemHandle();
  }
  // The window is asked for afresh each time: an event handler may have shut
  // the display down.
  sf::Event event;
  while (display.getEventWindow() && display.getEventWindow()->pollEvent(event))
    if (!handleWindowEvent(event))
      return;  // The window is closing: nothing more this iteration.
  sampleMouse();
  sampleKeyboard();
}

bool InputManager::handleWindowEvent(const sf::Event &event) {
  switch (event.type) {
    case sf::Event::Closed: return handleClosed();
    case sf::Event::KeyPressed: handleKey(event.key, KEY_PRESSED); return true;
    case sf::Event::KeyReleased: handleKey(event.key, KEY_RELEASED); return true;
    case sf::Event::TextEntered: handleText(event.text); return true;
    case sf::Event::LostFocus:
      // The releases of keys held now go to another window: forget them, so
      // that their next presses are not taken for repeats.
      std::fill(std::begin(held), std::end(held), false);
      return true;
    case sf::Event::MouseMoved: handleMouseMoved(event.mouseMove); return true;
    case sf::Event::MouseButtonPressed: handleMouseButton(event.mouseButton); return true;
    case sf::Event::Resized: handleResized(event.size); return true;
    case sf::Event::JoystickButtonPressed:
      handleJoystickButton(event.joystickButton, JOYSTICK_BUTTON_PRESSED);
      return true;
    case sf::Event::JoystickButtonReleased:
      handleJoystickButton(event.joystickButton, JOYSTICK_BUTTON_RELEASED);
      return true;
    case sf::Event::JoystickMoved: handleJoystickMoved(event.joystickMove); return true;
    case sf::Event::JoystickConnected:
      handleJoystickConnection(event.joystickConnect, JOYSTICK_CONNECTED);
      return true;
    case sf::Event::JoystickDisconnected:
      handleJoystickConnection(event.joystickConnect, JOYSTICK_DISCONNECTED);
      return true;
    default: return true;
  }
}

bool InputManager::handleClosed() {
  LogManager::getInstance().writeLog(
      1, "InputManager::getInput(): Window close event. Setting game over.");
  loop_state::setGameOver(true);
  return false;
}

void InputManager::handleKey(const sf::Event::KeyEvent &key_event, EventKeyboardAction action) {
  EventKeyboard keyboard = toEventKeyboard(key_event);
  keyboard.setKeyboardAction(action);
  // With repeat off the window drops the system's repeats itself, so every
  // press is a first one; with it on, repeats come as presses of a key that
  // was never released.
  bool repeat = false;
  if (isTrackedKey(key_event.code)) {
    repeat = key_repeat && action == KEY_PRESSED && held[key_event.code];
    held[key_event.code] = action == KEY_PRESSED;
  }
  keyboard.setRepeat(repeat);
  deliver(&keyboard);
  if (action == KEY_PRESSED && !repeat)
    handleSystemKey(key_event);
}

void InputManager::handleText(const sf::Event::TextEvent &text_event) {
  char32_t code = (char32_t)text_event.unicode;
  if (!isTypedCharacter(code))
    return;
  EventText text(code);
  deliver(&text);
}

void InputManager::handleSystemKey(const sf::Event::KeyEvent &key_event) {
  DisplayManager &display = DisplayManager::getInstance();
  bool alt_enter = key_event.code == sf::Keyboard::Enter && key_event.alt;
  if ((alt_enter && isSystemKeyEnabled(SystemKey::ALT_ENTER)) ||
      (key_event.code == sf::Keyboard::F11 && isSystemKeyEnabled(SystemKey::F11)))
    display.toggleFullScreen();
  else if (key_event.code == sf::Keyboard::F12 && isSystemKeyEnabled(SystemKey::F12))
    display.saveScreenshot();
}

void InputManager::handleMouseMoved(const sf::Event::MouseMoveEvent &move_event) {
  EventMouse mouse;
  mouse.setMouseAction(MOVED);
  mouse.setMouseButton(Mouse::UNDEFINED_MOUSE_BUTTON);
  mouse.setMousePosition(cellsAt(move_event.x, move_event.y));
  deliver(&mouse);
}

void InputManager::handleMouseButton(const sf::Event::MouseButtonEvent &button_event) {
  EventMouse mouse;
  mouse.setMouseAction(CLICKED);
  // Start from the button that was clicked: a quick click is often over
  // before we poll, and must not lose its button.
  mouse.setMouseButton(toEngineButton(button_event.button));
  if (sf::Mouse::isButtonPressed(sf::Mouse::Left))
    mouse.setMouseButton(Mouse::LEFT);
  if (sf::Mouse::isButtonPressed(sf::Mouse::Middle))
    mouse.setMouseButton(Mouse::MIDDLE);
  mouse.setMousePosition(cellsAt(button_event.x, button_event.y));
  deliver(&mouse);
}

void InputManager::handleResized(const sf::Event::SizeEvent &size_event) {
  DisplayManager::getInstance().letterbox((int)size_event.width, (int)size_event.height);
}

void InputManager::handleJoystickButton(const sf::Event::JoystickButtonEvent &button_event,
                                        EventJoystickAction action) {
  EventJoystick joystick;
  joystick.setJoystickId((int)button_event.joystickId);
  joystick.setJoystickAction(action);
  joystick.setButton((int)button_event.button);
  deliver(&joystick);
}

void InputManager::handleJoystickMoved(const sf::Event::JoystickMoveEvent &move_event) {
  EventJoystick joystick;
  joystick.setJoystickId((int)move_event.joystickId);
  joystick.setJoystickAction(JOYSTICK_AXIS_MOVED);
  joystick.setAxis((Joystick::Axis)move_event.axis);  // Same numbering.
  joystick.setPosition(move_event.position);
  deliver(&joystick);
}

void InputManager::handleJoystickConnection(const sf::Event::JoystickConnectEvent &connect_event,
                                            EventJoystickAction action) {
  LogManager::getInstance().writeLog(1, "InputManager::getInput(): Joystick %u %s.",
                                     connect_event.joystickId,
                                     action == JOYSTICK_CONNECTED ? "connected" : "disconnected");
  EventJoystick joystick;
  joystick.setJoystickId((int)connect_event.joystickId);
  joystick.setJoystickAction(action);
  deliver(&joystick);
}

void InputManager::setSystemKeyEnabled(SystemKey key, bool enabled) {
  system_key_enabled[(int)key] = enabled;
}

bool InputManager::isSystemKeyEnabled(SystemKey key) const { return system_key_enabled[(int)key]; }

void InputManager::sampleMouse() const {
  sf::RenderWindow *p_window = DisplayManager::getInstance().getEventWindow();
  if (!p_window)
    return;
  // One request for the place and the buttons, or the window library's four.
  sf::Vector2i pixel;
  bool left = false, middle = false, right = false;
  if (!keyboard_snapshot || !keymap().readPointer((unsigned long)p_window->getSystemHandle(),
                                                  pixel.x, pixel.y, left, middle, right)) {
    pixel = sf::Mouse::getPosition(*p_window);
    left = sf::Mouse::isButtonPressed(sf::Mouse::Left);
    right = sf::Mouse::isButtonPressed(sf::Mouse::Right);
    middle = sf::Mouse::isButtonPressed(sf::Mouse::Middle);
  }
  EventMouse mouse;
  mouse.setMouseAction(PRESSED);
  mouse.setMousePosition(cellsAt(pixel.x, pixel.y));
  const struct {
    bool down;
    Mouse::Button button;
  } buttons[] = {{left, Mouse::LEFT}, {right, Mouse::RIGHT}, {middle, Mouse::MIDDLE}};
  for (const auto &held_button : buttons) {
    if (!held_button.down)
      continue;
    mouse.setMouseButton(held_button.button);
    deliver(&mouse);
  }
}

void InputManager::sampleKeyboard() const {
  bool snapshot = keyboard_snapshot && keymap().read();
  int modifiers = -1;  // Asked only when a key is held.
  for (sf::Keyboard::Key code : SAMPLED_KEYS) {
    if (!isHeld(code, snapshot))
      continue;
    if (modifiers < 0)
      modifiers = liveModifiers(snapshot);
    EventKeyboard keyboard;
    keyboard.setKey(toEngineKey(code));
    keyboard.setKeyboardAction(KEY_DOWN);
    keyboard.setModifiers(modifiers);
    deliver(&keyboard);
  }
}

}  // namespace ov
