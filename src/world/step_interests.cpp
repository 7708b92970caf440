/*
 * Holds the step-event interest lists in one manager, made on first use, that accepts only step
 * events.
 */
#include "world/step_interests.h"

#include <orvane/core/Manager.h>
#include <orvane/events/EventStep.h>

namespace ov {

namespace {

class StepInterests : public Manager {
 public:
  StepInterests() { setType("StepInterests"); }
  // Any other event type fails this check, so Manager::onEvent() delivers nothing for it.
  bool isValid(std::string event_type) const override { return event_type == STEP_EVENT; }
};

}  // namespace

Manager &stepInterests() {
  static StepInterests step_interests;
  return step_interests;
}

}  // namespace ov
