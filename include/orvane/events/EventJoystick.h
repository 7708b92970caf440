#ifndef OV_EVENT_JOYSTICK_H
#define OV_EVENT_JOYSTICK_H

#include <orvane/events/Event.h>

namespace ov {

const std::string JOYSTICK_EVENT = "ov-joystick";

enum EventJoystickAction : int {
  UNDEFINED_JOYSTICK_ACTION = -1,
  JOYSTICK_BUTTON_PRESSED,
  JOYSTICK_BUTTON_RELEASED,
  JOYSTICK_AXIS_MOVED,
  JOYSTICK_CONNECTED,
  JOYSTICK_DISCONNECTED,
};

namespace Joystick {
// The window library's axes, with its numbering.
enum Axis : int {
  UNDEFINED_AXIS = -1,
  X,  // Left stick, horizontal.
  Y,  // Left stick, vertical.
  Z,
  R,
  U,
  V,
  POV_X,  // D-pad, horizontal.
  POV_Y,  // D-pad, vertical.
};
}  // namespace Joystick

// A gamepad's button, axis or connection. Buttons are counted from 0; an
// axis position runs from -100 to 100. Fields that do not apply to the action
// keep their initial values (button -1, axis undefined, position 0).
class EventJoystick : public Event {
 public:
  EventJoystick();

  void setJoystickId(int new_id);
  int getJoystickId() const;
  void setJoystickAction(EventJoystickAction new_action);
  EventJoystickAction getJoystickAction() const;
  void setButton(int new_button);
  int getButton() const;
  void setAxis(Joystick::Axis new_axis);
  Joystick::Axis getAxis() const;
  void setPosition(float new_position);
  float getPosition() const;

 private:
  int joystick_id;
  EventJoystickAction joystick_action;
  int button;
  Joystick::Axis axis;
  float position;
};

}  // namespace ov

#endif
