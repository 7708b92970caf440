#ifndef OV_EVENT_STEP_H
#define OV_EVENT_STEP_H

#include <orvane/core/Event.h>

namespace ov {

/// The type of EventStep, delivered by the game manager.
const std::string STEP_EVENT = "ov-step";

/// Sent once per game-loop iteration with the number of iterations completed before it.
class EventStep : public Event {
 public:
  /// A step event with step count 0.
  EventStep();
  /// A step event with the given step count.
  explicit EventStep(int init_step_count);

  ///@{
  /// The number of game-loop iterations completed before this one.
  void setStepCount(int new_step_count);
  int getStepCount() const;
  ///@}

 private:
  int step_count;
};

}  // namespace ov

#endif
