// Drawing a frame in one batch, and keeping frames as a retained picture, give
// exactly the pixels of drawing every cell and shape on its own: the same
// scenes, drawn each way in a real window, are compared pixel by pixel (what
// the retained mode shows is read from the X server). Also what the display
// counts per frame, and the statistics it shows in the corner.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/effects/effects.h>
#include <orvane/graphics/Animation.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Shape.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/graphics/utility.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"
#include "graphics/CellCanvas.h"

namespace {

using ov::Vector;

ov::DisplayManager &display() { return ov::DisplayManager::getInstance(); }

int columns() { return display().getHorizontalChars(); }
int rows() { return display().getVerticalChars(); }

// ---- The scenes. Each starts on a fresh frame with red cell backgrounds and
// draws only through the engine (or, where said, straight into the window).

void everyColour() {
  for (int c = 0; c <= 9; c++) {
    ov::Color color = c == 9 ? (ov::Color)42 : (ov::Color)c;
    display().drawChar(Vector(2.0f + 3 * c, 2), '#', color);
    display().drawChar(Vector(2.0f + 3 * c, 3), 'W', color);
  }
  const unsigned char rgb[][3] = {{0, 0, 0},      {255, 255, 255}, {1, 2, 3},
                                  {200, 100, 50}, {17, 230, 129},  {128, 128, 128}};
  for (int i = 0; i < 6; i++)
    display().drawChar(Vector(2.0f + 3 * i, 5), 'M', rgb[i][0], rgb[i][1], rgb[i][2]);
  // Colours changing between neighbours, and the cell background with them.
  display().setBackgroundColor(ov::GREEN);
  display().drawString(Vector(2, 7), "green behind", ov::JUSTIFY_LEFT, ov::MAGENTA);
  display().setBackgroundColor(ov::BLACK);
  display().drawString(Vector(2, 8), "black behind", ov::JUSTIFY_LEFT, ov::YELLOW);
}

// Every value a char can hold, whitespace and control characters included.
void everyCharacter() {
  for (int i = 0; i < 256; i++)
    display().drawChar(Vector(1.0f + (float)(i % 32) * 2, 1.0f + (float)(i / 32) * 2), (char)i,
                       (ov::Color)(1 + i % 7));
}

void stringsJustified() {
  const ov::Justification ways[] = {ov::JUSTIFY_LEFT, ov::JUSTIFY_CENTER, ov::JUSTIFY_RIGHT,
                                    (ov::Justification)7};
  float middle = (float)columns() / 2;
  for (int i = 0; i < 4; i++) {
    display().drawString(Vector(middle, 1.0f + 2 * i), "Anti-Gravity Charge: 300", ways[i],
                         ov::GREEN);
    display().drawString(Vector(middle, 2.0f + 2 * i), "even", ways[i], ov::CYAN);
  }
  // Strings running off the window on either side.
  display().drawString(Vector(0, 10), "off the left edge", ov::JUSTIFY_RIGHT, ov::WHITE);
  display().drawString(Vector((float)columns() - 3, 11), "off the right", ov::JUSTIFY_LEFT,
                       ov::WHITE);
  display().drawString(Vector(middle, 12), std::string(200, '='), ov::JUSTIFY_CENTER, ov::RED);
  display().drawString(Vector(middle, 13), "", ov::JUSTIFY_CENTER, ov::RED);
}

void framesWithTransparency() {
  ov::Frame odd(5, 3, "#/^\\#|o o|#\\_/#");
  ov::Frame even(4, 2, "ab##c  d");
  display().drawFrame(Vector(10, 5), odd, ov::YELLOW, '#');
  display().drawFrame(Vector(20, 5), odd, ov::YELLOW, 0);
  display().drawFrame(Vector(30, 5.5f), even, ov::BLUE, '#');
  display().drawFrame(Vector(31, 6), even, ov::WHITE, ' ');  // Over the last one.
}

void animatedSprite() {
  ov::Sprite sprite(3);
  sprite.setWidth(3);
  sprite.setHeight(2);
  sprite.setColor(ov::MAGENTA);
  sprite.setTransparency('.');
  sprite.addFrame(ov::Frame(3, 2, ".o.<|>"));
  sprite.addFrame(ov::Frame(3, 2, "\\o/.|."));
  sprite.addFrame(ov::Frame(3, 2, "_o_/.\\"));
  ov::Animation animation;
  animation.setSprite(&sprite);
  for (int i = 0; i < 7; i++)  // Each draw shows the next frame.
    animation.draw(Vector(5.0f + 4 * i, 4));
}

void shaken() {
  display().shake(3, 2, 5);
  ovtest::newRedCellFrame();  // Picks this frame's offsets.
  for (int y = 2; y < 6; y++)
    display().drawString(Vector(4, (float)y), "shaken, not stirred", ov::JUSTIFY_LEFT,
                         (ov::Color)(y % 8));
  display().shake(0, 0, 0);
}

// Every cell filled: each cell's background overlaps the glyphs of the row below.
void denseScreen() {
  for (int y = 0; y < rows(); y++)
    for (int x = 0; x < columns(); x++) {
      if (x == columns() / 2)
        display().setBackgroundColor((ov::Color)(y % 8));
      char ch = (char)(33 + std::rand() % 94);
      if (std::rand() % 3 == 0)
        display().drawChar(Vector((float)x, (float)y), ch, (unsigned char)std::rand(),
                           (unsigned char)std::rand(), (unsigned char)std::rand());
      else
        display().drawChar(Vector((float)x, (float)y), ch, (ov::Color)(std::rand() % 9));
    }
}

// Code points beyond ASCII, drawn every way a cell can be: box drawing,
// blocks, accented Latin, Greek, Cyrillic, arrows, two code points the font
// lacks (one above the Basic Multilingual Plane), in UTF-8 strings, single
// cells of both colour forms, frames with a non-ASCII transparent cell in a
// named colour and in true colour.
void unicodeGlyphs() {
  const char *const lines[] = {
      u8"┌─┬─┐ ╔═╦═╗ ╭─╮ ┏━┓ ├┼┤ ╠╬╣ ╰─╯ ┗━┛ │║┃",
      u8"█▓▒░ ▀▄▌▐ ■□▪▫ ▲▼◆●○",
      u8"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ ÀÉÎÕÜß €£¥©®°±²³µ¶·¼½¾¿¡",
      u8"αβγδεζηθικλμνξοπρστυφχψω ΑΒΓΔΘΛΞΠΣΦΨΩ",
      u8"абвгдеёжзийклмнопрстуфхцчшщъыьэюя АБВГДЖЯ",
      u8"←↑→↓↔↕⇐⇒⇑⇓ ↖↗↘↙",
      u8"lacks: \uE000 \U0001F600 \uFFFD bad byte: \xff end",
  };
  for (int i = 0; i < 7; i++)
    display().drawString(Vector(1, 1.0f + (float)i), lines[i], ov::JUSTIFY_LEFT,
                         (ov::Color)(1 + i % 7));
  const char32_t singles[] = {U'╬', U'▓', U'é', U'λ', U'Ж', U'→', 0xE000, 0x1F600, U'½'};
  for (int i = 0; i < 9; i++) {
    display().drawChar(Vector(2.0f + 2 * (float)i, 9), singles[i], (ov::Color)(i % 9));
    display().drawChar(Vector(2.0f + 2 * (float)i, 10), singles[i], (unsigned char)(i * 30),
                       (unsigned char)(250 - i * 20), 77);
  }
  ov::Frame frame(3, 2, std::u32string(U"╭─╮░λ░"));
  display().drawFrame(Vector(25, 10), frame, ov::CYAN, U'░');
  ov::Frame(3, 1, u8"▲·▼").draw(Vector(30, 10), 255, 136, 0, U'·');  // A true-colour sprite's.
}

// A code point from ASCII, box drawing, blocks and shades, or beyond.
char32_t randomCode() {
  static const std::u32string others = U"éλЖ→■●½";
  switch (std::rand() % 4) {
    case 0: return (char32_t)(0x2500 + std::rand() % 0xA0);  // Lines and blocks.
    case 1: return others[(size_t)std::rand() % others.size()];
    default: return (char32_t)(32 + std::rand() % 95);
  }
}

ov::Rgb randomRgb() {
  return ov::Rgb{(unsigned char)std::rand(), (unsigned char)std::rand(),
                 (unsigned char)std::rand()};
}

// Many cells of their own: true-colour glyphs and lines over backgrounds of
// their own, over the window's, and glyphs alone over what was drawn before
// (some half a cell off), and strings with a background.
void colouredCells() {
  for (int n = 0; n < 1500; n++) {
    Vector at((float)(std::rand() % columns()), (float)(std::rand() % rows()));
    switch (std::rand() % 4) {
      case 0: display().drawChar(at, randomCode(), randomRgb()); break;
      case 1:
        display().drawGlyph(at + Vector(std::rand() % 2 * 0.5f, 0), randomCode(), randomRgb());
        break;
      default: display().drawChar(at, randomCode(), randomRgb(), randomRgb());
    }
  }
  display().drawString(Vector(3, 4), u8"╔═╡ walls ▓▒░ ╞═╗", ov::JUSTIFY_LEFT, ov::rgb::YELLOW,
                       ov::Rgb{20, 30, 90});
  display().drawString(Vector(3, 5), u8"║ ─┼─ ██▀▄▌▐ ║", ov::JUSTIFY_LEFT, ov::Rgb{200, 200, 255});
}

void partlyOutside() {
  float right = (float)columns(), bottom = (float)rows();
  const Vector places[] = {{-0.5f, 3},        {-1, 4},      {-0.25f, -0.75f},
                           {right - 0.5f, 5}, {right, 6},   {right - 0.25f, bottom - 0.75f},
                           {10, -0.5f},       {11, bottom}, {12, bottom - 0.5f},
                           {-1000, 5},        {10, 1e6f},   {3.25f, 7.75f}};
  for (const Vector &p : places)
    display().drawChar(p, 'X', ov::GREEN);
}

void shapeSizes(float font_scale) {
  // The square's drawn radius follows the font scale in effect.
  ov::Config::getInstance().setFontScale(font_scale);
  const ov::ShapeType types[] = {ov::SQUARE, ov::CIRCLE, ov::TRIANGLE};
  int n = 0;
  for (ov::ShapeType type : types)
    for (int size = 1; size <= 40; size++, n++) {
      ov::Shape shape;
      shape.setType(type);
      shape.setSize((float)size + (size % 3) * 0.3f);
      if (n % 4 == 0)
        shape.setColor((unsigned char)(n * 7), (unsigned char)(255 - n), 90);
      else
        shape.setColor((ov::Color)(1 + n % 7));
      shape.setOpacity(n % 5 == 0 ? (unsigned char)(40 + n) : 255);
      shape.draw(Vector(2.0f + (float)(n % 16) * 4.7f, 2.0f + (float)(n / 16) * 2.3f));
    }
}

// Shapes of SFML's own, turned, stretched and moved, given straight to the display.
void turnedShapes() {
  for (int i = 0; i < 24; i++) {
    sf::CircleShape circle((float)(2 + i), (std::size_t)(3 + i % 8));
    circle.setOrigin((float)i, (float)(i / 2));
    circle.setRotation((float)(i * 17));
    circle.setScale(1.0f + (float)(i % 3) * 0.4f, 1.0f);
    circle.setPosition(30.0f + (float)i * 33.3f, 60.0f + (float)(i % 5) * 41.7f);
    circle.setFillColor(
        sf::Color((sf::Uint8)(i * 10), 200, (sf::Uint8)(255 - i * 10), (sf::Uint8)(120 + i * 5)));
    display().drawShape(circle);
    sf::RectangleShape box(sf::Vector2f(5.0f + (float)i, 3.0f + (float)i / 2));
    box.setRotation((float)(i * 29) + 0.5f);
    box.setPosition(45.0f + (float)i * 33.3f, 300.0f);
    box.setFillColor(sf::Color::Yellow);
    display().drawShape(box);
  }
  // What the batch does not draw itself goes straight to the window, in its turn.
  sf::CircleShape outlined(20);
  outlined.setOutlineThickness(3);
  outlined.setOutlineColor(sf::Color::Magenta);
  outlined.setPosition(100, 400);
  display().drawShape(outlined);
  display().drawChar(Vector(9, 13), '@', ov::WHITE);
}

void particleBursts() {
  ov::addParticles(ov::SPARKS, Vector(20, 8), 1, ov::CUSTOM);
  ov::addParticles(ov::SMOKE, Vector(40, 10), 1.5f, ov::CUSTOM);
  ov::addParticles(ov::RINGS, Vector(55, 8), 1, ov::CYAN);
  ov::addParticles(ov::FIREWORKS, Vector(30, 15), 2, ov::CUSTOM);
  ov::WorldManager &world = ov::WorldManager::getInstance();
  for (int step = 0; step < 3; step++)
    world.update();  // Spread them out.
  world.draw();
  world.markForDelete(world.getAllObjects(true));
  world.update();
}

// Polygons of the display's own among text: triangles to hexagons, opaque
// and translucent, overlapping, some corners on half pixels.
void displayPolygons() {
  display().drawString(Vector(4, 4), "under the polygons", ov::JUSTIFY_LEFT, ov::WHITE);
  for (int i = 0; i < 60; i++) {
    float x = 20.0f + (float)(i % 12) * 61.3f, y = 40.0f + (float)(i / 12) * 57.7f;
    std::size_t count = (std::size_t)(3 + i % 4);
    sf::Vector2f corners[6];
    for (std::size_t k = 0; k < count; k++) {
      float angle = (float)k * 6.2831853f / (float)count + (float)i * 0.37f;
      float radius = 6.0f + (float)(i % 7) * 5.5f;
      corners[k] = sf::Vector2f(x + radius * std::cos(angle), y + radius * std::sin(angle));
      if (i % 5 == 0)
        corners[k] =
            sf::Vector2f(std::round(corners[k].x * 2) / 2, std::round(corners[k].y * 2) / 2);
    }
    display().drawPolygon(corners, count,
                          sf::Color((sf::Uint8)(i * 40), (sf::Uint8)(255 - i * 3), 120,
                                    i % 3 == 0 ? 255 : (sf::Uint8)(60 + i * 3)));
    if (i % 10 == 4)
      display().drawString(Vector(3, 5 + (float)i / 6), "over some", ov::JUSTIFY_LEFT, ov::YELLOW);
  }
}

// Text before and after shapes, shapes over text, text over shapes.
void mixedOrder() {
  display().drawString(Vector(5, 5), "under the shapes", ov::JUSTIFY_LEFT, ov::WHITE);
  ov::Shape circle;
  circle.setType(ov::CIRCLE);
  circle.setSize(30);
  circle.setColor(ov::RED);
  circle.setOpacity(160);
  circle.draw(Vector(8, 5));
  display().drawString(Vector(7, 5.5f), "between", ov::JUSTIFY_LEFT, ov::YELLOW);
  ov::Shape square;
  square.setType(ov::SQUARE);
  square.setSize(18);
  square.setColor(ov::GREEN);
  square.draw(Vector(12, 5));
  circle.draw(Vector(14, 6));  // After the square: keeps no turn of the square's.
  display().drawString(Vector(6, 6), "over the shapes", ov::JUSTIFY_LEFT, ov::BLUE);
}

// Drawn straight into the window between the engine's draws: the later engine
// cells must cover it, and it must cover the earlier ones.
void directDrawBetween() {
  display().drawString(Vector(2, 2), "before the window's own draw", ov::JUSTIFY_LEFT, ov::WHITE);
  sf::RectangleShape own(sf::Vector2f(200, 70));
  own.setPosition(40, 20);
  own.setFillColor(sf::Color(0, 200, 0, 200));
  display().getWindow()->draw(own);
  display().drawString(Vector(3, 3), "after it", ov::JUSTIFY_LEFT, ov::YELLOW);
  ov::Shape shape;
  shape.setColor(ov::MAGENTA);
  shape.setSize(12);
  shape.draw(Vector(6, 2));
}

// A view of the window's own (as letterboxing sets one): the batch is drawn through it.
void throughAView() {
  sf::RenderWindow *p_window = display().getWindow();
  sf::Vector2f size = p_window->getDefaultView().getSize();
  sf::View view(sf::FloatRect(-37.5f, -20.25f, size.x * 1.25f, size.y * 1.1f));
  view.setViewport(sf::FloatRect(0.05f, 0, 0.9f, 1));
  p_window->setView(view);
  display().drawString(Vector(1, 1), "seen through a view", ov::JUSTIFY_LEFT, ov::CYAN);
  ov::Shape shape;
  shape.setType(ov::SQUARE);
  shape.draw(Vector(4, 4));
}

// How many pixels differ by more than tolerance in some channel, with the
// first few places named.
long differences(const sf::Image &a, const sf::Image &b, std::string &where, int tolerance = 0) {
  if (a.getSize() != b.getSize())
    return -1;
  long count = 0;
  for (unsigned int y = 0; y < a.getSize().y; y++)
    for (unsigned int x = 0; x < a.getSize().x; x++) {
      sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
      if (std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
          std::abs(p.b - q.b) <= tolerance)
        continue;
      if (count++ < 5) {
        std::ostringstream out;
        out << " (" << x << "," << y << "): " << (int)p.r << "," << (int)p.g << "," << (int)p.b
            << " vs " << (int)q.r << "," << (int)q.g << "," << (int)q.b;
        where += out.str();
      }
    }
  return count;
}

long paintedPixels(const sf::Image &image) {
  long count = 0;
  for (unsigned int y = 0; y < image.getSize().y; y++)
    for (unsigned int x = 0; x < image.getSize().x; x++)
      count += image.getPixel(x, y) != sf::Color::Blue;
  return count;
}

// The window as the X server shows it; empty when it cannot be read.
sf::Image shownWindow() {
  sf::Image image;
  std::string file = ovtest::writeTempFile("", ".ppm");
  std::string command =
      std::string(ORVANE_BIN_DIR) + "/capture_window " +
      std::to_string((unsigned long)display().getEventWindow()->getSystemHandle()) + " " + file +
      " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  if (status != 0)
    ADD_FAILURE() << command << " failed with " << status;
  if (status == 0) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    unsigned int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    in.get();
    std::vector<sf::Uint8> rgba;
    for (unsigned int i = 0; in && i < width * height; i++) {
      char rgb[3];
      if (!in.read(rgb, 3))
        break;
      rgba.insert(rgba.end(), {(sf::Uint8)rgb[0], (sf::Uint8)rgb[1], (sf::Uint8)rgb[2], 255});
    }
    if (magic == "P6" && max == 255 && rgba.size() == (size_t)width * height * 4)
      image.create(width, height, rgba.data());
    else
      ADD_FAILURE() << "capture " << magic << " " << width << "x" << height << " " << rgba.size();
  }
  std::remove(file.c_str());
  return image;
}

