#ifndef OV_EVENTS_EVENT_FORWARD_H
#define OV_EVENTS_EVENT_FORWARD_H

// The old place of this header, kept for games that include it: the event base
// lives with the manager base that hands events out.

#include <orvane/core/Event.h>

#endif
