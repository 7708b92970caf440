#ifndef OV_INPUT_MANAGER_H
#define OV_INPUT_MANAGER_H

#include <string>

#include <SFML/Window/Event.hpp>

#include <orvane/core/Manager.h>
#include <orvane/events/EventJoystick.h>
#include <orvane/events/EventKeyboard.h>

namespace ov {

// Keys the engine answers itself in every game: Alt+Enter and F11 toggle full
// screen, F12 saves a screenshot. A game may turn each off; the key presses
// reach the game's objects either way.
enum class SystemKey : int {
  ALT_ENTER,
  F11,
  F12,
};

// Turns the window's input into keyboard, mouse and joystick events, once per
// game-loop iteration: first the queued window events (close, resize, keys,
// mouse moves and clicks, gamepads), then the live state of the mouse buttons
// and of the keys a game usually holds down. Joystick events go to the objects
// registered for "ov-joystick", whose registrations the world manager keeps.
class InputManager : public Manager {
 public:
  static InputManager &getInstance();
  ~InputManager();

  // Needs a started display manager; turns key repeat off on its window.
  int startUp() override;
  // Turns key repeat back on, if the window is still there.
  void shutDown() override;

  // Only keyboard and mouse events.
  bool isValid(std::string event_type) const override;

  // Delivers this iteration's keyboard and mouse events to the interested
  // objects. A window close sets game over and ends the call at once.
  void getInput();

  // Translates one window event and delivers what it becomes: every polled
  // event goes through here. False once the window was closed.
  bool handleWindowEvent(const sf::Event &event);

  // A keyboard event for the window's key event, its action left undefined.
  EventKeyboard toEventKeyboard(const sf::Event::KeyEvent &key_event) const;

  void setSystemKeyEnabled(SystemKey key, bool enabled);
  bool isSystemKeyEnabled(SystemKey key) const;

 private:
  InputManager();
  InputManager(const InputManager &) = delete;
  void operator=(const InputManager &) = delete;

  // One per kind of window event.
  bool handleClosed();
  void handleKey(const sf::Event::KeyEvent &key_event, EventKeyboardAction action);
  void handleSystemKey(const sf::Event::KeyEvent &key_event);
  void handleMouseMoved(const sf::Event::MouseMoveEvent &move_event);
  void handleMouseButton(const sf::Event::MouseButtonEvent &button_event);
  void handleResized(const sf::Event::SizeEvent &size_event);
  void handleJoystickButton(const sf::Event::JoystickButtonEvent &button_event,
                            EventJoystickAction action);
  void handleJoystickMoved(const sf::Event::JoystickMoveEvent &move_event);
  void handleJoystickConnection(const sf::Event::JoystickConnectEvent &connect_event,
                                EventJoystickAction action);

  void sampleMouse() const;
  void sampleKeyboard() const;

  bool system_key_enabled[3];
};

}  // namespace ov

#endif
