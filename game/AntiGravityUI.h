#ifndef GRAVITY_FLIP_ANTI_GRAVITY_UI_H
#define GRAVITY_FLIP_ANTI_GRAVITY_UI_H

#include <string>

#include <orvane/events/Event.h>

const std::string ANTI_GRAVITY_UI_EVENT = "AntiGravity UI";

// A game event type for the charge display. The charge travels in view events
// today, so nothing sends this one.
class AntiGravityUI : public ov::Event {
 public:
  AntiGravityUI();
};

#endif
