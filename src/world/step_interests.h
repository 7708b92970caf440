#ifndef OV_WORLD_STEP_INTERESTS_H
#define OV_WORLD_STEP_INTERESTS_H

// The objects registered for step events, kept with the world's other
// interest lists. Object::registerInterest() puts step interests here; the
// game manager, which sends the step event, hands it to this list as well as
// to its own (objects a game registered with it directly).

namespace ov {

class Manager;

/// The list of step-event interests: a manager that takes "ov-step" only.
Manager &stepInterests();

}  // namespace ov

#endif
