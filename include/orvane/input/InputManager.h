#ifndef OV_INPUT_MANAGER_H
#define OV_INPUT_MANAGER_H

#include <functional>
#include <string>

#include <SFML/Window/Event.hpp>
#include <SFML/Window/WindowHandle.hpp>

#include <orvane/core/Manager.h>
#include <orvane/events/EventJoystick.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventText.h>

namespace ov {

/// Keys the engine answers itself in every game: Alt+Enter and F11 toggle full
/// screen, F12 saves a screenshot. A game may turn each off; the key presses
/// reach the game's objects either way.
enum class SystemKey : int {
  ALT_ENTER,  ///< Alt+Enter: full screen, and back.
  F11,        ///< F11: full screen, and back.
  F12,        ///< F12: a screenshot in the working directory.
};

/// Turns the window's input into keyboard, mouse and joystick events, once per
/// game-loop iteration: first the queued window events (close, resize, keys,
/// mouse moves and clicks, gamepads, typed text), then the live state of the mouse
/// buttons and of the keys a game usually holds down. The objects registered here for
/// "ov-keyboard", "ov-text", "ov-mouse" and "ov-joystick" receive them.
///
/// Every input event handed to the objects goes through deliver(), and through
/// the input hook when one is set: that is where a recording notes them.
class InputManager : public Manager {
 public:
  /// The one input manager, made on first use.
  static InputManager &getInstance();
  /// Does nothing; shutDown() gives the window back its key repeat.
  ~InputManager();

  /// Needs a started display manager; turns key repeat off on its window, unless the game
  /// asked for it (setKeyRepeat()). 0, or -1 when the display manager is not started.
  /// Headless, it starts without a window and 0.
  int startUp() override;
  /// Turns key repeat back on, if the window is still there.
  void shutDown() override;

  /// Keyboard, text, mouse and joystick events.
  bool isValid(std::string event_type) const override;

  ///@{
  /// Whether a held key repeats (off by default). Off, a held key gives one KEY_PRESSED,
  /// a KEY_DOWN every iteration and a KEY_RELEASED. On, it also gives further
  /// KEY_PRESSED events (EventKeyboard::isRepeat() true) and text events at the system's
  /// repeat delay and rate, as in a text editor: what a turn-based game wants for a held
  /// arrow. The system keys (Alt+Enter, F11, F12) never act on a repeat. May be called
  /// before or after start-up; a window made later (full screen) keeps the choice.
  void setKeyRepeat(bool new_key_repeat);
  bool getKeyRepeat() const;
  ///@}

  /// Delivers this iteration's keyboard, mouse and joystick events to the
  /// interested objects. A window close sets game over and ends the call at once.
  void getInput();

  /// Hands one input event to the interested objects, after showing it to the
  /// input hook; the number of objects it reached. The window's events arrive
  /// here, and so may events a replay or a test makes.
  int deliver(const Event *p_event) const;

  /// A function called with every event deliver() hands out, before the objects get it.
  /// The event lives only for the call.
  using InputHook = std::function<void(const Event *p_event)>;
  /// Sets the one input hook, replacing any other; an empty function removes it.
  void setInputHook(InputHook hook);

  ///@{
  /// Whether getInput() reads the window's input (on by default). Off while something
  /// else supplies the input (a replay): getInput then reads the window only for closing
  /// and resizing, and delivers nothing.
  void setLiveInput(bool new_live_input);
  bool getLiveInput() const;
  ///@}

  ///@{
  /// Whether the held keys and the modifiers sent with them are read from one snapshot of
  /// the whole keyboard per getInput() (on by default: one request to the X server a frame),
  /// or asked of the window library key by key (one request per key, some sixty a frame).
  /// The held mouse buttons and the pointer's place likewise come in one request, or in
  /// four. Both ways give the same events. Without a connection of its own to the X server
  /// the input manager asks the window library whatever this says.
  void setKeyboardSnapshot(bool new_keyboard_snapshot);
  bool getKeyboardSnapshot() const;
  ///@}

  /// Translates one window event and delivers what it becomes: every polled
  /// event goes through here. False once the window was closed.
  bool handleWindowEvent(const sf::Event &event);

  /// A keyboard event for the window's key event, with its modifiers; its action is left
  /// undefined and it is not a repeat.
  EventKeyboard toEventKeyboard(const sf::Event::KeyEvent &key_event) const;

  ///@{
  /// Whether the engine answers the system key itself (all are on by default). The key
  /// presses reach the game's objects either way.
  void setSystemKeyEnabled(SystemKey key, bool enabled);
  bool isSystemKeyEnabled(SystemKey key) const;
  ///@}

 private:
  InputManager();
  InputManager(const InputManager &) = delete;
  void operator=(const InputManager &) = delete;

  // One per kind of window event.
  bool handleClosed();
  void handleKey(const sf::Event::KeyEvent &key_event, EventKeyboardAction action);
  void handleText(const sf::Event::TextEvent &text_event);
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
  InputHook input_hook;
  bool live_input;
  bool key_repeat;
  bool keyboard_snapshot;
  // The window-library keys pressed and not yet released in the window
  // held_window: with key repeat on, a press of one of these is the system
  // repeating it.
  bool held[sf::Keyboard::KeyCount];
  sf::WindowHandle held_window;
};

}  // namespace ov

#endif
