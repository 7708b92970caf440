// The engine's effects: the title show, then bursts of smoke, sparks, rings
// and fireworks under snow, rain and a drifting star field.
//
// Run it from the build's bin directory (it needs ov-font.ttf there). Any key
// skips the title show; the demo then cycles through the three kinds of
// precipitation, a burst of each effect going off in turn, and ends by itself
// after a while. With ORVANE_SCREENSHOT set to a file name it skips the title
// show, sets everything off at once, saves one picture of the window there and
// ends (see scripts/screenshot-example effects_demo).

#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/effects/effects.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "window_picture.h"

namespace {

float across() { return (float)ov::DisplayManager::getInstance().getHorizontalChars(); }
float down() { return (float)ov::DisplayManager::getInstance().getVerticalChars(); }

const int PHASE_STEPS = 180;  // Steps of each kind of precipitation.
const int BURST_EVERY = 30;   // Steps between bursts.
const int SCREENSHOT_STEP = 22;

struct Burst {
  ov::ParticleType type;
  const char *name;
  float x, y;  // Fractions of the view.
  float scale;
  ov::Color color;
};

const Burst BURSTS[] = {
    {ov::SMOKE, "smoke", 0.15f, 0.8f, 1.5f, ov::CUSTOM},
    {ov::SPARKS, "sparks", 0.38f, 0.5f, 1.5f, ov::CUSTOM},
    {ov::RINGS, "rings", 0.62f, 0.45f, 1.5f, ov::CUSTOM},
    {ov::FIREWORKS, "fireworks", 0.85f, 0.6f, 2.0f, ov::CUSTOM},
};

struct Weather {
  ov::PrecipitationType type;
  ov::ParticleDirection direction;
  float density;
  const char *name;
};

const Weather WEATHER[] = {
    {ov::SNOW, ov::DOWN, 0.6f, "snow"},
    {ov::RAIN, ov::DOWN, 0.8f, "rain"},
    {ov::STARS, ov::LEFT, 1.0f, "stars drifting left"},
};

void addBurst(const Burst &burst, float scale) {
  ov::addParticles(burst.type, ov::Vector(across() * burst.x, down() * burst.y), scale,
                   burst.color);
}

void clearPrecipitation() {
  ov::WorldManager::getInstance().markForDelete(
      ov::WorldManager::getInstance().objectsOfType("Precipitation"));
}

// Runs the show: the weather changes every PHASE_STEPS steps and a burst goes
// off every BURST_EVERY steps. It draws the captions, last of all (top
// altitude, made last), and with a screenshot file saves the picture before
// the loop shows it.
class Director : public ov::Object {
 public:
  explicit Director(std::string screenshot) : screenshot_file(screenshot) {
    setSolidness(ov::SPECTRAL);
    setAltitude(ov::MAX_ALTITUDE);
    registerInterest(ov::STEP_EVENT);
    if (!screenshot_file.empty())
      caption = "smoke, sparks, rings and fireworks under snow, rain and stars";
  }

  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() != ov::STEP_EVENT)
      return 0;
    if (!screenshot_file.empty()) {
      steps++;
      return 1;
    }
    if (steps % PHASE_STEPS == 0) {
      int phase = steps / PHASE_STEPS;
      if (phase == 3) {
        ov::GameManager::getInstance().setGameOver();
        return 1;
      }
      clearPrecipitation();
      ov::addParticles(WEATHER[phase].type, WEATHER[phase].direction, WEATHER[phase].density, 0);
      weather = WEATHER[phase].name;
    }
    if (steps % BURST_EVERY == 0) {
      const Burst &burst = BURSTS[(steps / BURST_EVERY) % 4];
      addBurst(burst, burst.scale);
      caption = burst.name;
    }
    steps++;
    return 1;
  }

  int draw() override {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    display.drawString(ov::Vector(across() / 2, 1), "Orvane effects demo", ov::JUSTIFY_CENTER,
                       ov::WHITE);
    std::string line = weather.empty() ? caption : caption + "  -  " + weather;
    display.drawString(ov::Vector(across() / 2, down() - 2), line, ov::JUSTIFY_CENTER, ov::YELLOW);
    if (!screenshot_file.empty() && steps >= SCREENSHOT_STEP)
      savePictureAndEnd(screenshot_file, "effects_demo");
    return 0;
  }

 private:
  std::string screenshot_file;
  int steps = 0;
  std::string caption;
  std::string weather;
};

}  // namespace

int main() {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr, "effects_demo: the engine did not start; see orvane.log\n");
    game.shutDown();
    return 1;
  }
  const char *screenshot = std::getenv("ORVANE_SCREENSHOT");
  if (screenshot) {
    // Everything at once, the same picture every time. Made before the
    // director, so that it draws last and sees the whole picture.
    std::srand(2025);
    for (const Weather &weather : WEATHER)
      ov::addParticles(weather.type, weather.direction, weather.density / 2, 0);
    for (const Burst &burst : BURSTS)
      addBurst(burst, 2.5f);
  } else {
    ov::splash();
  }

  new Director(screenshot ? screenshot : "");
  game.run();
  game.shutDown();
  return 0;
}
