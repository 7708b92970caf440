#ifndef OV_EFFECTS_H
#define OV_EFFECTS_H

// The engine's ready-made effects: bursts of particles, precipitation that
// fills the world, and the title show. Every random choice comes from rand(),
// so a fixed random seed repeats an effect exactly.

#include <orvane/effects/ParticleClass.h>
#include <orvane/effects/Precipitation.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>

namespace ov {

/// The ready-made bursts of addParticles(ParticleType, ...).
enum ParticleType : int {
  SMOKE = 0,      ///< Grey, half-transparent smoke rising.
  SPARKS = 1,     ///< Orange sparks flying out every way at varied speeds.
  RINGS = 2,      ///< Pink particles flying out every way at one speed: a growing ring.
  FIREWORKS = 3,  ///< A few coloured Firework particles sent up, each leaving a trail.
};

/// The kinds of precipitation of addParticles(PrecipitationType, ...).
enum PrecipitationType : int {
  SNOW = 0,   ///< Slow white flakes that wobble.
  RAIN = 1,   ///< Fast grey drops.
  STARS = 2,  ///< A star field behind everything, small stars drifting slowest.
};

/// Adds count particles (count varied by count_spread) at position. Each value
/// is varied per particle by its spread: a real value by a uniform offset in
/// [-spread/2, spread/2], an integer one by rand() % spread - spread / 2, the
/// opacity wrapping past 0 and 255. color_spread moves every non-zero component
/// by one shared offset, kept within 0 ... 255. A zero direction gives each
/// particle a random one. particle_class chooses Particle or Firework.
/// 0, or -1 on failure (particles already made stay in the world).
int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int age, int age_spread, unsigned char opacity,
                 signed char opacity_spread, unsigned char r, unsigned char g, unsigned char b,
                 unsigned char color_spread, ParticleClass particle_class);

/// As above with the class as an integer: 0 for Particle, 1 for Firework; any
/// other value logs "addParticles(): Type N not defined." and gives -1 when a
/// particle was to be made.
/// Deprecated: pass a ParticleClass (PLAIN_PARTICLE, FIREWORK_PARTICLE).
int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int age, int age_spread, unsigned char opacity,
                 signed char opacity_spread, unsigned char r, unsigned char g, unsigned char b,
                 unsigned char color_spread, int particle_class);

/// A ready-made effect at position, scaled by scale, in color (CUSTOM keeps the
/// effect's own colour). An unknown type adds nothing and gives 0.
int addParticles(ParticleType type, Vector position, float scale, Color color);

/// Fills the whole world with precipitation travelling in direction; density 1
/// is one particle per 60 cells (120 for stars). extra is not used.
/// 0, or -1 on failure.
int addParticles(PrecipitationType type, ParticleDirection direction, float density, int extra);

/// Shows the engine's title show in the game loop until it ends by itself
/// (about three seconds) or a key is pressed; the game-over flag is left set.
/// 0, or -1 when the game manager is not started.
int splash();

}  // namespace ov

#endif
