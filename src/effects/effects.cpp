/*
 * Creates bursts of particles. The general addParticles draws each particle's attributes from
 * rand() around given values. The ready-made types fill an Effect and call it. The precipitation
 * form scatters Precipitation drops over the world. splash() runs the game loop around a Splash
 * object. Zero spreads skip their draws, so the order and number of rand() calls depend on the
 * arguments. A fixed seed therefore replays a burst only with the same arguments.
 */
#include <orvane/effects/effects.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/effects/Firework.h>
#include <orvane/effects/Particle.h>
#include <orvane/effects/Splash.h>
#include <orvane/graphics/utility.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/WorldManager.h>

namespace ov {

namespace {

const char *const CREATE_FAILED = "addParticles(): Error!  Unable to create new Particle!";

// A real value moved by a uniform offset in [-spread/2, spread/2]. No spread, no draw.
float spreadReal(float value, float spread) {
  // Skipping the draw leaves the rand() sequence untouched for the draws that follow.
  if (spread == 0)
    return value;
  // unit lies in [0, 1]: value 10 with spread 4 lands in [8, 12].
  double unit = (double)std::rand() / (double)RAND_MAX;
  return (float)((double)value + unit * (double)spread - (double)spread / 2);
}

// An integer value moved by rand() % spread - spread / 2. No spread, no draw.
long long spreadInt(long long value, int spread) {
  // Value 20 with spread 10 gives 20 + (0..9) - 5, that is 15 to 24.
  if (spread == 0)
    return value;
  // In 64 bits: with the most negative spread the offset passes the int range.
  return value + (long long)(std::rand() % spread) - spread / 2;
}

int clampToInt(long long value) {
  return (int)std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX);
}

unsigned char clampComponent(int value) { return (unsigned char)std::min(std::max(value, 0), 255); }

// A random direction: each axis the difference of two draws, first x then y.
Vector randomDirection() {
  // dx and dy each lie in [-1, 1]; x is drawn before y, two draws per axis.
  int first = std::rand();
  int second = std::rand();
  float dx = (float)((double)(first - second) / (double)RAND_MAX);
  first = std::rand();
  second = std::rand();
  float dy = (float)((double)(first - second) / (double)RAND_MAX);
  return Vector(dx, dy);
}

Particle *newParticle(int particle_class, float size, int age, unsigned char opacity,
                      unsigned char r, unsigned char g, unsigned char b) {
  // With nothrow, a failed allocation yields null instead of throwing; addParticles checks for it.
  if (particle_class == FIREWORK_PARTICLE)
    return new (std::nothrow) Firework(size, age, opacity, r, g, b);
  return new (std::nothrow) Particle(size, age, opacity, r, g, b);
}

// The arguments of the general form, as the ready-made effects fill them in.
struct Effect {
  // Fields a type leaves unset stay 0, so their spreads cost no draws.
  int count = 0;
  int count_spread = 0;
  Vector direction;
  float direction_spread = 0;
  float size = 0;
  float size_spread = 0;
  float speed = 0;
  float speed_spread = 0;
  int age = 0;
  int age_spread = 0;
  unsigned char opacity = 0;
  signed char opacity_spread = 0;
  unsigned char r = 0, g = 0, b = 0;
  unsigned char color_spread = 0;
  ParticleClass particle_class = PLAIN_PARTICLE;

