/*
 * Holds an event's type as a string, UNDEFINED_EVENT until setType changes it.
 */
#include <orvane/core/Event.h>

namespace ov {

Event::Event() : event_type(UNDEFINED_EVENT) {}

Event::~Event() {}

void Event::setType(std::string new_type) { event_type = new_type; }

std::string Event::getType() const { return event_type; }

}  // namespace ov
