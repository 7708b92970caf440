#ifndef OV_EVENT_COLLISION_H
#define OV_EVENT_COLLISION_H

#include <orvane/core/Event.h>
#include <orvane/geometry/Vector.h>

namespace ov {

class Object;

/// The type of EventCollision, delivered by the world manager.
const std::string COLLISION_EVENT = "ov-collision";

/// Sent straight to both objects when a move makes two solid objects meet.
class EventCollision : public Event {
 public:
  /// A collision of no objects (both null) at (0, 0).
  EventCollision();
  /// p_o1 moved into p_o2 on its way to p (in cells). The event does not own them.
  EventCollision(Object *p_o1, Object *p_o2, Vector p);

  ///@{
  /// The object that moved. The world owns it; it lives at least until the end of the step.
  Object *getObject1() const;
  void setObject1(Object *p_new_o1);
  ///@}
  ///@{
  /// The object it ran into. The world owns it; it lives at least until the end of the step.
  Object *getObject2() const;
  void setObject2(Object *p_new_o2);
  ///@}
  ///@{
  /// Where the mover was going, in cells.
  Vector getPosition() const;
  void setPosition(Vector new_pos);
  ///@}

 private:
  Vector pos;
  Object *p_obj1;  // The object that moved.
  Object *p_obj2;  // The object it ran into.
};

}  // namespace ov

#endif
