#ifndef OV_EVENT_COLLISION_H
#define OV_EVENT_COLLISION_H

#include <orvane/events/Event.h>
#include <orvane/geometry/Vector.h>

namespace ov {

class Object;

const std::string COLLISION_EVENT = "ov-collision";

// Sent straight to both objects when a move makes two solid objects meet.
class EventCollision : public Event {
 public:
  EventCollision();
  EventCollision(Object *p_o1, Object *p_o2, Vector p);

  Object *getObject1() const;
  void setObject1(Object *p_new_o1);
  Object *getObject2() const;
  void setObject2(Object *p_new_o2);
  Vector getPosition() const;  // Where the mover was going.
  void setPosition(Vector new_pos);

 private:
  Vector pos;
  Object *p_obj1;  // The object that moved.
  Object *p_obj2;  // The object it ran into.
};

}  // namespace ov

#endif
