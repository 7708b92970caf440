#ifndef OV_INPUT_MANAGER_H
#define OV_INPUT_MANAGER_H

#include <string>

#include <SFML/Window/Event.hpp>

#include <orvane/core/Manager.h>
#include <orvane/events/EventKeyboard.h>

namespace ov {

// Turns the window's input into keyboard and mouse events, once per game-loop
// iteration: first the queued window events (close, keys, mouse moves and
// clicks), then the live state of the mouse buttons and of the keys a game
// usually holds down.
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

  // A keyboard event for the window's key event, its action left undefined.
  EventKeyboard toEventKeyboard(const sf::Event::KeyEvent &key_event) const;

 private:
  InputManager();
  InputManager(const InputManager &) = delete;
  void operator=(const InputManager &) = delete;

  bool handleWindowEvent(const sf::Event &event);
  void sampleMouse() const;
  void sampleKeyboard() const;
};

}  // namespace ov

#endif
