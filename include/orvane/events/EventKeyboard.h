#ifndef OV_EVENT_KEYBOARD_H
#define OV_EVENT_KEYBOARD_H

#include <string>

#include <orvane/core/Event.h>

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

/// Modifier keys held when a keyboard event was made, as bit flags to test with &
/// (EventKeyboard::getModifiers()). Left and right keys count alike.
enum KeyModifier : int {
  MOD_NONE = 0,     ///< No modifier.
  MOD_SHIFT = 1,    ///< A Shift key.
  MOD_CONTROL = 2,  ///< A Control key.
  MOD_ALT = 4,      ///< An Alt key.
  MOD_SYSTEM = 8,   ///< A system key: Windows, Super or Command.
};

/// The engine's own key numbering, independent of the window library's. Keys from
/// LEFTALT on are those the window library knows beyond the first list, named at the
/// values they always had: the window library's code plus 97. Keys with no name still
/// arrive, as that code plus 97 (an unknown key as 96).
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
  LEFTALT = 136,
  LEFTSYSTEM = 137,  ///< The left Windows, Super or Command key.
  RIGHTALT = 140,
  RIGHTSYSTEM = 141,  ///< The right Windows, Super or Command key.
  MENU = 142,
  LEFTBRACKET = 143,
  RIGHTBRACKET = 144,
  HYPHEN = 153,  ///< The '-' key of the main block; MINUS is the keypad's.
  PAGEUP = 158,
  PAGEDOWN = 159,
  END = 160,
  HOME = 161,
  INSERT = 162,
  DELETE = 163,
  /// The keypad's '/'. Its '+', '-' and '*' are PLUS, MINUS and MULTIPLY, and its Enter is
  /// RETURN: the window library has no key of its own for it.
  DIVIDE = 167,
  NUMPAD0 = 172,
  NUMPAD1,
  NUMPAD2,
  NUMPAD3,
  NUMPAD4,
  NUMPAD5,
  NUMPAD6,
  NUMPAD7,
  NUMPAD8,
  NUMPAD9,
  F13 = 194,
  F14,
  F15,
};
// clang-format on
}  // namespace Keyboard

/// A key going down, held or going up, with the modifier keys held at the time.
class EventKeyboard : public Event {
 public:
  /// An event with no key, no action, no modifiers, not a repeat.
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
  ///@{
  /// The modifier keys held when the event was made: KeyModifier flags or-ed together,
  /// MOD_NONE (0) when none was held.
  void setModifiers(int new_modifiers);
  int getModifiers() const;
  ///@}
  ///@{
  /// True for a KEY_PRESSED the system repeats while the key is held, which arrives
  /// only when the game turned key repeat on (InputManager::setKeyRepeat()); false for
  /// the first press and for every other action.
  void setRepeat(bool new_repeat);
  bool isRepeat() const;
  ///@}

 private:
  Keyboard::Key key_val;
  EventKeyboardAction keyboard_action;
  int modifiers;
  bool repeat;
};

/// The character a key types, for display; empty for keys that type none. The keypad's
/// digits and '/' give their characters, as the main block's do.
std::string toString(Keyboard::Key key);

}  // namespace ov

#endif
