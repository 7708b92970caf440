/*
 * Holds a collision between two objects and the position where it happened. The object pointers
 * are stored as given and never owned or checked here. Each constructor tags the event as
 * COLLISION_EVENT.
 */
#include <orvane/events/EventCollision.h>

namespace ov {

// Both objects start null and the position starts at Vector's default of (0,0).
EventCollision::EventCollision() : p_obj1(nullptr), p_obj2(nullptr) { setType(COLLISION_EVENT); }

EventCollision::EventCollision(Object *p_o1, Object *p_o2, Vector p)
    : pos(p), p_obj1(p_o1), p_obj2(p_o2) {
  setType(COLLISION_EVENT);
}

Object *EventCollision::getObject1() const { return p_obj1; }
void EventCollision::setObject1(Object *p_new_o1) { p_obj1 = p_new_o1; }
Object *EventCollision::getObject2() const { return p_obj2; }
void EventCollision::setObject2(Object *p_new_o2) { p_obj2 = p_new_o2; }
Vector EventCollision::getPosition() const { return pos; }
void EventCollision::setPosition(Vector new_pos) { pos = new_pos; }

}  // namespace ov
