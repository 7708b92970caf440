/*
 * Carries one keyboard input: key, action, modifier bits and a repeat flag, tagged KEYBOARD_EVENT.
 * It also maps a key to the text it types.
 */
#include <orvane/events/EventKeyboard.h>

namespace ov {

EventKeyboard::EventKeyboard()
    : key_val(Keyboard::UNDEFINED_KEY),
      keyboard_action(UNDEFINED_KEYBOARD_ACTION),
      modifiers(MOD_NONE),
      repeat(false) {
  setType(KEYBOARD_EVENT);
}

void EventKeyboard::setKey(Keyboard::Key new_key) { key_val = new_key; }
Keyboard::Key EventKeyboard::getKey() const { return key_val; }
void EventKeyboard::setKeyboardAction(EventKeyboardAction new_action) {
  keyboard_action = new_action;
}
EventKeyboardAction EventKeyboard::getKeyboardAction() const { return keyboard_action; }
void EventKeyboard::setModifiers(int new_modifiers) { modifiers = new_modifiers; }
int EventKeyboard::getModifiers() const { return modifiers; }
void EventKeyboard::setRepeat(bool new_repeat) { repeat = new_repeat; }
bool EventKeyboard::isRepeat() const { return repeat; }

// Relies on A..Z, NUM1..NUM9 and NUMPAD0..NUMPAD9 each being consecutive in the enum. For example,
// Keyboard::C gives 'A' + 2, which is "C". Keys with no character, such as arrows, give "".
std::string toString(Keyboard::Key key) {
  if (key >= Keyboard::A && key <= Keyboard::Z)
    return std::string(1, (char)('A' + (key - Keyboard::A)));
  // NUM0 is left to the switch below because the range starts at NUM1 and counts up from '1'.
  if (key >= Keyboard::NUM1 && key <= Keyboard::NUM9)
    return std::string(1, (char)('1' + (key - Keyboard::NUM1)));
  if (key >= Keyboard::NUMPAD0 && key <= Keyboard::NUMPAD9)
    return std::string(1, (char)('0' + (key - Keyboard::NUMPAD0)));
  switch (key) {
    case Keyboard::NUM0: return "0";
    case Keyboard::SPACE: return " ";
    case Keyboard::MINUS: return "-";
    case Keyboard::PLUS: return "+";
    case Keyboard::TILDE: return "~";
    case Keyboard::PERIOD: return ".";
    case Keyboard::COMMA: return ",";
    case Keyboard::SLASH: return "/";
    case Keyboard::EQUAL: return "=";
    case Keyboard::BACKSLASH: return "\\";
    case Keyboard::MULTIPLY: return "*";
    // DIVIDE and SLASH both give "/", and MINUS and HYPHEN both give "-", so the text alone cannot
    // tell the key back.
    case Keyboard::DIVIDE: return "/";
    case Keyboard::HYPHEN: return "-";
    case Keyboard::LEFTBRACKET: return "[";
    case Keyboard::RIGHTBRACKET: return "]";
    case Keyboard::QUOTE: return "\"";
    case Keyboard::SEMICOLON: return ";";
    default: return "";
  }
}

}  // namespace ov
