// A saucer with blinking lights drifts across a twinkling night sky.
//
// Shows the sprite side of the engine: sprite files loaded by the resource
// manager, objects that show them, animation speed, transparent cells, cells
// coloured one by one (a palette and colour maps), and a string drawn straight
// onto the display.
//
// Run it from the build's bin directory (it needs ov-font.ttf there). It ends
// by itself after a while. With ORVANE_SCREENSHOT set to a file name it saves
// one picture of the window there and ends at once (see
// scripts/screenshot-example sprite_demo).

#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/core/LogManager.h>
#include <orvane/events/EventOut.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/loop/GameManager.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "sprite_text.h"
#include "window_picture.h"

namespace {

// The window in cells: the demo lays itself out on whatever the configuration asks for.
float across() { return (float)ov::DisplayManager::getInstance().getHorizontalChars(); }
float down() { return (float)ov::DisplayManager::getInstance().getVerticalChars(); }

// '#' cells are transparent, so the stars behind the saucer show through. The
// "fg" map under each frame lights the dome red and the running lights amber;
// '.' cells keep the sprite's cyan.
const char *const SAUCER_SPRITE =
    "<HEADER>\n"
    "frames 4\n"
    "width 11\n"
    "height 3\n"
    "color cyan\n"
    "transparency #\n"
    "slowdown 6\n"
    "palette r #ff3030\n"
    "palette y #ffd040\n"
    "</HEADER>\n"
    "<BODY>\n"
    "####_^_####\n"
    "#/o-----o\\#\n"
    "<=========>\n"
    "fg\n"
    ".....r.....\n"
    "..y.....y..\n"
    "...........\n"
    "end\n"
    "####_^_####\n"
    "#/-o---o-\\#\n"
    "<=========>\n"
    "fg\n"
    ".....r.....\n"
    "...y...y...\n"
    "...........\n"
    "end\n"
    "####_^_####\n"
    "#/--o-o--\\#\n"
    "<=========>\n"
    "fg\n"
    ".....r.....\n"
    "....y.y....\n"
    "...........\n"
    "end\n"
    "####_^_####\n"
    "#/---o---\\#\n"
    "<=========>\n"
    "fg\n"
    ".....r.....\n"
    ".....y.....\n"
    "...........\n"
    "end\n"
    "</BODY>\n"
    "<FOOTER>\n"
    "version 1\n"
    "</FOOTER>\n";

const char *const STAR_SPRITE =
    "<HEADER>\n"
    "frames 3\n"
    "width 1\n"
    "height 1\n"
    "color yellow\n"
    "slowdown 9\n"
    "</HEADER>\n"
    "<BODY>\n"
    ".\nend\n"
    "+\nend\n"
    "*\nend\n"
    "</BODY>\n"
    "<FOOTER>\n"
    "version 1\n"
    "</FOOTER>\n";

class Saucer : public ov::Object {
 public:
  Saucer() {
    setType("Saucer");
    setSprite("saucer");
    setSolidness(ov::SPECTRAL);
    setAltitude(3);
    setPosition(ov::Vector(across() * 0.28f, down() * 0.42f));
    setVelocity(ov::Vector(0.4f, 0));
  }

  // Leaving the world on the right brings it back on the left.
  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() != ov::OUT_EVENT)
      return 0;
    setPosition(ov::Vector(-6, getPosition().getY()));
    return 1;
  }
};

class Star : public ov::Object {
 public:
  Star(float x, float y, int phase) {
    setSprite("star");
    setSolidness(ov::SPECTRAL);
    setAltitude(0);
    setPosition(ov::Vector(x, y));
    // Stars twinkle out of step with one another.
    ov::Animation twinkle = getAnimation();
    twinkle.setIndex(phase % 3);
    twinkle.setSlowdownCount(phase % 9);
    setAnimation(twinkle, false);
  }
};

// Draws the caption: drawing needs no sprite.
class Caption : public ov::Object {
 public:
  Caption() {
    setSolidness(ov::SPECTRAL);
    setAltitude(3);
    setPosition(ov::Vector(across() / 2, 2));
  }
  int draw() override {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    display.drawString(ov::Vector(across() / 2, 2), "Orvane sprite demo", ov::JUSTIFY_CENTER,
                       ov::WHITE);
    return display.drawString(ov::Vector(across() / 2, down() - 3),
                              "a 4-frame sprite, slowdown 6, '#' transparent", ov::JUSTIFY_CENTER,
                              ov::GREEN);
  }
};

// Ends the demo after a number of steps. With a screenshot file it is drawn last
// (top altitude) and saves the picture before the loop shows it.
class Director : public ov::Object {
 public:
  Director(int steps, std::string screenshot) : steps_left(steps), screenshot_file(screenshot) {
    setSolidness(ov::SPECTRAL);
    setAltitude(ov::MAX_ALTITUDE);
    registerInterest(ov::STEP_EVENT);
  }

  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() != ov::STEP_EVENT)
      return 0;
    if (--steps_left <= 0 && screenshot_file.empty())
      ov::GameManager::getInstance().setGameOver();
    return 1;
  }

  int draw() override {
    if (steps_left > 0 || screenshot_file.empty())
      return 0;
    savePictureAndEnd(screenshot_file, "sprite_demo");
    return 0;
  }

 private:
  int steps_left;
  std::string screenshot_file;
};

}  // namespace

int main() {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr, "sprite_demo: the engine did not start; see orvane.log\n");
    game.shutDown();
    return 1;
  }
  if (loadSpriteText(SAUCER_SPRITE, "saucer") != 0 || loadSpriteText(STAR_SPRITE, "star") != 0) {
    std::fprintf(stderr, "sprite_demo: a sprite did not load; see orvane.log\n");
    game.shutDown();
    return 1;
  }

  // Places on an 80 x 24 sky, stretched to the window.
  const float stars[][2] = {{3, 4},   {11, 15}, {17, 7},  {26, 18}, {34, 5},  {41, 13},
                            {47, 19}, {53, 8},  {60, 16}, {66, 4},  {72, 11}, {77, 18},
                            {8, 20},  {30, 9},  {57, 3},  {69, 21}, {14, 11}, {44, 6}};
  int phase = 0;
  for (const auto &star : stars)
    new Star((float)(int)(star[0] * across() / 80), (float)(int)(star[1] * down() / 24),
             phase += 4);
  new Saucer;
  new Caption;

  const char *screenshot = std::getenv("ORVANE_SCREENSHOT");
  new Director(screenshot ? 45 : 450, screenshot ? screenshot : "");

  game.run();
  game.shutDown();
  return 0;
}