struct Scene {
  const char *name;
  std::function<void()> draw;
  // Shapes placed by the batch on the CPU can land a rounding away from where
  // the window's transform puts them: now and then an edge pixel goes the
  // other way. Seen: 2 pixels in 120 shapes at one font scale.
  int edge_pixels = 0;
};

const std::vector<Scene> &scenes() {
  static const std::vector<Scene> all = {
      {"every colour", everyColour},
      {"every character", everyCharacter},
      {"unicode glyphs", unicodeGlyphs},
      {"coloured cells, lines and blocks", colouredCells},
      {"strings justified", stringsJustified},
      {"frames with transparency", framesWithTransparency},
      {"animated sprite", animatedSprite},
      {"shake", shaken},
      {"dense screen", denseScreen},
      {"cells partly outside", partlyOutside},
      {"shapes at sizes 1 to 40, font scale 2", [] { shapeSizes(2); }, 4},
      {"shapes at sizes 1 to 40, font scale 1.35", [] { shapeSizes(1.35f); }, 4},
      {"shapes at sizes 1 to 40, font scale 0.5", [] { shapeSizes(0.5f); }, 4},
      {"turned shapes", turnedShapes, 4},
      {"particle bursts", particleBursts, 4},
      {"mixed order", mixedOrder, 4},
      {"polygons of the display's own", displayPolygons, 1},
      {"direct draw between", directDrawBetween, 4},
      {"through a view", throughAView, 4},
  };
  return all;
}

