/*
 * Carries the game loop's step count, which is 0 unless given, tagged STEP_EVENT.
 */
#include <orvane/events/EventStep.h>

namespace ov {

EventStep::EventStep() : step_count(0) { setType(STEP_EVENT); }

EventStep::EventStep(int init_step_count) : step_count(init_step_count) { setType(STEP_EVENT); }

void EventStep::setStepCount(int new_step_count) { step_count = new_step_count; }

int EventStep::getStepCount() const { return step_count; }

}  // namespace ov
