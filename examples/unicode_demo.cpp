// A corner of a dungeon in box-drawing lines, lit by the player's torch, a
// dragon in orange true colour, and a framed message log that wraps and
// scrolls coloured UTF-8 text.
//
// Shows the Unicode side of the engine: UTF-8 strings drawn one code point
// per cell, cells with a background colour of their own (the floor lit by
// distance, water, a health bar), lines and blocks that join from cell to
// cell, a sprite file in UTF-8 with a "#rrggbb" colour and a non-ASCII
// transparent cell over the lit floor, view objects framed in box-drawing
// lines, and a TextBox with inline colour marks.
//
// Run it from the build's bin directory (it needs ov-font.ttf there). It ends
// by itself after a while. With ORVANE_SCREENSHOT set to a file name it saves
// one picture of the window there and ends at once (see
// scripts/screenshot-example unicode_demo).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/core/utf8.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Rgb.h>
#include <orvane/loop/GameManager.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/TextBox.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>
#include "sprite_text.h"
#include "window_picture.h"

namespace {

// '·' cells are transparent, so the floor shows around the dragon.
const char *const DRAGON_SPRITE =
    "<HEADER>\n"
    "frames 2\n"
    "width 5\n"
    "height 2\n"
    "color #ff8800\n"
    "transparency ·\n"
    "slowdown 8\n"
    "</HEADER>\n"
    "<BODY>\n"
    "·╱▀▀◣\n"
    "◢█▄█·\n"
    "end\n"
    "·╲▀▀◣\n"
    "◢█▄█·\n"
    "end\n"
    "</BODY>\n"
    "<FOOTER>\n"
    "version 1\n"
    "</FOOTER>\n";

// The map, one string per row, drawn from its top-left cell in white; then
// its features over it in their colours.
const char *const MAP[] = {
    "╔═══════════╦══════════════╗   ♣ ♣",  "║···········║··············║  ♣ ♣ ♣",
    "║··@········+······♦·······║ ♣  ≈≈≈", "║···········║··············║   ≈≈≈≈≈",
    "╠═════+═════╝··············║  ≈≈≈≈",  "║········································",
    "║··†····░░▒▒▓▓██···········║",        "╚══════════════════════════╝",
};

struct Feature {
  int x, y;
  const char *text;
  ov::Color color;
};
const Feature FEATURES[] = {
    {31, 0, "♣ ♣", ov::GREEN},      {30, 1, "♣ ♣ ♣", ov::GREEN}, {29, 2, "♣", ov::GREEN},
    {32, 2, "≈≈≈", ov::CYAN},       {31, 3, "≈≈≈≈≈", ov::CYAN},  {30, 4, "≈≈≈≈", ov::CYAN},
    {3, 2, "@", ov::YELLOW},        {19, 2, "♦", ov::MAGENTA},   {3, 6, "†", ov::RED},
    {8, 6, "░░▒▒▓▓██", ov::YELLOW}, {12, 2, "+", ov::YELLOW},    {6, 4, "+", ov::YELLOW},
};

// The background of a map cell: walls dark, water deep blue, trees dark
// green, the floor lit by the player's torch, fading with distance.
ov::Rgb backgroundAt(int x, int y, char32_t code) {
  if (code >= 0x2550 && code <= 0x256C)
    return ov::Rgb{28, 28, 44};
  if (code == U'≈')
    return ov::Rgb{8, 30, 90};
  if (code == U'♣')
    return ov::Rgb{6, 36, 10};
  // Cells are taller than wide: a row counts as about 1.6 columns.
  float distance = std::hypot((float)x - 3, ((float)y - 2) * 1.6f);
  float light = std::fmax(0.0f, 1 - distance / 16);
  return ov::Rgb{(unsigned char)(14 + 110 * light), (unsigned char)(12 + 80 * light),
                 (unsigned char)(10 + 36 * light)};
}

class Map : public ov::Object {
 public:
  Map() {
    setSolidness(ov::SPECTRAL);
    setAltitude(0);
  }
  int draw() override {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    for (int row = 0; row < 8; row++)
      drawCells(0, row, MAP[row], ov::Rgb{200, 200, 210});
    for (const Feature &f : FEATURES)
      drawCells(f.x, f.y, f.text, ov::toRgb(f.color));
    display.drawString(ov::Vector(40, 1), u8"Ελληνικά · Кириллица · Français · → ↑ ←",
                       ov::JUSTIFY_CENTER, ov::GREEN);
    // A health bar of cell backgrounds: 12 of 20.
    for (int i = 0; i < 20; i++)
      display.drawChar(ov::Vector(54.0f + (float)i, 10), U' ', ov::rgb::WHITE,
                       i < 12 ? ov::Rgb{200, 30, 30} : ov::Rgb{60, 10, 10});
    display.drawString(ov::Vector(54, 10), "HP 12/20", ov::JUSTIFY_LEFT, ov::rgb::WHITE,
                       ov::Rgb{200, 30, 30});
    return 0;
  }