  void setColor(unsigned char new_r, unsigned char new_g, unsigned char new_b) {
    r = new_r;
    g = new_g;
    b = new_b;
  }
};

// False for a type that is not one of the four.
bool effectFor(ParticleType type, float x, Effect &e) {
  // x scales counts, sizes and ages. SMOKE with x = 1 gives 20 particles aged 20, spread 5, rising
  // along (0, -1).
  switch (type) {
    case SMOKE:
      e.count = toInt(20 * x);
      e.direction = Vector(0, -1);
      e.direction_spread = 0.3f * x / 2;
      e.size = 5 * x / 1.5f;
      e.size_spread = 0.15f * x;
      e.speed = 0.2f;
      e.speed_spread = 0.05f;
      e.age = toInt(20 * x);
      e.age_spread = toInt(5 * x);
      e.opacity = 128;
      e.opacity_spread = 50;
      e.setColor(128, 128, 128);
      e.color_spread = 50;
      return true;
    case SPARKS:
      e.count = toInt(50 * x);
      e.count_spread = toInt(20 * x);
      e.size = 1.5f * x;
      // The speed spread equals the speed, so speeds range from half to one and a half times it.
      e.speed = e.speed_spread = 0.08f * (1 + x / 4);
      e.age = e.age_spread = toInt(15 * x);
      e.opacity = 255;
      e.opacity_spread = 75;
      e.setColor(255, 69, 0);
      return true;
    case RINGS:
      // RINGS leaves the direction zero, so each particle flies off in its own random direction,
      // with no size or age spread.
      e.count = toInt(50 * x);
      e.size = 2.5f * x;
      e.speed = 0.08f * (1 + x / 4);
      e.age = toInt(10 * x);
      e.opacity = 255;
      e.opacity_spread = 75;
      e.setColor(255, 20, 147);
      return true;
    case FIREWORKS:
      e.count = toInt(4 * x);
      e.count_spread = toInt(5 * x);
      e.direction = Vector(0, -1);
      e.direction_spread = 1.5f;
      e.size = 2 * x;
      // With x = 3 the speed is 0.1 * (1 + 3 / 3) = 0.2.
      e.speed = e.speed_spread = 0.1f * (1 + x / 3);
      e.age = e.age_spread = toInt(20 * x);
      e.opacity = 255;
      e.opacity_spread = 75;
      e.setColor(255, 69, 0);
      e.color_spread = 255;
      e.particle_class = FIREWORK_PARTICLE;
      return true;
  }
  return false;
}

}  // namespace

int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int age, int age_spread, unsigned char opacity,
                 signed char opacity_spread, unsigned char r, unsigned char g, unsigned char b,
                 unsigned char color_spread, int particle_class) {
  LogManager &log = LogManager::getInstance();
  // The count varies like the other integer values, drawn once for the burst.
  long long total = spreadInt(count, count_spread);

  // A drawn total of zero or less makes no particles and returns 0.
  for (long long i = 0; i < total; i++) {
    // The opacity wraps modulo 256: 255 + 20 gives 19.
    unsigned char p_opacity = (unsigned char)(spreadInt(opacity, opacity_spread) & 0xFF);
    int p_age = clampToInt(spreadInt(age, age_spread));
    float p_size = spreadReal(size, size_spread);
    unsigned char p_r = r, p_g = g, p_b = b;
    if (color_spread != 0) {
      // color_spread 50 gives rand() % 50 - 25, an offset from -25 to 24.
      int offset = std::rand() % color_spread - color_spread / 2;
      // A component of 0 stays 0, so the hue keeps its character.
      if (p_r != 0)
        p_r = clampComponent(p_r + offset);
      if (p_g != 0)
        p_g = clampComponent(p_g + offset);
      if (p_b != 0)
        p_b = clampComponent(p_b + offset);
    }

    // Checked after the first particle's draws; an unknown class stops with -1 before any particle
    // is created.
    if (particle_class != PLAIN_PARTICLE && particle_class != FIREWORK_PARTICLE) {
      log.writeLog("addParticles(): Type %d not defined.", particle_class);
      return -1;
    }
    Particle *p_particle = newParticle(particle_class, p_size, p_age, p_opacity, p_r, p_g, p_b);
    // Particles made before the failure stay in place.
    if (!p_particle) {
      log.writeLog("%s", CREATE_FAILED);
      return -1;
    }

    Vector p_direction = direction;
    // A zero direction draws a random one and ignores direction_spread.
    if (direction.isZero()) {
      p_direction = randomDirection();
    } else if (direction_spread != 0) {
      p_direction.setX(spreadReal(direction.getX(), direction_spread));
      p_direction.setY(spreadReal(direction.getY(), direction_spread));
    }
    // Normalizing before scaling makes the drawn speed the velocity's magnitude.
    p_direction.normalize();
    p_direction.scale(spreadReal(speed, speed_spread));

    // x is drawn before y, after the speed.
    float x = spreadReal(position.getX(), position_spread);
    float y = spreadReal(position.getY(), position_spread);
    p_particle->setPosition(Vector(x, y));
    p_particle->setVelocity(p_direction);
  }
  return 0;
}

