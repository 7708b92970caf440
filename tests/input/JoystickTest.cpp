// Gamepad input: the window library's joystick events go through the input
// manager's translation, like its key and mouse events, and reach the objects
// registered for "ov-joystick" with the pad, button or axis, position and action.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>

#include <orvane/core/LogManager.h>
#include <orvane/events/EventJoystick.h>
#include <orvane/input/InputManager.h>
#include "TestSupport.h"

namespace {

// Fills only the joystickButton part of the event union; the id and button set here are what each
// case expects to see again on the translated event.
sf::Event button(sf::Event::EventType type, unsigned int pad, unsigned int number) {
  sf::Event event;
  event.type = type;
  event.joystickButton.joystickId = pad;
  event.joystickButton.button = number;
  return event;
}

// Sets the axis with the window library's enum, so each case also checks how that axis is mapped
// onto ov::Joystick's axes.
sf::Event moved(unsigned int pad, sf::Joystick::Axis axis, float position) {
  sf::Event event;
  event.type = sf::Event::JoystickMoved;
  event.joystickMove.joystickId = pad;
  event.joystickMove.axis = axis;
  event.joystickMove.position = position;
  return event;
}

sf::Event connection(sf::Event::EventType type, unsigned int pad) {
  sf::Event event;
  event.type = type;
  event.joystickConnect.joystickId = pad;
  return event;
}

// One translation to check: the window event and the fields the resulting EventJoystick must
// carry. A case with no button or axis expects -1, UNDEFINED_AXIS and 0, the unset values the
// first test pins down.
struct Case {
  sf::Event event;
  int id;
  ov::EventJoystickAction action;
  int button;
  ov::Joystick::Axis axis;
  float position;
};

TEST(Joystick, NewEventHasItsTypeAndNothingSet) {
  ov::EventJoystick event;
  EXPECT_EQ(event.getType(), "ov-joystick");
  EXPECT_EQ(event.getJoystickAction(), ov::UNDEFINED_JOYSTICK_ACTION);
  EXPECT_EQ(event.getButton(), -1);
  EXPECT_EQ(event.getAxis(), ov::Joystick::UNDEFINED_AXIS);
  EXPECT_EQ(event.getPosition(), 0);
}

// The input manager is started on its own here, with the world that StartedWorld provides, rather
// than through the game manager.
TEST(Joystick, WindowEventsBecomeJoystickEventsForRegisteredObjects) {
  ovtest::StartedWorld world;
  ov::LogManager::getInstance().setLogLevel(1);
  ovtest::setConfig("headless:true,");
  ov::InputManager &input = ov::InputManager::getInstance();
  ASSERT_EQ(input.startUp(), 0);
  std::vector<ov::EventJoystick> received;
  auto *p_listener = new ovtest::Recorder;
  ASSERT_EQ(p_listener->registerInterest(ov::JOYSTICK_EVENT), 0);
  // The dynamic_cast passes over any delivered event that is not an EventJoystick. Each match is
  // copied, so its fields can still be read after handleWindowEvent returns.
  p_listener->on_event = [&](const ov::Event *p_event) {
    if (auto *p_joystick = dynamic_cast<const ov::EventJoystick *>(p_event))
      received.push_back(*p_joystick);
  };
  auto *p_bystander = new ovtest::Recorder;  // Not registered: hears nothing.

  // Pads 0, 1, 2 and 5 show that the id is carried through. The -87.5 position shows that the
  // fraction survives, and PovY shows the mapping of a differently named axis (to POV_Y).
  const Case cases[] = {
      {button(sf::Event::JoystickButtonPressed, 0, 3), 0, ov::JOYSTICK_BUTTON_PRESSED, 3,
       ov::Joystick::UNDEFINED_AXIS, 0},
      {button(sf::Event::JoystickButtonReleased, 1, 0), 1, ov::JOYSTICK_BUTTON_RELEASED, 0,
       ov::Joystick::UNDEFINED_AXIS, 0},
      {moved(0, sf::Joystick::X, -87.5f), 0, ov::JOYSTICK_AXIS_MOVED, -1, ov::Joystick::X, -87.5f},
      {moved(2, sf::Joystick::PovY, 100), 2, ov::JOYSTICK_AXIS_MOVED, -1, ov::Joystick::POV_Y, 100},
      {connection(sf::Event::JoystickConnected, 5), 5, ov::JOYSTICK_CONNECTED, -1,
       ov::Joystick::UNDEFINED_AXIS, 0},
      {connection(sf::Event::JoystickDisconnected, 5), 5, ov::JOYSTICK_DISCONNECTED, -1,
       ov::Joystick::UNDEFINED_AXIS, 0},
  };
  for (const Case &c : cases) {
    // Cleared for each case, so the size check counts only what this one window event produced.
    received.clear();
    EXPECT_TRUE(input.handleWindowEvent(c.event));
    // ASSERT ends the test here, so received[0] is never read from an empty vector.
    ASSERT_EQ(received.size(), 1u) << "window event type " << c.event.type;
    const ov::EventJoystick &e = received[0];
    EXPECT_EQ(e.getType(), ov::JOYSTICK_EVENT);
    EXPECT_EQ(e.getJoystickId(), c.id);
    EXPECT_EQ(e.getJoystickAction(), c.action);
    EXPECT_EQ(e.getButton(), c.button);
    EXPECT_EQ(e.getAxis(), c.axis);
    EXPECT_EQ(e.getPosition(), c.position);
  }
  // The unregistered Recorder has seen no joystick event after all six cases.
  EXPECT_EQ(p_bystander->count(ov::JOYSTICK_EVENT), 0);
  // Only the connect case writes this line, and its pad number is in the text.
  EXPECT_TRUE(world.log.contains("InputManager::getInput(): Joystick 5 connected."));
  input.shutDown();
}

}  // namespace
