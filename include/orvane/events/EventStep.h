#ifndef OV_EVENT_STEP_H
#define OV_EVENT_STEP_H

#include <orvane/events/Event.h>

namespace ov {

const std::string STEP_EVENT = "ov-step";

// Sent once per game-loop iteration with the number of iterations completed before it.
class EventStep : public Event {
 public:
  EventStep();
  explicit EventStep(int init_step_count);

  void setStepCount(int new_step_count);
  int getStepCount() const;

 private:
  int step_count;
};

}  // namespace ov

#endif