struct Window {
  const char *name;
  const char *config;
  const char *font_scale;
  // A glyph placed by the batch on the CPU can sample its page a rounding
  // apart from the window's transform: an edge pixel may shade one level off.
  // The game's own window (12 x 20 pixel cells) gives the very same pixels.
  int tolerance;
  // Cells land on whole pixels, so the retained mode composes them in memory.
  bool whole_pixels;
};

void PrintTo(const Window &window, std::ostream *out) { *out << window.name; }

const char GAME_WINDOW[] =
    "window_horizontal_pixels:960,window_vertical_pixels:1000,"
    "window_horizontal_chars:80,window_vertical_chars:50,";
const char WHOLE_CELLS[] = "window_horizontal_pixels:960,window_vertical_pixels:768,";
const char DEFAULT_WINDOW[] = "";

// RETAINED keeps frames off whole pixels too; RETAINED_EXACT is the default.
enum Mode { CELL_BY_CELL, BATCH, RETAINED, RETAINED_EXACT };

std::string modeConfig(Mode mode) {
  switch (mode) {
    case CELL_BY_CELL: return "batch_drawing:false,";
    case BATCH: return "batch_drawing:true,retained_drawing:false,";
    case RETAINED_EXACT:
      return "batch_drawing:true,retained_drawing:true,retained_fractional:false,";
    default: return "batch_drawing:true,retained_drawing:true,retained_fractional:true,";
  }
}

// What the X server shows once it matches expected (within tolerance and
// allowed pixels), or what it shows after a second of looking: a frame shown
// reaches the server a little later.
sf::Image shownOnceLike(const sf::Image &expected, int tolerance, long allowed) {
  sf::Image shown;
  for (int attempt = 0; attempt < 20; attempt++) {
    if (attempt > 0)
      sf::sleep(sf::milliseconds(50));
    shown = shownWindow();
    std::string where;
    long different = differences(expected, shown, where, tolerance);
    if (different >= 0 && different <= allowed)
      break;
  }
  return shown;
}

class BatchDrawing : public ::testing::TestWithParam<Window> {
 protected:
  void TearDown() override { display().shutDown(); }

