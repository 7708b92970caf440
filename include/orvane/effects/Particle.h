#ifndef OV_PARTICLE_H
#define OV_PARTICLE_H

#include <string>

#include <orvane/core/Event.h>
#include <orvane/world/Object.h>

namespace ov {

/// A small, short-lived, non-colliding object drawn as a filled circle. It ages
/// one step per step event and leaves the world when its age runs out or when
/// it moves outside the boundary. Particles take no ids: they are made by the
/// hundred, and a game's own objects keep the ids they would have had.
class Particle : public Object {
 public:
  /// A SPECTRAL particle of type "Particle", drawn as a circle of the colour r, g, b, put
  /// into the world. size in pixels; age in steps; opacity 0 (transparent) ... 255
  /// (opaque). Make it with new: the world owns it and deletes it when it dies.
  Particle(float size, int age, unsigned char opacity, unsigned char r, unsigned char g,
           unsigned char b);

  ///@{
  /// The steps left to live.
  int getAge() const;
  void setAge(int new_age);
  ///@}

  int eventHandler(const Event *p_event) override;

  /// A particle's own state is not written or read: both log a warning and
  /// fall back to the plain object attributes.
  std::string serialize(std::string attr) override;
  int deserialize(std::string text) override;

 private:
  int age;  // Steps left to live.
};

}  // namespace ov

#endif
