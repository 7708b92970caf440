#ifndef OV_EVENT_OUT_H
#define OV_EVENT_OUT_H

#include <orvane/events/Event.h>

namespace ov {

const std::string OUT_EVENT = "ov-out";

// Sent to an object whose move took it from inside the world boundary to outside.
class EventOut : public Event {
 public:
  EventOut();
};

}  // namespace ov

#endif
