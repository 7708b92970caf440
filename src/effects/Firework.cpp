/*
 * A particle that, on each step it is handed, spawns a trail particle at its position in its own
 * colour. The trail gets half its starting size and a quarter of its starting age. A small
 * constant acceleration along +y bends its path.
 */
#include <orvane/effects/Firework.h>

#include <orvane/events/EventStep.h>

namespace ov {

Firework::Firework(float new_size, int new_age, unsigned char new_opacity, unsigned char new_r,
                   unsigned char new_g, unsigned char new_b)
    : Particle(new_size, new_age, new_opacity, new_r, new_g, new_b),
      r(new_r),
      g(new_g),
      b(new_b),
      opacity(new_opacity),
      age(new_age),
      size(new_size) {
  setType("Firework");
  setAcceleration(Vector(0, 0.01f));
  registerInterest(STEP_EVENT);  // A second time: it ages, and trails, twice as fast.
}

int Firework::eventHandler(const Event *p_event) {
  int result = Particle::eventHandler(p_event);
  if (p_event->getType() != STEP_EVENT)
    return result;
  // Uses the values from construction, not the decremented age: size 4 and age 40 give trails of
  // size 2 and age 10.
  Particle *p_trail = new Particle(size / 2, age / 4, 255, r, g, b);
  p_trail->setPosition(getPosition());
  // Step events always report handled, whatever the base returned.
  return 1;
}

}  // namespace ov