int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int age, int age_spread, unsigned char opacity,
                 signed char opacity_spread, unsigned char r, unsigned char g, unsigned char b,
                 unsigned char color_spread, ParticleClass particle_class) {
  // Forwards to the int form, which checks the class.
  return addParticles(count, count_spread, position, position_spread, direction, direction_spread,
                      size, size_spread, speed, speed_spread, age, age_spread, opacity,
                      opacity_spread, r, g, b, color_spread, (int)particle_class);
}

int addParticles(ParticleType type, Vector position, float scale, Color color) {
  Effect e;
  // An unknown type adds nothing and returns 0.
  if (!effectFor(type, scale, e))
    return 0;
  colorToRGB(color, e.r, e.g, e.b);
  // The position gets no spread in the ready-made effects.
  return addParticles(e.count, e.count_spread, position, 0, e.direction, e.direction_spread, e.size,
                      e.size_spread, e.speed, e.speed_spread, e.age, e.age_spread, e.opacity,
                      e.opacity_spread, e.r, e.g, e.b, e.color_spread, e.particle_class);
}

int addParticles(PrecipitationType type, ParticleDirection direction, float density, int) {
  LogManager &log = LogManager::getInstance();
  Box boundary = WorldManager::getInstance().getBoundary();
  // Counts scale with the world's area: 80 by 24 is 1920 cells, so SNOW at density 1 gives 32
  // drops and STARS 16.
  float cells = boundary.getHorizontal() * boundary.getVertical();

  int count = 0;
  // White at half opacity and altitude 4, unless the type changes them.
  unsigned char r = 255, g = 255, b = 255, opacity = 128;
  int altitude = 4;
  bool wobble = false;
  switch (type) {
    case SNOW:
      count = toInt(cells / 60 * density);
      wobble = true;
      break;
    case RAIN:
      count = toInt(cells / 60 * density);
      r = g = b = 128;
      break;
    case STARS:
      count = toInt(cells / 120 * density);
      opacity = 255;
      altitude = 0;
      break;
    default: return 0;
  }

  // Every size and velocity is drawn before any particle draws its start.
  struct Drop {
    float size;
    Vector velocity;
  };
  std::vector<Drop> drops;
  try {
    // A negative count reserves nothing, and the loop below then makes no drops.
    drops.reserve((size_t)std::max(count, 0));
  } catch (const std::exception &) {  // A density far beyond what memory holds.
    log.writeLog("%s", CREATE_FAILED);
    return -1;
  }
  for (int i = 0; i < count; i++) {
    float size, speed;
    if (type == SNOW) {
      // Integer division makes (rand() % 20) / 10 either 0 or 1, so snow sizes are 3 or 4.
      size = (float)((std::rand() % 20) / 10 + 3);
      speed = 0.25f;
    } else if (type == RAIN) {
      size = 3;
      speed = 0.75f;
    } else {
      // Small stars move slowly, like a distant field.
      int c = std::rand() % 10 + 4;
      size = 20.0f / (float)c;
      speed = 1.0f / (float)c;
    }
    Vector velocity;
    switch (direction) {
      case UP: velocity = Vector(0, -speed); break;
      case DOWN: velocity = Vector(0, speed); break;
      case LEFT: velocity = Vector(-speed, 0); break;
      case RIGHT: velocity = Vector(speed, 0); break;
      // An unsupported direction stops before any drop has been created.
      default:
        log.writeLog("addParticles(): Error! Direction %d not supported.", (int)direction);
        return -1;
    }
    drops.push_back(Drop{size, velocity});
  }

  for (const Drop &drop : drops) {
    Precipitation *p_drop =
        new (std::nothrow) Precipitation(drop.size, direction, opacity, r, g, b);
    if (!p_drop) {
      log.writeLog("%s", CREATE_FAILED);
      return -1;
    }
    p_drop->setVelocity(drop.velocity);
    p_drop->setAltitude(altitude);
    p_drop->setWobble(wobble);
  }
  return 0;
}

int splash() {
  LogManager &log = LogManager::getInstance();
  GameManager &game_manager = GameManager::getInstance();
  log.writeLog(10, "splash(): Started.");
  // The loop is run only for a game manager that has been started.
  if (!game_manager.isStarted()) {
    log.writeLog("splash(): Error! Cannot run splash screen until game manger is started.");
    return -1;
  }
  // Not kept here; the Splash marks itself for deletion when its show ends or a key is pressed.
  new Splash;
  game_manager.run();
  // Logged once run() returns.
  log.writeLog(10, "splash(): Finished.");
  return 0;
}

}  // namespace ov
