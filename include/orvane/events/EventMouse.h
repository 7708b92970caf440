#ifndef OV_EVENT_MOUSE_H
#define OV_EVENT_MOUSE_H

#include <orvane/events/Event.h>
#include <orvane/geometry/Vector.h>

namespace ov {

const std::string MOUSE_EVENT = "ov-mouse";

enum EventMouseAction : int {
  UNDEFINED_MOUSE_ACTION = -1,
  CLICKED,  // A button went down.
  PRESSED,  // A button is held: sent every iteration.
  MOVED,
};

namespace Mouse {
enum Button : int {
  UNDEFINED_MOUSE_BUTTON = -1,
  LEFT,
  RIGHT,
  MIDDLE,
};
}  // namespace Mouse

class EventMouse : public Event {
 public:
  EventMouse();

  void setMouseAction(EventMouseAction new_action);
  EventMouseAction getMouseAction() const;
  void setMouseButton(Mouse::Button new_button);
  Mouse::Button getMouseButton() const;
  // In character cells of the window, from its top-left cell (view cells).
  void setMousePosition(Vector new_position);
  Vector getMousePosition() const;

 private:
  EventMouseAction mouse_action;
  Mouse::Button mouse_button;
  Vector mouse_xy;
};

}  // namespace ov

#endif
