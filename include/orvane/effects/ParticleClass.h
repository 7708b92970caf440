#ifndef OV_PARTICLE_CLASS_H
#define OV_PARTICLE_CLASS_H

namespace ov {

/// What addParticles() makes of each particle of a burst. The values are the
/// integers the older int form of addParticles() takes.
enum ParticleClass : int {
  PLAIN_PARTICLE = 0,     ///< A Particle: a small circle that drifts and fades out.
  FIREWORK_PARTICLE = 1,  ///< A Firework: a particle that leaves a trail of sparks.
};

}  // namespace ov

#endif
