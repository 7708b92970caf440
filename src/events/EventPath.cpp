/*
 * Carries a Path and an integer status, which starts at 0 in both constructors. The event is
 * tagged PATH_EVENT.
 */
#include <orvane/events/EventPath.h>

namespace ov {

EventPath::EventPath() : status(0) { setType(PATH_EVENT); }

EventPath::EventPath(Path init_path) : status(0), path(init_path) { setType(PATH_EVENT); }

void EventPath::setStatus(int new_status) { status = new_status; }
int EventPath::getStatus() const { return status; }
void EventPath::setPath(Path new_path) { path = new_path; }
Path EventPath::getPath() const { return path; }

}  // namespace ov