  // Starts the display in one mode and draws every scene on a fresh frame;
  // the pictures in scene order. A retained frame is shown and read from the
  // screen (until it looks like the reference's picture, when one is given);
  // the others are read from the window before they are shown.
  std::vector<sf::Image> drawScenes(Mode mode,
                                    const std::vector<sf::Image> *p_reference = nullptr) {
    ovtest::setConfig(std::string("headless:false,") + GetParam().config +
                      "font_scale:" + GetParam().font_scale + "," + modeConfig(mode));
    float font_scale = ov::Config::getInstance().getFontScale();
    std::vector<sf::Image> pictures;
    remade.clear();
    if (display().startUp() != 0) {
      ADD_FAILURE() << "the display did not start";
      return pictures;
    }
    display().getWindow()->setPosition(sf::Vector2i(0, 0));  // All of it on the screen.
    ov::WorldManager::getInstance().setView(ov::Box(Vector(0, 0), (float)columns(), (float)rows()));
    for (size_t i = 0; i < scenes().size(); i++) {
      const Scene &scene = scenes()[i];
      sf::RenderWindow *p_window = display().getWindow();
      p_window->setView(p_window->getDefaultView());
      ovtest::newRedCellFrame();
      ov::Config::getInstance().setFontScale(font_scale);
      std::srand(11);
      scene.draw();
      if (mode != RETAINED && mode != RETAINED_EXACT) {
        pictures.push_back(ovtest::grabWindow());
        continue;
      }
      display().swapBuffers();
      remade.push_back({display().getFrameComposedPixels(), display().getFrameRedrawnPixels()});
      pictures.push_back(
          p_reference && i < p_reference->size()
              ? shownOnceLike((*p_reference)[i], GetParam().tolerance, scene.edge_pixels)
              : shownWindow());
    }
    ov::Config::getInstance().setFontScale(font_scale);
    display().shutDown();
    return pictures;
  }

  // Per scene of the last retained run: pixels composed in memory, and redrawn.
  std::vector<std::pair<long, long>> remade;
  ovtest::StartedWorld world;
};

TEST_P(BatchDrawing, GivesThePixelsOfDrawingCellByCell) {
  std::vector<sf::Image> batched = drawScenes(BATCH);
  std::vector<sf::Image> by_cell = drawScenes(CELL_BY_CELL);
  ASSERT_EQ(batched.size(), scenes().size());
  ASSERT_EQ(by_cell.size(), scenes().size());
  for (size_t i = 0; i < scenes().size(); i++) {
    SCOPED_TRACE(scenes()[i].name);
    EXPECT_GT(paintedPixels(by_cell[i]), 100) << "the scene drew next to nothing";
    std::string where;
    EXPECT_LE(differences(batched[i], by_cell[i], where, GetParam().tolerance),
              scenes()[i].edge_pixels)
        << where;
  }
}

// The retained mode shows the reference's pixels too, within the batch's own
// bounds; every scene of cells alone goes through its canvas (composed in
// memory when the cells sit on whole pixels, redrawn in its render texture
// otherwise).
TEST_P(BatchDrawing, RetainedFramesShowThePixelsOfDrawingCellByCell) {
  std::vector<sf::Image> by_cell = drawScenes(CELL_BY_CELL);
  std::vector<sf::Image> batched = drawScenes(BATCH);
  std::vector<sf::Image> retained = drawScenes(RETAINED, &by_cell);
  ASSERT_EQ(by_cell.size(), scenes().size());
  ASSERT_EQ(batched.size(), scenes().size());
  ASSERT_EQ(retained.size(), scenes().size());
  for (size_t i = 0; i < scenes().size(); i++) {
    SCOPED_TRACE(scenes()[i].name);
    std::string where;
    EXPECT_LE(differences(retained[i], by_cell[i], where, GetParam().tolerance),
              scenes()[i].edge_pixels)
        << where;
    if (scenes()[i].edge_pixels > 0) {
      // Shapes and draws of the window's own: drawn in the window, shapes as
      // polygons of fewer triangles, which cover the very pixels of the
      // batch's fans.
      where.clear();
      EXPECT_EQ(differences(retained[i], batched[i], where), 0) << where;
      continue;
    }
    if (GetParam().whole_pixels) {
      EXPECT_GT(remade[i].first, 0) << "not composed in memory";
    } else {
      EXPECT_GT(remade[i].first + remade[i].second, 0) << "not drawn through the canvas";
    }
  }
}

// By default the retained mode shows the batch's very pixels in every window:
// a frame with cells off whole pixels goes to the window as the batch draws it.
TEST_P(BatchDrawing, RetainedFramesByDefaultShowTheBatchsVeryPixels) {
  std::vector<sf::Image> batched = drawScenes(BATCH);
  std::vector<sf::Image> retained = drawScenes(RETAINED_EXACT, &batched);
  ASSERT_EQ(batched.size(), scenes().size());
  ASSERT_EQ(retained.size(), scenes().size());
  for (size_t i = 0; i < scenes().size(); i++) {
    SCOPED_TRACE(scenes()[i].name);
    std::string where;
    EXPECT_EQ(differences(retained[i], batched[i], where), 0) << where;
    if (GetParam().whole_pixels && scenes()[i].edge_pixels == 0) {
      EXPECT_GT(remade[i].first, 0) << "not composed in memory";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BatchDrawing,
    ::testing::Values(Window{"GameWindowFontScale135", GAME_WINDOW, "1.35", 0, true},
                      Window{"GameWindowFontScaleHalf", GAME_WINDOW, "0.5", 0, true},
                      Window{"WholeCellsFontScale2", WHOLE_CELLS, "2", 1, true},
                      Window{"WholeCellsFontScale1", WHOLE_CELLS, "1", 1, true},
                      Window{"DefaultWindowFontScale2", DEFAULT_WINDOW, "2", 1, false}),
    [](const ::testing::TestParamInfo<Window> &param_info) {
      return std::string(param_info.param.name);
    });

class DisplayCounts : public ::testing::Test {
 protected:
  void start(bool batch) {
    ovtest::setConfig(std::string("headless:false,window_background_color:blue,") +
                      modeConfig(batch ? BATCH : CELL_BY_CELL));
    ASSERT_EQ(display().startUp(), 0);
    ovtest::newRedCellFrame();
  }
  void TearDown() override { display().shutDown(); }

  ovtest::LogCapture log;
};

// 30 cells, every third a blank, and 5 circles of 10 points.
void countedFrame() {
  for (int i = 0; i < 30; i++)
    display().drawChar(Vector((float)i, 3), i % 3 == 0 ? ' ' : 'x', ov::WHITE);
  for (int i = 0; i < 5; i++) {
    ov::Shape shape;
    shape.setSize(24);
    shape.draw(Vector(10.0f + (float)i, 10));
  }
}

TEST_F(DisplayCounts, OneDrawCallPerFrameWhenBatching) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  countedFrame();
  ASSERT_EQ(display().swapBuffers(), 0);
  EXPECT_EQ(display().getFrameDrawCalls(), 1);
  // A rectangle and a glyph are two triangles each; a circle of 10 points is 10.
  EXPECT_EQ(display().getFrameVertices(), 30 * 6 + 20 * 6 + 5 * 10 * 3);

  // Reaching for the window draws what is pending, so the frame takes two calls.
  countedFrame();
  display().getWindow();
  countedFrame();
  display().swapBuffers();
  EXPECT_EQ(display().getFrameDrawCalls(), 2);

  display().swapBuffers();  // Nothing drawn.
  EXPECT_EQ(display().getFrameDrawCalls(), 0);
  EXPECT_EQ(display().getFrameVertices(), 0);
}

TEST_F(DisplayCounts, TwoDrawCallsPerCellCellByCell) {
  ASSERT_NO_FATAL_FAILURE(start(false));
  countedFrame();
  ASSERT_EQ(display().swapBuffers(), 0);
  EXPECT_EQ(display().getFrameDrawCalls(), 30 + 20 + 5);  // A blank draws no glyph.
  // A rectangle is a fan of 6 vertices, a glyph 6, a circle 12.
  EXPECT_EQ(display().getFrameVertices(), 30 * 6 + 20 * 6 + 5 * 12);
}

// The batch does not depend on the window it is drawn into: after a restart
// (a new window, the font loaded again) it draws the same pixels.
TEST_F(DisplayCounts, DrawsTheSameAfterTheWindowIsMadeAgain) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  countedFrame();
  sf::Image first = ovtest::grabWindow();
  display().shutDown();
  ASSERT_NO_FATAL_FAILURE(start(true));
  countedFrame();
  std::string where;
  EXPECT_EQ(differences(first, ovtest::grabWindow(), where), 0) << where;
  EXPECT_GT(paintedPixels(first), 100);
}

