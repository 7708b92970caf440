#ifndef OV_CORE_OBJECT_DELIVERY_H
#define OV_CORE_OBJECT_DELIVERY_H

// The manager base keeps objects on its interest lists without knowing what an
// object is: objects belong to the world, above it. The world manager registers
// how one object is handed an event when it is made, which is before any object
// can exist (every object inserts itself into the world manager).

namespace ov {

class Event;
class Object;

namespace object_delivery {

/// Hands the event to the object when it is active: true when it was handed.
using Deliver = bool (*)(Object *p_o, const Event *p_event);

/// Registered by the world manager; null forgets it.
void set(Deliver deliver);
/// The registered delivery, or null when none was registered.
Deliver get();

}  // namespace object_delivery
}  // namespace ov

#endif
