/*
 * A circle-shaped particle that counts its age down once per step it is handed. It asks the world
 * manager to delete it when the age reaches 0 or when it leaves the world. Serialization only
 * warns and defers to Object.
 */
#include <orvane/effects/Particle.h>

#include <climits>

#include <orvane/core/LogManager.h>
#include <orvane/events/EventOut.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/Shape.h>
#include <orvane/world/WorldManager.h>

namespace ov {

namespace {
const int PARTICLE_ALTITUDE = 3;
}  // namespace

Particle::Particle(float size, int new_age, unsigned char opacity, unsigned char r, unsigned char g,
                   unsigned char b)
    : age(new_age) {
  setSolidness(SPECTRAL);
  setType("Particle");
  setAltitude(PARTICLE_ALTITUDE);
  releaseId();

  Shape circle;
  circle.setType(CIRCLE);
  circle.setColor(r, g, b);
  circle.setSize(size);
  circle.setOpacity(opacity);
  setShape(circle);

  registerInterest(STEP_EVENT);
}

int Particle::getAge() const { return age; }

void Particle::setAge(int new_age) { age = new_age; }

int Particle::eventHandler(const Event *p_event) {
  if (p_event->getType() == STEP_EVENT) {
    if (age > INT_MIN)  // A particle marked already may still be handed steps.
      age--;
    // With age 1 the step takes it to 0, and it is marked. A particle made with age 0 reaches -1
    // on its first step and is marked too.
    if (age > 0)
      return 1;
    WorldManager::getInstance().markForDelete(this);
    return 1;
  }
  if (p_event->getType() == OUT_EVENT) {
    WorldManager::getInstance().markForDelete(this);
    return 1;
  }
  // Events other than step and out are reported as not handled.
  return 0;
}

std::string Particle::serialize(std::string attr) {
  LogManager::getInstance().writeLog(
      1, "Particle::serialize(): Warning!  Particles attributes are not serialized");
  // Only Object's state is written; the age and shape set here are not.
  return Object::serialize(attr);
}

int Particle::deserialize(std::string text) {
  LogManager::getInstance().writeLog(
      1, "Particle::deserialize(): Warning! Cannot deserialize particles.");
  return Object::deserialize(text);
}

}  // namespace ov