// The window's own draw takes its place between the engine's: drawn over the
// cells before it, under the cells after it.
TEST_F(DisplayCounts, ADirectDrawKeepsItsPlaceInTheOrder) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  float cw = ov::charWidth(), ch = ov::charHeight();
  display().drawChar(Vector(2, 2), ' ', ov::WHITE);  // A red cell.
  sf::RectangleShape own(sf::Vector2f(4 * cw, ch));
  own.setPosition(2 * cw, 2 * ch + ch / 5);  // Over the cell's rectangle and the next one's.
  own.setFillColor(sf::Color::Green);
  display().getWindow()->draw(own);
  display().drawChar(Vector(4, 2), ' ', ov::WHITE);
  sf::Image image = ovtest::grabWindow();
  unsigned int middle_y = (unsigned int)(2 * ch + ch / 5 + ch / 2);
  EXPECT_EQ(image.getPixel((unsigned int)(2.5f * cw), middle_y), sf::Color::Green);
  EXPECT_EQ(image.getPixel((unsigned int)(4.5f * cw), middle_y), sf::Color::Red);
}

// ---- Retained frames one after another: what changes between them.

// The frames of a short run, each drawn on what the frame before left behind
// (its background colour, its shake). A dense screen of cells, then that
// screen again, with a few cells changed in place, with cells added and
// removed, moved, on a new background, after a frame with a shape, after a
// draw of the window's own, shaken, a fraction of a pixel down (as the game's
// view most often is) with and without changes, and nearly empty.
void denseCells(int changed_from, int changed_count, int skipped_from, int skipped_count,
                float shift, float down = 0) {
  std::srand(5);
  int n = 0;
  for (int y = 0; y < rows(); y++)
    for (int x = 0; x < columns(); x++, n++) {
      char32_t code = (char32_t)(33 + std::rand() % 94);
      ov::Color color = (ov::Color)(1 + std::rand() % 7);
      if (n >= skipped_from && n < skipped_from + skipped_count)
        continue;
      if (n >= changed_from && n < changed_from + changed_count) {
        code = n % 2 ? U'\u2588' : U'@';
        color = (ov::Color)(1 + (color % 7));
      }
      display().drawChar(Vector((float)x + (n % 97 == 0 ? shift : 0), (float)y + down), code,
                         color);
    }
}

const std::vector<std::pair<const char *, std::function<void()>>> &sequence() {
  static const std::vector<std::pair<const char *, std::function<void()>>> frames = {
      {"dense screen", [] { denseCells(0, 0, 0, 0, 0); }},
      {"the same again", [] { denseCells(0, 0, 0, 0, 0); }},
      {"five cells changed in place", [] { denseCells(1203, 5, 0, 0, 0); }},
      {"cells left out and others added",
       [] {
         denseCells(0, 0, 2100, 9, 0);
         display().drawString(Vector(3, 3), "added on top", ov::JUSTIFY_LEFT, ov::WHITE);
       }},
      {"some cells moved by a cell", [] { denseCells(0, 0, 0, 0, 1); }},
      {"some cells moved by half a cell",
       [] {
         denseCells(0, 0, 0, 0, 0.5f);
         display().setBackgroundColor(ov::GREEN);  // The next frame's clear colour.
       }},
      {"on a green background", [] { denseCells(0, 0, 2100, 9, 0); }},
      {"with a shape",
       [] {
         denseCells(0, 0, 0, 0, 0);
         ov::Shape shape;
         shape.draw(Vector(10, 10));
       }},
      {"as two frames ago", [] { denseCells(0, 0, 2100, 9, 0); }},
      {"with a draw of the window's own",
       [] {
         denseCells(0, 0, 2100, 9, 0);
         sf::RectangleShape own(sf::Vector2f(50, 40));
         own.setPosition(100, 100);
         display().getWindow()->draw(own);
         display().drawChar(Vector(9, 5), 'Z', ov::RED);
         display().shake(2, 1, 1);
       }},
      {"shaken", [] { denseCells(0, 0, 2100, 9, 0); }},
      {"as before the shake", [] { denseCells(0, 0, 2100, 9, 0); }},
      // As the game's view stands most of the time: not on whole pixels.
      {"a fraction of a pixel down", [] { denseCells(0, 0, 2100, 9, 0, 0.0823f); }},
      {"the same, five cells changed", [] { denseCells(1203, 5, 2100, 9, 0, 0.0823f); }},
      {"a few cells of an otherwise empty screen",
       [] { display().drawString(Vector(40, 25), "almost empty", ov::JUSTIFY_CENTER, ov::CYAN); }},
  };
  return frames;
}

// What the X server shows once two looks agree (a frame shown reaches the
// server a little later).
sf::Image settledWindow() {
  sf::Image last = shownWindow();
  for (int attempt = 0; attempt < 20; attempt++) {
    sf::sleep(sf::milliseconds(20));
    sf::Image now = shownWindow();
    std::string where;
    if (differences(now, last, where) == 0)
      break;
    last = now;
  }
  return last;
}

class RetainedDrawing : public ::testing::TestWithParam<Window> {
 protected:
  void TearDown() override { display().shutDown(); }

  // The sequence's frames as drawn cell by cell, read from the window before
  // each is shown.
  std::vector<sf::Image> referenceFrames() {
    std::vector<sf::Image> pictures;
    start(CELL_BY_CELL);
    for (const auto &frame : sequence()) {
      frame.second();
      pictures.push_back(ovtest::grabWindow());
      display().swapBuffers();
    }
    display().shutDown();
    return pictures;
  }

  void start(Mode mode) {
    ovtest::setConfig(std::string("headless:false,window_background_color:blue,") +
                      GetParam().config + "font_scale:" + GetParam().font_scale + "," +
                      modeConfig(mode));
    ASSERT_EQ(display().startUp(), 0);
    display().getWindow()->setPosition(sf::Vector2i(0, 0));
    ov::WorldManager::getInstance().setView(ov::Box(Vector(0, 0), (float)columns(), (float)rows()));
    display().swapBuffers();
    std::srand(3);  // The shake's offsets.
  }

  // Plays the frames with the canvas's ways set to plain, then to the
  // defaults: every frame must show the very same pixels both times.
  // p_composed, when given, gets for each frame (the defaults' run) whether it
  // was composed in memory.
  void expectTheSameFramesAsThePlainWay(const std::vector<std::function<void()>> &frames,
                                        const ov::CanvasWays &plain,
                                        std::vector<bool> *p_composed = nullptr,
                                        const ov::CanvasWays &fast = ov::CanvasWays()) {
    std::vector<sf::Image> plain_frames;
    for (bool defaults : {false, true}) {
      ov::CellCanvas::setWays(defaults ? fast : plain);
      ASSERT_NO_FATAL_FAILURE(start(RETAINED_EXACT));
      for (size_t i = 0; i < frames.size(); i++) {
        SCOPED_TRACE("frame " + std::to_string(i));
        frames[i]();
        display().swapBuffers();
        if (!defaults) {
          plain_frames.push_back(settledWindow());
          continue;
        }
        if (p_composed)
          p_composed->push_back(display().getFrameComposedPixels() > 0);
        sf::Image shown = shownOnceLike(plain_frames[i], 0, 0);
        std::string where;
        EXPECT_EQ(differences(shown, plain_frames[i], where), 0) << where;
      }
      display().setViewCorner(Vector(0, 0));
      display().shutDown();
    }
    ov::CellCanvas::setWays(ov::CanvasWays());
  }