  static constexpr float LEFT = 4;
  static constexpr float TOP = 4;

 private:
  // A map row's cells from (x, y), each over its own background; spaces
  // outside the walls are left to the window.
  void drawCells(int x, int y, const char *text, ov::Rgb color) {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    std::u32string codes = ov::utf8ToCodePoints(text);
    for (size_t i = 0; i < codes.size(); i++) {
      int cx = x + (int)i;
      if (codes[i] == U' ' && (cx > 26 || y == 7))
        continue;
      ov::Vector at(LEFT + (float)cx, TOP + (float)y);
      display.drawChar(at, codes[i], color, backgroundAt(cx, y, codes[i]));
    }
  }
};

class Dragon : public ov::Object {
 public:
  Dragon() {
    setSprite("dragon");
    setSolidness(ov::SPECTRAL);
    setAltitude(2);
    setPosition(ov::Vector(27, 7.5f));  // Two rows high: centred between rows 7 and 8.
  }
};

// Adds a message to the log every so often; ends the demo after a number of
// steps. With a screenshot file it is drawn last and saves the picture.
class Director : public ov::Object {
 public:
  Director(ov::TextBox *p_new_log, int steps, std::string screenshot)
      : p_log(p_new_log), step(0), steps_left(steps), screenshot_file(screenshot) {
    setSolidness(ov::SPECTRAL);
    setAltitude(ov::MAX_ALTITUDE);
    registerInterest(ov::STEP_EVENT);
  }

  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() != ov::STEP_EVENT)
      return 0;
    const char *const messages[] = {
        u8"You enter the [color=yellow]Hall of Échos[/color].",
        u8"An [color=#ff8800]orange dragon[/color] ▲ looks up from its hoard of ♦ gems.",
        u8"The dragon says: «Γειά σου, путник». It does not sound friendly.",
        u8"[color=red]The dragon breathes fire![/color] You take [color=#ff4040]7[/color] "
        u8"damage → ♥ 5.",
        u8"A word too long for one row of the log: "
        u8"Donaudampfschifffahrtsgesellschaftskapitän.",
    };
    if (step % 12 == 0 && step / 12 < 5)
      p_log->addText(messages[step / 12]);
    step++;
    if (--steps_left <= 0 && screenshot_file.empty())
      ov::GameManager::getInstance().setGameOver();
    return 1;
  }

  int draw() override {
    if (steps_left > 0 || screenshot_file.empty())
      return 0;
    savePictureAndEnd(screenshot_file, "unicode_demo");
    return 0;
  }

 private:
  ov::TextBox *p_log;
  int step;
  int steps_left;
  std::string screenshot_file;
};

}  // namespace

int main() {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr, "unicode_demo: the engine did not start; see orvane.log\n");
    game.shutDown();
    return 1;
  }
  if (loadSpriteText(DRAGON_SPRITE, "dragon") != 0) {
    std::fprintf(stderr, "unicode_demo: the sprite did not load; see orvane.log\n");
    game.shutDown();
    return 1;
  }
  new Map;
  new Dragon;

  ov::ViewObject *p_health = new ov::ViewObject;
  p_health->setViewString(u8"♥ Health");
  p_health->setValue(12);
  p_health->setColor(ov::RED);
  p_health->setBorderStyle(ov::BORDER_DOUBLE);
  p_health->setPosition(ov::Vector(64, 6));

  ov::TextBox *p_log = new ov::TextBox(60, 6);
  p_log->setBorderStyle(ov::BORDER_ROUNDED);
  p_log->setPosition(ov::Vector(40, 19));

  ov::TextBox *p_dialogue = new ov::TextBox(36, 2);
  p_dialogue->setBorderStyle(ov::BORDER_DOUBLE);
  p_dialogue->setColor(ov::CYAN);
  p_dialogue->setPosition(ov::Vector(40, 29));
  p_dialogue->setText(
      u8"[color=#ff8800]Dragon:[/color] «Ни шагу дальше! Αυτός ο θησαυρός "
      u8"είναι δικός μου.» [color=yellow]☺[/color]");

  const char *screenshot = std::getenv("ORVANE_SCREENSHOT");
  new Director(p_log, screenshot ? 60 : 600, screenshot ? screenshot : "");

  game.run();
  game.shutDown();
  return 0;
}
