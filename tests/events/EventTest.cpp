// The event classes: their type strings, initial values, the key numbering and
// key texts, and the network label check.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

// Each constructor overload gets its own case, so one that leaves the type unset fails by itself
// instead of being covered by another overload of the same class.
TEST(Event, EachClassSetsItsTypeInEveryConstructor) {
  ov::Path path;
  // A one-node path is enough to reach the EventPath constructor that takes a path; the node count
  // is checked in the next test.
  path.setNodes({ov::Vector(1, 2)});
  const struct {
    // The events are held as the base class so that getType is read through an Event pointer, the
    // way handlers receive them.
    std::shared_ptr<ov::Event> event;
    const char *type;
  } cases[] = {
      {std::make_shared<ov::Event>(), "ov-undefined"},
      {std::make_shared<ov::EventStep>(), "ov-step"},
      {std::make_shared<ov::EventStep>(7), "ov-step"},
      {std::make_shared<ov::EventKeyboard>(), "ov-keyboard"},
      {std::make_shared<ov::EventMouse>(), "ov-mouse"},
      {std::make_shared<ov::EventCollision>(), "ov-collision"},
      {std::make_shared<ov::EventCollision>(nullptr, nullptr, ov::Vector(1, 1)), "ov-collision"},
      {std::make_shared<ov::EventOut>(), "ov-out"},
      {std::make_shared<ov::EventView>(), "ov-view"},
      {std::make_shared<ov::EventView>("score", 5, true), "ov-view"},
      {std::make_shared<ov::EventPath>(), "ov-path"},
      {std::make_shared<ov::EventPath>(path), "ov-path"},
      {std::make_shared<ov::EventNetwork>(ov::DATA), "ov-network"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.event->getType(), c.type);

  // These three are plain type strings rather than classes, so they are checked by value against
  // their literals.
  const std::string names[] = {ov::CUSTOM_NETWORK_EVENT, ov::KEYBOARD_NETWORK_EVENT,
                               ov::MOUSE_NETWORK_EVENT};
  EXPECT_EQ(names[0], "ov-custom-network");
  EXPECT_EQ(names[1], "ov-keyboard-network");
  EXPECT_EQ(names[2], "ov-mouse-network");

  // setType accepts any string, which is how a game names its own event types.
  ov::Event custom;
  custom.setType("game-event");
  EXPECT_EQ(custom.getType(), "game-event");
}

TEST(Event, FieldsStartAsDocumented) {
  ov::EventStep step(7);
  EXPECT_EQ(step.getStepCount(), 7);
  // A default step event counts from 0, while the int constructor stores the count given.
  EXPECT_EQ(ov::EventStep().getStepCount(), 0);

  ov::EventKeyboard key;
  EXPECT_EQ(key.getKey(), ov::Keyboard::UNDEFINED_KEY);
  EXPECT_EQ(key.getKeyboardAction(), ov::UNDEFINED_KEYBOARD_ACTION);
  key.setKey(ov::Keyboard::W);
  key.setKeyboardAction(ov::KEY_DOWN);
  // Reading through a const reference checks that both getters are const and return what the
  // setters stored.
  const ov::EventKeyboard &as_const = key;
  EXPECT_EQ(as_const.getKey(), ov::Keyboard::W);
  EXPECT_EQ(as_const.getKeyboardAction(), ov::KEY_DOWN);

  ov::EventMouse mouse;
  // Action and button start at -1 because 0 is already a real value: CLICKED is checked to be 0
  // further down.
  EXPECT_EQ(mouse.getMouseAction(), -1);
  EXPECT_EQ(mouse.getMouseButton(), -1);
  EXPECT_EQ(mouse.getMousePosition(), ov::Vector(0, 0));

  ov::EventView view("score", 5, true);
  EXPECT_EQ(view.getTag(), "score");
  EXPECT_EQ(view.getValue(), 5);
  EXPECT_TRUE(view.getDelta());
  ov::EventView blank;
  EXPECT_EQ(blank.getTag(), "");
  EXPECT_EQ(blank.getValue(), 0);
  EXPECT_FALSE(blank.getDelta());

  ov::Path path;
  path.setNodes({ov::Vector(1, 2), ov::Vector(3, 4)});
  ov::EventPath found(path);
  EXPECT_EQ(found.getPath().getNodes().size(), 2u);

  ov::EventCollision c(nullptr, nullptr, ov::Vector(2, 3));
  EXPECT_EQ(c.getPosition(), ov::Vector(2, 3));
  EXPECT_EQ(ov::EventCollision().getObject1(), nullptr);
  EXPECT_EQ(ov::EventCollision().getPosition(), ov::Vector(0, 0));

  ov::EventNetwork net(ov::ACCEPT);
  EXPECT_EQ(net.getLabel(), ov::ACCEPT);
  // A network event starts with socket index -1 and a byte count of 0 whatever label it is given.
  EXPECT_EQ(net.getSocketIndex(), -1);
  EXPECT_EQ(net.getBytes(), 0);
}

TEST(Event, KeyboardModifiersAndRepeatStartClearAndTextGivesUtf8) {
  ov::EventKeyboard key;
  EXPECT_EQ(key.getModifiers(), ov::MOD_NONE);
  EXPECT_FALSE(key.isRepeat());
  key.setModifiers(ov::MOD_SHIFT | ov::MOD_ALT);
  key.setRepeat(true);
  EXPECT_EQ(key.getModifiers() & ov::MOD_CONTROL, 0);
  // The four flags OR to 15, so they are the bits 1, 2, 4 and 8; shift and alt giving 5 means
  // those two hold 1 and 4, and control, found absent just above, is 2 or 8.
  EXPECT_EQ(key.getModifiers(), 5);
  EXPECT_TRUE(key.isRepeat());
  // The four flags are distinct bits.
  EXPECT_EQ(ov::MOD_SHIFT | ov::MOD_CONTROL | ov::MOD_ALT | ov::MOD_SYSTEM, 15);

  EXPECT_EQ(ov::TEXT_EVENT, "ov-text");
  EXPECT_EQ(ov::EventText().getType(), "ov-text");
  // A default text event holds code point zero.
  EXPECT_EQ(ov::EventText().getCodePoint(), U'\0');
  // The cases run from a one-byte to a four-byte UTF-8 encoding; the last is a surrogate code
  // point, which UTF-8 cannot encode, so getText returns a fixed replacement sequence for it.
  const struct {
    char32_t code;
    const char *utf8;
  } cases[] = {{U'>', ">"},
               {U'\u00e9', "\xc3\xa9"},
               {U'\u20ac', "\xe2\x82\xac"},
               {U'\U0001f600', "\xf0\x9f\x98\x80"},
               {0xd800, "\xef\xbf\xbd"}};
  for (const auto &c : cases) {
    ov::EventText text(c.code);
    EXPECT_EQ(text.getType(), ov::TEXT_EVENT);
    EXPECT_EQ(text.getCodePoint(), c.code);
    // On failure the code point is printed as a number, since the text itself may not display.
    EXPECT_EQ(text.getText(), c.utf8) << (unsigned)c.code;
  }
}

TEST(Event, UnknownNetworkLabelBecomesUndefinedWithAMessage) {
  ovtest::LogCapture log;
  // The constructor goes through setLabel: the message it logs names setLabel and shows the
  // rejected value in parentheses.
  ov::EventNetwork bad(static_cast<ov::NetworkEventLabel>(7));
  EXPECT_EQ(bad.getLabel(), ov::UNDEFINED_LABEL);
  EXPECT_TRUE(log.contains("EventNetwork::setLabel(): Undefined type (7)."));

  ov::EventNetwork net(ov::CLOSE);
  // A negative value is rejected the same way, so values both below and above the label range end
  // as UNDEFINED_LABEL.
  net.setLabel(static_cast<ov::NetworkEventLabel>(-2));
  EXPECT_EQ(net.getLabel(), ov::UNDEFINED_LABEL);
  for (ov::NetworkEventLabel label :
       {ov::UNDEFINED_LABEL, ov::ACCEPT, ov::CONNECT, ov::CLOSE, ov::DATA}) {
    net.setLabel(label);
    EXPECT_EQ(net.getLabel(), label);
  }
  // Exactly two messages means every valid label in the loop, UNDEFINED_LABEL included, was stored
  // without logging anything.
  EXPECT_EQ(log.count("Undefined type"), 2);
}

TEST(Event, KeyNumberingIsTheEnginesOwn) {
  using namespace ov::Keyboard;
  const struct {
    Key key;
    int value;
  } cases[] = {{UNDEFINED_KEY, -1},
               {SPACE, 0},
               {RETURN, 1},
               {TAB, 3},
               {PAUSE, 8},
               {TILDE, 11},
               {SEMICOLON, 19},
               {RIGHTSHIFT, 23},
               {F1, 24},
               {F12, 35},
               {A, 36},
               {Z, 61},
               {NUM1, 62},
               {NUM9, 70},
               {NUM0, 71},
               {BACKSPACE, 72},
               // The keys named later keep the values they always arrived with: the
               // window library's code plus 97.
               {LEFTALT, 136},
               {RIGHTALT, 140},
               {HYPHEN, 153},
               {PAGEUP, 158},
               {PAGEDOWN, 159},
               {END, 160},
               {HOME, 161},
               {INSERT, 162},
               {DELETE, 163},
               {DIVIDE, 167},
               {NUMPAD0, 172},
               {NUMPAD7, 179},
               {NUMPAD9, 181},
               {F13, 194},
               {F15, 196}};
  // Each key is compared as an int, so a renumbering of any listed key fails here.
  for (const auto &c : cases)
    EXPECT_EQ((int)c.key, c.value);
  // Key actions and mouse actions both start at 0 but are separate enumerations.
  EXPECT_EQ(ov::KEY_PRESSED, 0);
  EXPECT_EQ(ov::KEY_RELEASED, 1);
  EXPECT_EQ(ov::KEY_DOWN, 2);
  EXPECT_EQ(ov::CLICKED, 0);
  EXPECT_EQ(ov::MOVED, 2);
  EXPECT_EQ(ov::Mouse::MIDDLE, 2);
}

TEST(Event, KeyTextIsTheCharacterTyped) {
  using namespace ov::Keyboard;
  const struct {
    Key key;
    const char *text;
  } cases[] = {
      {SPACE, " "},
      {MINUS, "-"},
      {PLUS, "+"},
      {TILDE, "~"},
      {PERIOD, "."},
      {COMMA, ","},
      {SLASH, "/"},
      {EQUAL, "="},
      {BACKSLASH, "\\"},
      {MULTIPLY, "*"},
      {QUOTE, "\""},
      {SEMICOLON, ";"},
      {A, "A"},
      {M, "M"},
      {Z, "Z"},
      {NUM0, "0"},
      {NUM1, "1"},
      {NUM9, "9"},
      {LEFTARROW, ""},
      {RETURN, ""},
      {ESCAPE, ""},
      {TAB, ""},
      {PAUSE, ""},
      {LEFTSHIFT, ""},
      {RIGHTCONTROL, ""},
      {F1, ""},
      {F12, ""},
      {BACKSPACE, ""},
      {UNDEFINED_KEY, ""},
      {NUMPAD0, "0"},
      {NUMPAD9, "9"},
      {DIVIDE, "/"},
      {HYPHEN, "-"},
      {LEFTBRACKET, "["},
      {HOME, ""},
      {PAGEDOWN, ""},
      {LEFTALT, ""},
      {F13, ""},
      {static_cast<Key>(97 + 40), ""},  // A window-library key passed through.
  };
  // Only keys that type a character give text: letters come out upper case, keypad digits as
  // digits, and control, function and passed-through keys give an empty string; the key number is
  // printed on failure.
  for (const auto &c : cases)
    EXPECT_EQ(ov::toString(c.key), c.text) << (int)c.key;
}

}  // namespace