  ovtest::StartedWorld world;
};

TEST_P(RetainedDrawing, ShowsEachFrameAsDrawnCellByCellRedrawingOnlyWhatChanged) {
  std::vector<sf::Image> reference = referenceFrames();
  ASSERT_EQ(reference.size(), sequence().size());
  ASSERT_NO_FATAL_FAILURE(start(RETAINED));
  long whole = (long)display().getHorizontalPixels() * display().getVerticalPixels();
  for (size_t i = 0; i < sequence().size(); i++) {
    SCOPED_TRACE(sequence()[i].first);
    sequence()[i].second();
    display().swapBuffers();
    long remade = display().getFrameComposedPixels() + display().getFrameRedrawnPixels();
    // Off whole pixels the batch itself shades an edge pixel one level apart
    // now and then, and so does the retained mode.
    bool fraction = i == 12 || i == 13;
    int tolerance = fraction ? std::max(1, GetParam().tolerance) : GetParam().tolerance;
    sf::Image shown = shownOnceLike(reference[i], tolerance, 0);
    std::string where;
    EXPECT_EQ(differences(shown, reference[i], where, tolerance), 0) << where;
    if (i == 1) {  // Unchanged: nothing made, nothing handed to the window.
      EXPECT_EQ(remade, 0);
      EXPECT_EQ(display().getFrameDrawCalls(), 0);
    }
    if (i == 2 || i == 3 || i == 13) {  // A few cells: a few bands of rows.
      EXPECT_LT(remade, whole / 4);
    }
    if (fraction) {  // Drawn in the render texture.
      EXPECT_EQ(display().getFrameComposedPixels(), 0);
      EXPECT_GT(display().getFrameRedrawnPixels(), 0);
    }
    if (i == 8) {  // Its picture is the canvas's, but the window showed another.
      EXPECT_EQ(display().getFrameDrawCalls(), 1);
    }
  }
}

// The picture kept in the window's own pixel order is copied into the window
// as it is; kept red first, it is converted on the way. Every frame of the
// run shows the very same pixels either way.
TEST_P(RetainedDrawing, ShowsTheSameFramesWhicheverOrderThePictureIsKeptIn) {
  std::vector<std::function<void()>> frames;
  for (const auto &frame : sequence())
    frames.push_back(frame.second);
  ov::CanvasWays red_first;
  red_first.window_order = false;
  expectTheSameFramesAsThePlainWay(frames, red_first);
}

// Cells asked for as at the same point of the frame before are recalled
// whole. The sequence, then random frames each drawn partly as the one before
// and partly otherwise (other places, whole and fractional, other characters,
// colours and backgrounds, a moved view corner, a shake, cells left out or
// added): every frame shows the very same pixels as when each cell is worked
// out again.
TEST_P(RetainedDrawing, ShowsTheSameFramesWhetherCellsAreRecalledOrWorkedOut) {
  std::vector<std::function<void()>> frames;
  for (const auto &frame : sequence())
    frames.push_back(frame.second);
  for (unsigned seed = 1; seed <= 8; seed++)
    frames.push_back([seed] {
      std::srand(seed);
      const float corners[] = {0, 1, 0.5f, 0.0823f};
      display().setViewCorner(Vector(corners[seed % 4], corners[(seed / 2) % 4]));
      if (seed % 5 == 0)
        display().shake(2, 2, 1);
      std::srand(77);  // The same cells as every other frame...
      for (int n = 0; n < 900; n++) {
        int x = std::rand() % columns(), y = std::rand() % rows();
        char32_t code = (char32_t)(33 + std::rand() % 94);
        ov::Rgb fg{(unsigned char)(std::rand() % 256), 200, 100};
        ov::Rgb bg{(unsigned char)(std::rand() % 256), 0, 60};
        bool with_background = std::rand() % 3 == 0;
        // ...but for this frame's own changes.
        if (((unsigned)n * 2654435761u + seed) % 7 == 0) {
          x = (x + (int)seed) % columns();
          code = (char32_t)(33 + (code + seed) % 94);
        }
        if (((unsigned)n * 40503u + seed) % 11 == 0)
          fg.g = (unsigned char)(seed * 20);
        if (((unsigned)n + seed) % 13 == 0)
          continue;
        Vector where((float)x + (n % 31 == (int)seed ? 0.5f : 0), (float)y);
        if (with_background)
          display().drawChar(where, code, fg, bg);
        else
          display().drawChar(where, code, fg);
      }
    });
  frames.push_back([] { display().setViewCorner(Vector(0, 0)); });
  ov::CanvasWays worked_out;
  worked_out.recall_cells = false;
  expectTheSameFramesAsThePlainWay(frames, worked_out);
}

// A coordinate on a half step of the rasteriser's grid of 1/256 of a pixel, or
// a float step or two beside it: where rounding decides a corner's place.
float nearAHalfStep(float v, int seed) {
  float tie = (std::floor(v * 256) + 0.5f) / 256;
  for (int steps = seed % 5 - 2; steps != 0; steps += steps > 0 ? -1 : 1)
    tie = std::nextafter(tie, steps > 0 ? 1e9f : -1e9f);
  return tie;
}

