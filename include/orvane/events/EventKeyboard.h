#ifndef OV_EVENT_KEYBOARD_H
#define OV_EVENT_KEYBOARD_H

#include <string>

#include <orvane/events/Event.h>

namespace ov {

/// The type of EventKeyboard, delivered by the input manager.
const std::string KEYBOARD_EVENT = "ov-keyboard";

/// What a key did.
enum EventKeyboardAction : int {
  UNDEFINED_KEYBOARD_ACTION = -1,  ///< Not set.
  KEY_PRESSED,                     ///< The key went down.
  KEY_RELEASED,                    ///< The key went up.
  KEY_DOWN,                        ///< The key is held: sent every iteration while it is down.
};

/// The engine's own key numbering, independent of the window library's.
namespace Keyboard {
// clang-format off: the keys read best in rows.
/// A key, in the engine's numbering; the names say which.
enum Key : int {
  UNDEFINED_KEY = -1,
  SPACE,
  RETURN,
  ESCAPE,
  TAB,
  LEFTARROW,
  RIGHTARROW,
  UPARROW,
  DOWNARROW,
  PAUSE,
  MINUS,
  PLUS,
  TILDE,
  PERIOD,
  COMMA,
  SLASH,
  EQUAL,
  BACKSLASH,
  MULTIPLY,
  QUOTE,
  SEMICOLON,
  LEFTCONTROL,
  RIGHTCONTROL,
  LEFTSHIFT,
  RIGHTSHIFT,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  NUM1,
  NUM2,
  NUM3,
  NUM4,
  NUM5,
  NUM6,
  NUM7,
  NUM8,
  NUM9,
  NUM0,
  BACKSPACE,
};
// clang-format on
}  // namespace Keyboard

/// A key going down, held or going up.
class EventKeyboard : public Event {
 public:
  /// An event with no key and no action.
  EventKeyboard();

  ///@{
  /// The key.
  virtual void setKey(Keyboard::Key new_key);
  virtual Keyboard::Key getKey() const;
  ///@}
  ///@{
  /// What the key did.
  virtual void setKeyboardAction(EventKeyboardAction new_action);
  virtual EventKeyboardAction getKeyboardAction() const;
  ///@}

 private:
  Keyboard::Key key_val;
  EventKeyboardAction keyboard_action;
};

/// The character a key types, for display; empty for keys that type none.
std::string toString(Keyboard::Key key);

}  // namespace ov

#endif
