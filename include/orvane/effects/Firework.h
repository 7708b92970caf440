#ifndef OV_FIREWORK_H
#define OV_FIREWORK_H

#include <orvane/effects/Particle.h>

namespace ov {

/// A particle that sinks slowly and leaves a trail: it is handed every step
/// event twice, so it ages two steps per step and drops two trail particles,
/// each half its size, a quarter of its starting age, fully opaque.
class Firework : public Particle {
 public:
  /// A firework particle: size in pixels, age in steps, opacity 0 ... 255, colour r, g, b.
  Firework(float size, int age, unsigned char opacity, unsigned char r, unsigned char g,
           unsigned char b);

  int eventHandler(const Event *p_event) override;

 private:
  // The values it was made with, for its trail.
  unsigned char r;
  unsigned char g;
  unsigned char b;
  unsigned char opacity;
  int age;
  float size;
};

}  // namespace ov

#endif