// Shapes among the cells, filled into the picture in memory: random frames of
// cells (with and without backgrounds) and shapes between them (circles and
// triangles of every size and opacity, at any fraction of a pixel, across the
// window's edges; polygons of the display's own, some not convex, slivers
// among them, with corners where the rasteriser's rounding decides; SFML's
// shapes), a frame with turned squares and huge polygons (drawn in the
// window), then a frame as the one before, one with a single shape moved, one
// with cells off whole pixels, one with a view of the window's own and, after
// the window was handed out for that, one more. Every frame shows the very
// same pixels as when the shapes are drawn in the window by the batch, with
// the bands of each frame in memory composed on two threads.
TEST_P(RetainedDrawing, ShowsTheSameFramesWhetherShapesAreFilledInMemoryOrDrawnInTheWindow) {
  auto shapesAmongCells = [](unsigned seed, int moved) {
    std::srand(seed);
    float width = (float)display().getHorizontalPixels(),
          height = (float)display().getVerticalPixels();
    for (int n = 0; n < 700; n++) {
      int kind = std::rand() % 10;
      float x = (float)(std::rand() % 1000) / 1000 * (float)(columns() + 6) - 3;
      float y = (float)(std::rand() % 1000) / 1000 * (float)(rows() + 6) - 3;
      if (n == moved)
        x += 0.37f;
      sf::Color colour((sf::Uint8)std::rand(), (sf::Uint8)std::rand(), (sf::Uint8)std::rand(),
                       std::rand() % 3 == 0 ? 255 : (sf::Uint8)std::rand());
      if (kind < 4) {
        ov::Rgb bg{colour.r, colour.b, 40};
        if (kind == 0)
          display().drawChar(Vector((float)(int)x, (float)(int)y), (char32_t)(33 + n % 94),
                             ov::Rgb{colour.g, 255, colour.r}, bg);
        else
          display().drawChar(Vector((float)(int)x, (float)(int)y), (char32_t)(33 + n % 94),
                             ov::Rgb{colour.g, 255, colour.r});
      } else if (kind < 8) {
        ov::Shape shape;
        // A square is turned, and turned shapes are drawn in the window: only
        // one frame has them.
        const ov::ShapeType types[] = {ov::CIRCLE, ov::CIRCLE, ov::TRIANGLE, ov::SQUARE};
        shape.setType(types[std::rand() % (seed == 5 ? 4 : 3)]);
        const float sizes[] = {0.2f, 1, 2.5f, 4, 7.3f, 12, 31};
        shape.setSize(sizes[std::rand() % 7] + (float)(std::rand() % 100) / 100);
        shape.setColor(colour.r, colour.g, colour.b);
        shape.setOpacity(colour.a);
        shape.draw(Vector(x, y));
      } else if (kind == 8) {
        // Corners where the rounding decides, some of them far out.
        float px = x / (float)columns() * width, py = y / (float)rows() * height;
        sf::Vector2f corners[5];
        for (int k = 0; k < 5; k++)
          corners[k] = sf::Vector2f(nearAHalfStep(px + (float)(std::rand() % 24), std::rand()),
                                    nearAHalfStep(py + (float)(std::rand() % 24), std::rand()));
        if (std::rand() % 8 == 0)  // A sliver.
          corners[1].x += (float)(std::rand() % 400) - 200;
        if (seed == 5 && std::rand() % 8 == 0)  // Far out: drawn in the window.
          corners[1].x = std::rand() % 2 ? -1500.0f : width + 1500.0f;
        std::size_t count = (std::size_t)(3 + std::rand() % 3);
        if (n % 6 == 0) {  // A five-pointed star: it turns one way, twice round.
          float radius = 4 + (float)(n % 9);
          for (int k = 0; k < 5; k++)
            corners[k] = sf::Vector2f(px + radius * std::sin((float)k * 4 * 3.14159265f / 5),
                                      py - radius * std::cos((float)k * 4 * 3.14159265f / 5));
          count = 5;
        }
        display().drawPolygon(corners, count, colour);
      } else {
        sf::ConvexShape shape(4);
        shape.setPoint(0, sf::Vector2f(0, 0));
        shape.setPoint(1, sf::Vector2f(9.3f, 2.1f));
        shape.setPoint(2, sf::Vector2f((float)(std::rand() % 12), 4.6f));
        shape.setPoint(3, sf::Vector2f(1.7f, 8.9f));
        shape.setPosition(x / (float)columns() * width, y / (float)rows() * height);
        shape.setFillColor(colour);
        display().drawShape(shape);
      }
    }
  };
  std::vector<std::function<void()>> frames;
  for (unsigned seed = 1; seed <= 6; seed++)
    frames.push_back([=] { shapesAmongCells(seed, -1); });
  frames.push_back([=] { shapesAmongCells(6, -1); });   // As the frame before.
  frames.push_back([=] { shapesAmongCells(6, 301); });  // One thing moved.
  frames.push_back([=] {
    display().setViewCorner(Vector(0, 0.0823f));  // Cells off whole pixels.
    shapesAmongCells(7, -1);
    display().setViewCorner(Vector(0, 0));
  });
  frames.push_back([=] {
    sf::View own = display().getWindow()->getView();
    own.zoom(1.01f);
    display().getWindow()->setView(own);
    shapesAmongCells(8, -1);
  });
  frames.push_back([=] {
    display().getWindow()->setView(display().getWindow()->getDefaultView());
    shapesAmongCells(9, -1);
  });
  frames.push_back([=] { shapesAmongCells(10, -1); });
  ov::CanvasWays in_the_window;
  in_the_window.compose_shapes = false;
  ov::CanvasWays on_two_threads;  // The helper surely composes some bands of each frame.
  on_two_threads.helper_waited = true;
  std::vector<bool> composed;
  expectTheSameFramesAsThePlainWay(frames, in_the_window, &composed, on_two_threads);
  ASSERT_EQ(composed.size(), frames.size());
  if (GetParam().whole_pixels) {  // Else its cells never compose.
    for (size_t i : {0, 1, 2, 3, 5, 7, 11})
      EXPECT_TRUE(composed[i]) << "frame " << i;
  }
  for (size_t i : {4, 6, 8, 9, 10})  // Drawn in the window, or not drawn again (6).
    EXPECT_FALSE(composed[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RetainedDrawing,
    ::testing::Values(Window{"GameWindowFontScale135", GAME_WINDOW, "1.35", 0, true},
                      Window{"DefaultWindowFontScale2", DEFAULT_WINDOW, "2", 1, false}),
    [](const ::testing::TestParamInfo<Window> &param_info) {
      return std::string(param_info.param.name);
    });

// Unchanged frames are not shown again, but a window left alone still gets
// its picture again now and then (at least once in 30 frames).
TEST(RetainedDrawingCounts, AnUnchangedFrameIsShownAgainOnlyNowAndThen) {
  ovtest::StartedWorld world;
  ovtest::setConfig(std::string("headless:false,") + GAME_WINDOW + "font_scale:1.35,");
  ASSERT_EQ(display().startUp(), 0);
  int shown = 0;
  for (int frame = 0; frame < 61; frame++) {
    display().drawString(Vector(10, 10), "still", ov::JUSTIFY_LEFT, ov::WHITE);
    display().swapBuffers();
    shown += display().getFrameDrawCalls();
  }
  EXPECT_EQ(shown, 3);  // The first frame, then the 31st and the 61st.
  display().shutDown();
}

// ---- Frames off whole pixels, drawn in the window: the one it shows already is left out.

const float DOWN = 0.0823f;  // Off whole pixels, as the game's view mostly stands.

void fewCells() {
  display().drawString(Vector(3, 3 + DOWN), "a few cells", ov::JUSTIFY_LEFT, ov::Rgb{250, 250, 0},
                       ov::Rgb{90, 0, 90});
}

// Frames in the default mode, most off whole pixels, each drawn after those
// before it: repeated ones (left out when skipping), and repeats the window
// does not show (another colour, a shape between, a frame on whole pixels,
// a shake) which must be drawn again.
const std::vector<std::pair<const char *, std::function<void()>>> &fractionalSequence() {
  static const std::vector<std::pair<const char *, std::function<void()>>> frames = {
      {"off whole pixels", [] { denseCells(0, 0, 0, 0, 0, DOWN); }},
      {"the same again", [] { denseCells(0, 0, 0, 0, 0, DOWN); }},
      {"five cells changed", [] { denseCells(1203, 5, 0, 0, 0, DOWN); }},
      {"the same again", [] { denseCells(1203, 5, 0, 0, 0, DOWN); }},
      {"a few cells with backgrounds of their own", fewCells},
      {"the same again, the next on green",
       [] {
         fewCells();
         display().setBackgroundColor(ov::GREEN);
       }},
      {"the same cells on green", fewCells},
      {"with a shape",
       [] {
         denseCells(1203, 5, 0, 0, 0, DOWN);
         ov::Shape shape;
         shape.draw(Vector(10, 10));
       }},
      {"as before the shape", [] { denseCells(1203, 5, 0, 0, 0, DOWN); }},
      {"cells left out", [] { denseCells(1203, 5, 2100, 9, 0, DOWN); }},
      {"on whole pixels", [] { denseCells(1203, 5, 2100, 9, 0); }},
      {"off whole pixels as before, then shaken",
       [] {
         denseCells(1203, 5, 2100, 9, 0, DOWN);
         display().shake(2, 1, 1);
       }},
      {"shaken", [] { denseCells(1203, 5, 2100, 9, 0, DOWN); }},
      {"as before the shake", [] { denseCells(1203, 5, 2100, 9, 0, DOWN); }},
      {"the same again", [] { denseCells(1203, 5, 2100, 9, 0, DOWN); }},
  };
  return frames;
}

class ShownFrames : public ::testing::Test {
 protected:
  void TearDown() override {
    display().setSkipShownFrames(true);
    display().shutDown();
  }

  void start(bool skip) {
    ovtest::setConfig(std::string("headless:false,window_background_color:blue,") + GAME_WINDOW +
                      "font_scale:1.35," + modeConfig(RETAINED_EXACT));
    ASSERT_EQ(display().startUp(), 0);
    display().getWindow()->setPosition(sf::Vector2i(0, 0));
    ov::WorldManager::getInstance().setView(ov::Box(Vector(0, 0), (float)columns(), (float)rows()));
    display().setSkipShownFrames(skip);
    display().swapBuffers();
    std::srand(3);  // The shake's offsets.
  }

  ovtest::StartedWorld world;
};

// Every frame drawn and shown (the old way) against the repeats left out:
// the window shows the very same pixels after every frame.
TEST_F(ShownFrames, LeavingOutTheFrameTheWindowShowsChangesNoPixel) {
  ASSERT_NO_FATAL_FAILURE(start(false));
  std::vector<sf::Image> every_frame;
  for (const auto &frame : fractionalSequence()) {
    frame.second();
    display().swapBuffers();
    EXPECT_GT(display().getFrameDrawCalls(), 0) << frame.first;
    every_frame.push_back(shownWindow());
  }
  display().shutDown();

  ASSERT_NO_FATAL_FAILURE(start(true));
  const std::vector<size_t> left_out = {1, 3, 5, 14};
  for (size_t i = 0; i < fractionalSequence().size(); i++) {
    SCOPED_TRACE(fractionalSequence()[i].first);
    fractionalSequence()[i].second();
    display().swapBuffers();
    bool repeat = std::count(left_out.begin(), left_out.end(), i) > 0;
    EXPECT_EQ(display().getFrameDrawCalls() == 0, repeat);
    std::string where;
    EXPECT_EQ(differences(shownOnceLike(every_frame[i], 0, 0), every_frame[i], where), 0) << where;
  }
  EXPECT_GT(paintedPixels(every_frame[0]), 10000);
}

// A window left alone still gets its picture again now and then.
TEST_F(ShownFrames, ARepeatIsShownAgainOnceIn30Frames) {
  for (bool skip : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(start(skip));
    int shown = 0;
    for (int frame = 0; frame < 61; frame++) {
      display().drawString(Vector(10, 10 + DOWN), "still", ov::JUSTIFY_LEFT, ov::WHITE);
      display().swapBuffers();
      shown += display().getFrameDrawCalls() > 0;
    }
    EXPECT_EQ(shown, skip ? 3 : 61);  // Skipping: the first frame, the 31st and the 61st.
    display().shutDown();
  }
}

// A repeat shown again puts back the pixels the window lost (painted over
// from outside): the first time drawn again, the next from a copy of them.
TEST_F(ShownFrames, ARepeatShownAgainPutsBackWhatTheWindowLost) {
  auto frame_cells = [] { denseCells(1203, 5, 2100, 9, 0, DOWN); };
  ASSERT_NO_FATAL_FAILURE(start(false));
  frame_cells();
  display().swapBuffers();
  sf::Image expected = shownWindow();
  display().shutDown();

  ASSERT_NO_FATAL_FAILURE(start(true));
  std::string paint = std::string(ORVANE_BIN_DIR) + "/paint_window " +
                      std::to_string((unsigned long)display().getEventWindow()->getSystemHandle()) +
                      " ff00ff";
  for (int frame = 0; frame <= 60; frame++) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame == 1 || frame == 31) {
      ASSERT_EQ(std::system(paint.c_str()), 0);
    }
    frame_cells();
    display().swapBuffers();
    std::string where;
    if (frame == 29 || frame == 59) {  // Left out: the window still shows the paint.
      EXPECT_EQ(display().getFrameDrawCalls(), 0);
      EXPECT_GT(differences(shownWindow(), expected, where), 100000);
    }
    if (frame == 30 || frame == 60) {
      EXPECT_EQ(display().getFrameDrawCalls(), 1);
      // Drawn by the batch the first time, copied (no vertices) the second.
      EXPECT_EQ(display().getFrameVertices() > 0, frame == 30);
      EXPECT_EQ(differences(shownOnceLike(expected, 0, 0), expected, where), 0) << where;
    }
  }
}

