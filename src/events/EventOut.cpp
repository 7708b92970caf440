/*
 * An event with no data of its own, tagged OUT_EVENT by its constructor.
 */
#include <orvane/events/EventOut.h>

namespace ov {

EventOut::EventOut() { setType(OUT_EVENT); }

}  // namespace ov
