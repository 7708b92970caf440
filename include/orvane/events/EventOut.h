#ifndef OV_EVENT_OUT_H
#define OV_EVENT_OUT_H

#include <orvane/core/Event.h>

namespace ov {

/// The type of EventOut, delivered by the world manager.
const std::string OUT_EVENT = "ov-out";

/// Sent to an object whose move took it from inside the world boundary to outside.
class EventOut : public Event {
 public:
  /// An out-of-world event.
  EventOut();
};

}  // namespace ov

#endif
