#ifndef OV_EVENT_MOUSE_H
#define OV_EVENT_MOUSE_H

#include <orvane/core/Event.h>
#include <orvane/geometry/Vector.h>

namespace ov {

/// The type of EventMouse, delivered by the input manager.
const std::string MOUSE_EVENT = "ov-mouse";

/// What the mouse did.
enum EventMouseAction : int {
  UNDEFINED_MOUSE_ACTION = -1,  ///< Not set.
  CLICKED,                      ///< A button went down.
  PRESSED,                      ///< A button is held: sent every iteration.
  MOVED,                        ///< The pointer moved; no button.
};

/// The engine's mouse buttons.
namespace Mouse {
/// A mouse button, in the engine's numbering.
enum Button : int {
  UNDEFINED_MOUSE_BUTTON = -1,  ///< No button (a move), or not set.
  LEFT,                         ///< The left button.
  RIGHT,                        ///< The right button.
  MIDDLE,                       ///< The middle button.
};
}  // namespace Mouse

/// A mouse button or move over the window.
class EventMouse : public Event {
 public:
  /// An event with no action and no button, at (0, 0).
  EventMouse();

  ///@{
  /// What the mouse did.
  void setMouseAction(EventMouseAction new_action);
  EventMouseAction getMouseAction() const;
  ///@}
  ///@{
  /// The button (UNDEFINED_MOUSE_BUTTON for a move).
  void setMouseButton(Mouse::Button new_button);
  Mouse::Button getMouseButton() const;
  ///@}
  ///@{
  /// The pointer's place in character cells of the window, from its top-left cell (view
  /// cells, not world cells).
  void setMousePosition(Vector new_position);
  Vector getMousePosition() const;
  ///@}

 private:
  EventMouseAction mouse_action;
  Mouse::Button mouse_button;
  Vector mouse_xy;
};

}  // namespace ov

#endif