// ---- The statistics in the window's title; the screen as shown holds the game alone.

TEST(FrameStats, ShowWorkTimeDrawCallsAndObjectsInTheTitleAndNothingOnTheScreen) {
  ovtest::StartedWorld world;
  ovtest::setConfig(
      "headless:false,show_frame_stats:true,window_background_color:blue,"
      "window_title:OrvaneStats,window_horizontal_pixels:960,");  // Cells of whole pixels.
  ASSERT_EQ(display().startUp(), 0);
  display().getWindow()->setPosition(sf::Vector2i(0, 0));  // All of it on the screen.
  ov::WorldManager::getInstance().setView(ov::Box(Vector(0, 0), 80, 24));
  new ov::Object;
  new ov::Object;
  auto scene = [] {
    ovtest::newRedCellFrame();
    display().drawString(Vector(40, 0), "a frame to show", ov::JUSTIFY_CENTER, ov::GREEN);
  };

  // The scene alone, read back before showing: the top row keeps nothing else.
  scene();
  sf::Image expected = ovtest::grabWindow();

  scene();
  sf::sleep(sf::milliseconds(600));  // The title changes at most twice a second.
  display().setFrameWorkTime(12345);
  display().swapBuffers();
  std::string id = std::to_string((unsigned long)display().getWindow()->getSystemHandle());
  std::string title = ovtest::commandOutput("xdotool getwindowname " + id);
  EXPECT_EQ(title.rfind("OrvaneStats | 12.3 ms  draws ", 0), 0u) << title;
  EXPECT_NE(title.find("  objects 2"), std::string::npos) << title;
  // Showing reaches the X server a little later: look until it is there.
  sf::Image shown;
  std::string where;
  long different = -1;
  for (int attempt = 0; attempt < 20 && different != 0; attempt++) {
    if (attempt > 0)
      sf::sleep(sf::milliseconds(50));
    shown = shownWindow();
    where.clear();
    different = differences(expected, shown, where);
  }
  EXPECT_EQ(different, 0) << where << " shown " << shown.getSize().x << "x" << shown.getSize().y;

  // The same frame again, with other figures, is not made again: they cost the screen nothing.
  auto still = [] {
    display().drawString(Vector(40, 0), "a frame to show", ov::JUSTIFY_CENTER, ov::GREEN);
  };
  still();
  display().setFrameWorkTime(1000);
  display().swapBuffers();
  for (int frame = 0; frame < 3; frame++) {
    still();
    display().setFrameWorkTime(2000 + frame * 1000);
    display().swapBuffers();
  }
  EXPECT_EQ(display().getFrameDrawCalls(), 0);  // Not even shown again.
  display().shutDown();
}

TEST(FrameStats, AreOffByDefaultAndNotInTheConfigurationReport) {
  ovtest::LogCapture log;
  ov::LogManager::getInstance().setLogLevel(1);
  ov::Config &config = ov::Config::getInstance();
  EXPECT_TRUE(config.getBatchDrawing());
  EXPECT_TRUE(config.getRetainedDrawing());
  EXPECT_FALSE(config.getShowFrameStats());
  config.loadConfig("batch_drawing:false,retained_drawing:false,show_frame_stats:true,");
  EXPECT_FALSE(config.getBatchDrawing());
  EXPECT_FALSE(config.getRetainedDrawing());
  EXPECT_TRUE(config.getShowFrameStats());
  config.writeToLog();
  EXPECT_FALSE(log.contains("atch"));
  EXPECT_FALSE(log.contains("etained"));
  EXPECT_FALSE(log.contains("tats"));
}

}  // namespace
