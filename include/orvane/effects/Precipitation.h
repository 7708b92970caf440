#ifndef OV_PRECIPITATION_H
#define OV_PRECIPITATION_H

#include <orvane/effects/Particle.h>
#include <orvane/geometry/Vector.h>

namespace ov {

/// The way precipitation travels; it re-enters from the opposite edge.
enum ParticleDirection : int {
  UP = 0,     ///< Towards smaller y.
  DOWN = 1,   ///< Towards larger y.
  LEFT = 2,   ///< Towards smaller x.
  RIGHT = 3,  ///< Towards larger x.
};

/// A particle that never ages: snow, rain or a drifting star. It starts at a
/// random place in the world, and when it leaves the world it comes back in
/// from beyond the edge it travels away from. With wobble on, its velocity is
/// jittered a little each step, staying near the velocity it started with.
class Precipitation : public Particle {
 public:
  /// A particle at a random place in the world travelling in direction (a
  /// ParticleDirection): size in pixels, opacity 0 ... 255, colour r, g, b. Give it a
  /// velocity; the world owns it.
  Precipitation(float size, int direction, unsigned char opacity, unsigned char r, unsigned char g,
                unsigned char b);

  int eventHandler(const Event *p_event) override;
  /// Whether the velocity is jittered a little each step (off by default).
  void setWobble(bool new_wobble);

 private:
  void wobbleVelocity();
  int reenter();

  ParticleDirection direction;
  Vector base_velocity;  // Taken from the velocity at the first wobble.
  bool wobble;
};

}  // namespace ov

#endif
