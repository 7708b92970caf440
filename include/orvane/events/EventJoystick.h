#ifndef OV_EVENT_JOYSTICK_H
#define OV_EVENT_JOYSTICK_H

#include <orvane/core/Event.h>

namespace ov {

/// The type of EventJoystick, delivered by the input manager.
const std::string JOYSTICK_EVENT = "ov-joystick";

/// What a gamepad did.
enum EventJoystickAction : int {
  UNDEFINED_JOYSTICK_ACTION = -1,  ///< Not set.
  JOYSTICK_BUTTON_PRESSED,         ///< A button went down.
  JOYSTICK_BUTTON_RELEASED,        ///< A button went up.
  JOYSTICK_AXIS_MOVED,             ///< An axis moved.
  JOYSTICK_CONNECTED,              ///< The gamepad was plugged in.
  JOYSTICK_DISCONNECTED,           ///< The gamepad was unplugged.
};

/// The engine's gamepad axes.
namespace Joystick {
/// The window library's axes, with its numbering.
enum Axis : int {
  UNDEFINED_AXIS = -1,  ///< Not an axis event, or not set.
  X,                    ///< Left stick, horizontal.
  Y,                    ///< Left stick, vertical.
  Z,                    ///< The third axis; which control it is depends on the device.
  R,                    ///< The fourth axis.
  U,                    ///< The fifth axis.
  V,                    ///< The sixth axis.
  POV_X,                ///< D-pad, horizontal.
  POV_Y,                ///< D-pad, vertical.
};
}  // namespace Joystick

/// A gamepad's button, axis or connection. Buttons are counted from 0; an
/// axis position runs from -100 to 100. Fields that do not apply to the action
/// keep their initial values (button -1, axis undefined, position 0).
class EventJoystick : public Event {
 public:
  /// An event for gamepad 0 with no action, button -1, no axis, position 0.
  EventJoystick();

  ///@{
  /// Which gamepad, numbered from 0 as the window library numbers them.
  void setJoystickId(int new_id);
  int getJoystickId() const;
  ///@}
  ///@{
  /// What the gamepad did.
  void setJoystickAction(EventJoystickAction new_action);
  EventJoystickAction getJoystickAction() const;
  ///@}
  ///@{
  /// The button, from 0; -1 when the action is not about a button.
  void setButton(int new_button);
  int getButton() const;
  ///@}
  ///@{
  /// The axis that moved; UNDEFINED_AXIS when the action is not an axis move.
  void setAxis(Joystick::Axis new_axis);
  Joystick::Axis getAxis() const;
  ///@}
  ///@{
  /// The axis position, from -100 to 100; 0 when the action is not an axis move.
  void setPosition(float new_position);
  float getPosition() const;
  ///@}

 private:
  int joystick_id;
  EventJoystickAction joystick_action;
  int button;
  Joystick::Axis axis;
  float position;
};

}  // namespace ov

#endif
