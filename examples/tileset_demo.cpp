// A dungeon drawn with a bitmap tileset, and a REXPaint picture the engine
// wrote itself and read back.
//
// The tileset is ov-tileset.png, made from the shipped font at build time in
// code page 437 order (16 x 16 tiles of 12 x 20 pixels; see
// examples/make_tileset): the demo's configuration names it as font_file, so
// every cell is a tile, coloured by the cell's foreground over its background.
// The picture is made here as a sprite with its own colours per cell, written
// with ov::saveRexPaint() as tileset_demo.xp, and loaded again with
// ResourceManager::loadSprite() like any .xp file from REXPaint. The Cyrillic
// line has no tiles: it is drawn from the fallback TrueType font, fitted to
// the cells, and the log says so once per character.
//
// Run it from the build's bin directory. It ends by itself after a while. With
// ORVANE_SCREENSHOT set to a file name it saves one picture of the window
// there and ends at once (see scripts/screenshot-example tileset_demo).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/loop/GameManager.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/resources/RexPaint.h>
#include <orvane/world/Object.h>
#include "window_picture.h"

namespace {

const char *const CONFIG =
    "font_file:ov-tileset.png,\n"
    "tile_layout:cp437,\n"
    "tile_scale:1,\n"
    "window_horizontal_chars:64,\n"
    "window_vertical_chars:20,\n"
    "window_title:Orvane tileset demo,\n";

// The dungeon, one string per row.
const char *const MAP[] = {
    "╔══════════════╦═════════╗", "║··············║·········║", "║··············║····♀····║",
    "║······@·······╬·········║", "║··············║·········║", "║··············╠════╦════╣",
    "║······♣·······║░▒▓█║·$··║", "╚══════════════╩════╩════╝",
};
const int MAP_LEFT = 2, MAP_TOP = 2;
const float LIGHT_X = 8, LIGHT_Y = 3;  // The '@' carries a torch.

ov::Rgb mix(ov::Rgb a, ov::Rgb b, float t) {
  auto channel = [t](int x, int y) { return (unsigned char)std::lround(x + (y - x) * t); };
  return ov::Rgb{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// The dungeon, its floor lit by the torch and fading with distance.
class Dungeon : public ov::Object {
 public:
  Dungeon() {
    setSolidness(ov::SPECTRAL);
    setAltitude(0);
  }
  int draw() override {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    for (int row = 0; row < 8; row++) {
      std::u32string line = toCodePoints(MAP[row]);
      for (int x = 0; x < (int)line.size(); x++) {
        float d = std::hypot(x - LIGHT_X, (row - LIGHT_Y) * 1.6f);
        float light = std::fmax(0.f, 1.f - d / 12.f);
        ov::Rgb floor = mix(ov::Rgb{12, 10, 20}, ov::Rgb{120, 84, 36}, light);
        ov::Rgb fg = line[x] == U'@'   ? ov::Rgb{255, 240, 120}
                     : line[x] == U'♀' ? ov::Rgb{255, 120, 200}
                     : line[x] == U'♣' ? ov::Rgb{60, 220, 90}
                     : line[x] == U'$' ? ov::Rgb{255, 210, 0}
                     : line[x] == U'·' ? mix(ov::Rgb{40, 40, 60}, ov::Rgb{255, 220, 160}, light)
                                       : ov::Rgb{170, 170, 200};
        display.drawChar(ov::Vector((float)(MAP_LEFT + x), (float)(MAP_TOP + row)), line[x], fg,
                         floor);
      }
    }
    display.drawString(ov::Vector(MAP_LEFT, 12), u8"Tiles: ☺ ♥ ♦ ♣ ♠ → ← ↑ ↓ ½ ¼ π Σ Ω ∞ ≈ √",
                       ov::JUSTIFY_LEFT, ov::Rgb{200, 200, 255}, ov::Rgb{20, 20, 40});
    display.drawString(ov::Vector(MAP_LEFT, 14), u8"Fallback font: Привет, мир!", ov::JUSTIFY_LEFT,
                       ov::Rgb{255, 160, 80}, ov::Rgb{40, 20, 10});
    return 0;
  }

  static std::u32string toCodePoints(const char *utf8) {
    sf::String s = sf::String::fromUtf8(utf8, utf8 + std::char_traits<char>::length(utf8));
    return std::u32string(s.getData(), s.getData() + s.getSize());
  }
};

// A sunset over hills, 30 x 10 cells with colours per cell: the picture the
// demo writes as a REXPaint file.
ov::Sprite *makePicture() {
  const int w = 30, h = 10;
  std::u32string cells(w * h, U' ');
  ov::CellColors fg(w * h), bg(w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int i = y * w + x;
      float hill = 6.5f + 1.5f * std::sin(x * 0.35f) + 0.8f * std::sin(x * 0.9f + 1);
      if (y >= hill) {
        cells[i] = y - hill < 1 ? U'▓' : y - hill < 2 ? U'▒' : U'░';
        fg[i] = ov::Rgb{30, 120, 40};
        bg[i] = ov::Rgb{10, (unsigned char)(50 + 8 * y), 20};
      } else {
        bg[i] = mix(ov::Rgb{40, 20, 90}, ov::Rgb{250, 120, 40}, y / hill);
        float sun = std::hypot(x - 20.f, (y - 4.f) * 1.6f);
        if (sun < 2.2f) {
          cells[i] = sun < 1.2f ? U'█' : U'▒';
          fg[i] = ov::Rgb{255, 230, 90};
        } else if ((x * 7 + y * 13) % 23 == 0 && y < 3) {
          cells[i] = U'·';
          fg[i] = ov::Rgb{255, 255, 255};
        }
      }
    }
  const char *title = "REXPAINT";
  for (int k = 0; title[k]; k++) {
    cells[1 * w + 2 + k] = (char32_t)title[k];
    fg[1 * w + 2 + k] = ov::Rgb{255, 255, 255};
  }
  ov::Frame frame(w, h, cells);
  frame.setForegrounds(fg);
  frame.setBackgrounds(bg);
  ov::Sprite *p_sprite = new ov::Sprite(1);
  p_sprite->setWidth(w);
  p_sprite->setHeight(h);
  p_sprite->addFrame(frame);
  return p_sprite;
}

class Picture : public ov::Object {
 public:
  Picture() {
    setSprite("picture");
    setSolidness(ov::SPECTRAL);
    setAltitude(1);
    setPosition(ov::Vector(46, 6));  // Centred there.
  }
};

// Ends the demo after a number of steps, or saves the screenshot.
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
    if (steps_left <= 0 && !screenshot_file.empty())
      savePictureAndEnd(screenshot_file, "tileset_demo");
    return 0;
  }

 private:
  int steps_left;
  std::string screenshot_file;
};

}  // namespace

int main() {
  if (!std::getenv("ORVANE_CONFIG")) {
    std::ofstream("tileset_demo-config.txt") << CONFIG;
    setenv("ORVANE_CONFIG", "tileset_demo-config.txt", 1);
  }
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr,
                 "tileset_demo: the engine did not start (is ov-tileset.png here?); "
                 "see orvane.log\n");
    game.shutDown();
    return 1;
  }
  ov::Sprite *p_picture = makePicture();
  int written = ov::saveRexPaint("tileset_demo.xp", *p_picture);
  delete p_picture;
  if (written != 0 ||
      ov::ResourceManager::getInstance().loadSprite("tileset_demo.xp", "picture") != 0) {
    std::fprintf(stderr, "tileset_demo: the REXPaint picture did not round-trip; see orvane.log\n");
    game.shutDown();
    return 1;
  }
  new Dungeon;
  new Picture;
  const char *screenshot = std::getenv("ORVANE_SCREENSHOT");
  new Director(screenshot ? 10 : 600, screenshot ? screenshot : "");
  game.run();
  game.shutDown();
  return 0;
}
