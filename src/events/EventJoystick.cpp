/*
 * Carries one joystick input: which joystick, what it did, and which button or axis with its
 * position. The constructor tags it JOYSTICK_EVENT, and callers fill the fields through the
 * setters.
 */
#include <orvane/events/EventJoystick.h>

namespace ov {

// The defaults are id 0, button -1, undefined action and axis, and position 0. A handler reading
// an unfilled event sees these values.
EventJoystick::EventJoystick()
    : joystick_id(0),
      joystick_action(UNDEFINED_JOYSTICK_ACTION),
      button(-1),
      axis(Joystick::UNDEFINED_AXIS),
      position(0) {
  setType(JOYSTICK_EVENT);
}

void EventJoystick::setJoystickId(int new_id) { joystick_id = new_id; }
int EventJoystick::getJoystickId() const { return joystick_id; }
void EventJoystick::setJoystickAction(EventJoystickAction new_action) {
  joystick_action = new_action;
}
EventJoystickAction EventJoystick::getJoystickAction() const { return joystick_action; }
void EventJoystick::setButton(int new_button) { button = new_button; }
int EventJoystick::getButton() const { return button; }
void EventJoystick::setAxis(Joystick::Axis new_axis) { axis = new_axis; }
Joystick::Axis EventJoystick::getAxis() const { return axis; }
void EventJoystick::setPosition(float new_position) { position = new_position; }
float EventJoystick::getPosition() const { return position; }

}  // namespace ov
