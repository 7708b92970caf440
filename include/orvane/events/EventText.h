#ifndef OV_EVENT_TEXT_H
#define OV_EVENT_TEXT_H

#include <string>

#include <orvane/core/Event.h>

namespace ov {

/// The type of EventText, delivered by the input manager.
const std::string TEXT_EVENT = "ov-text";

/// A character typed: the code point the keyboard layout made of the keys, so a
/// shifted or composed character arrives as the user typed it ('>', '?', 'é').
/// Control characters (Enter, Tab, Backspace, Escape, Ctrl with a letter) make no
/// text event; they arrive only as keyboard events. A held key types again with
/// each repeat when key repeat is on (InputManager::setKeyRepeat()).
class EventText : public Event {
 public:
  /// A text event for code point 0.
  EventText();
  /// A text event for the code point.
  explicit EventText(char32_t init_code_point);

  ///@{
  /// The character typed, as a Unicode code point.
  void setCodePoint(char32_t new_code_point);
  char32_t getCodePoint() const;
  ///@}
  /// The character as UTF-8 text, ready to append to a string (U+FFFD's bytes for a
  /// value that is no character).
  std::string getText() const;

 private:
  char32_t code_point;
};

}  // namespace ov

#endif
