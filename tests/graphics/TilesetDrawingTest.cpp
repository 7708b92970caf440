// Drawing with a tileset in a real window: every tile of each test sheet, at
// scales 1, 2 and 3, against libtcod's tiles pixel for pixel (each image pixel
// a scale x scale block); coloured cells blend as the tile's coverage says; the
// window's size follows the tiles; a code point the tileset lacks is drawn
// from the fallback font inside its cell and logged once. In each drawing mode.

#include <gtest/gtest.h>
#include <libtcod.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <orvane/graphics/DisplayManager.h>
#include "TestSupport.h"
#include "TileSheets.h"

namespace {

using ovtest::layoutOf;
using ovtest::TileSheet;

ov::DisplayManager &display() { return ov::DisplayManager::getInstance(); }

// Sheets with every tile kind, odd sizes among them, each drawn in a window of
// exactly its tiles.
const TileSheet SHEETS[] = {
    {"Cp437", layoutOf(ov::TileLayout::CP437), 16, 16, 8, 8, ".png"},
    {"Cp437Odd", layoutOf(ov::TileLayout::CP437), 16, 16, 5, 7, ".png"},
    {"Tcod", layoutOf(ov::TileLayout::TCOD), 32, 8, 7, 9, ".png"},
    {"Unicode", layoutOf(ov::TileLayout::UNICODE, U'─', 8, 11), 8, 4, 6, 11, ".png"},
};

const char *const MODES[] = {"batch_drawing:false,", "batch_drawing:true,retained_drawing:false,",
                             "batch_drawing:true,retained_drawing:true,"};

struct Drawing {
  const TileSheet *p_sheet;
  int scale;
  int mode;
};

void PrintTo(const Drawing &d, std::ostream *os) {
  *os << d.p_sheet->name << " x" << d.scale << " mode " << d.mode;
}

// The one level of rounding the window may add.
bool near(sf::Color a, sf::Color b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

sf::Uint8 blend(int bg, int fg, int tile, int alpha) {
  double out = bg + (fg * tile / 255.0 - bg) * alpha / 255.0;
  return (sf::Uint8)std::lround(out);
}

class TilesetDrawing : public ::testing::TestWithParam<Drawing> {
 protected:
  void SetUp() override {
    const Drawing &d = GetParam();
    const TileSheet &sheet = *d.p_sheet;
    image = ovtest::paintSheet(sheet, 77);
    file = ovtest::tempImagePath(std::string(sheet.name) + "-drawn.png");
    ASSERT_TRUE(image.saveToFile(file));
    png = ovtest::tempImagePath(std::string(sheet.name) + "-drawn-libtcod.png");
    p_tcod = ovtest::libtcodTiles(sheet, image, png);
    ASSERT_NE(p_tcod, nullptr);
    const char *const orders[] = {"cp437", "tcod", "unicode"};
    std::string items = std::string("headless:false,window_background_color:black,") +
                        MODES[d.mode] + "font_file:" + file + "," +
                        "tile_layout:" + orders[sheet.layout.order] + "," +
                        "tile_scale:" + std::to_string(d.scale) + "," +
                        "tile_first:" + std::to_string((unsigned)sheet.layout.first) + "," +
                        "tile_columns:" + std::to_string(sheet.layout.columns) + "," +
                        "tile_height:" + std::to_string(sheet.layout.tile_height) + "," +
                        "window_horizontal_chars:" + std::to_string(sheet.columns) + "," +
                        "window_vertical_chars:" + std::to_string(sheet.rows) + "," +
                        // Pixel sizes that a tileset overrides.
                        "window_horizontal_pixels:333,window_vertical_pixels:222,";
    ovtest::setConfig(items);
    ASSERT_EQ(display().startUp(), 0);
  }
  void TearDown() override {
    display().shutDown();
    if (p_tcod)
      TCOD_tileset_delete(p_tcod);
    std::remove(file.c_str());
    std::remove(png.c_str());
  }

  // Draws tile k of the sheet in its own cell, the tile's place in the image,
  // with the colours given per tile; returns the window.
  template <typename Colours>
  sf::Image drawEveryTile(Colours colours) {
    const TileSheet &sheet = *GetParam().p_sheet;
    std::vector<int> charmap = ovtest::charmapOf(sheet);
    display().swapBuffers();
    for (int k = 0; k < (int)charmap.size(); k++) {
      if (charmap[k] == 0 && sheet.layout.order == ov::TileLayout::TCOD)
        continue;
      ov::Rgb fg, bg;
      colours(k, fg, bg);
      display().drawChar(ov::Vector((float)(k % sheet.columns), (float)(k / sheet.columns)),
                         (char32_t)charmap[k], fg, bg);
    }
    return ovtest::grabWindow();
  }

  // Every pixel of every tile's block against the blend of libtcod's tile.
  template <typename Colours>
  void expectEveryTile(const sf::Image &window, Colours colours) {
    const TileSheet &sheet = *GetParam().p_sheet;
    const int scale = GetParam().scale;
    std::vector<int> charmap = ovtest::charmapOf(sheet);
    int checked = 0;
    for (int k = 0; k < (int)charmap.size(); k++) {
      if (charmap[k] == 0 && sheet.layout.order == ov::TileLayout::TCOD)
        continue;
      ov::Rgb fg, bg;
      colours(k, fg, bg);
      std::vector<sf::Color> tile = ovtest::expectedTile(sheet, p_tcod, k);
      const int left = k % sheet.columns * sheet.width * scale;
      const int top = k / sheet.columns * sheet.height * scale;
      for (int y = 0; y < sheet.height * scale; y++)
        for (int x = 0; x < sheet.width * scale; x++) {
          sf::Color t = tile[(y / scale) * sheet.width + x / scale];
          sf::Color want(blend(bg.r, fg.r, t.r, t.a), blend(bg.g, fg.g, t.g, t.a),
                         blend(bg.b, fg.b, t.b, t.a));
          sf::Color got = window.getPixel(left + x, top + y);
          ASSERT_TRUE(near(got, want))
              << "tile " << k << " at (" << x << ", " << y << "): got " << (int)got.r << ","
              << (int)got.g << "," << (int)got.b << " want " << (int)want.r << "," << (int)want.g
              << "," << (int)want.b;
          checked++;
        }
    }
    EXPECT_GT(checked, 0);
  }

  sf::Image image;
  std::string file, png;
  TCOD_Tileset *p_tcod = nullptr;
};

TEST_P(TilesetDrawing, WindowIsTheCellsTimesTheScaledTiles) {
  const TileSheet &sheet = *GetParam().p_sheet;
  const int scale = GetParam().scale;
  EXPECT_EQ(display().getHorizontalPixels(), sheet.columns * sheet.width * scale);
  EXPECT_EQ(display().getVerticalPixels(), sheet.rows * sheet.height * scale);
  EXPECT_EQ(display().getWindow()->getSize(),
            sf::Vector2u((unsigned)(sheet.columns * sheet.width * scale),
                         (unsigned)(sheet.rows * sheet.height * scale)));
}

TEST_P(TilesetDrawing, WhiteOnBlackIsLibtcodsTile) {
  auto plain = [](int, ov::Rgb &fg, ov::Rgb &bg) {
    fg = ov::rgb::WHITE;
    bg = ov::rgb::BLACK;
  };
  expectEveryTile(drawEveryTile(plain), plain);
}

TEST_P(TilesetDrawing, ColouredCellsBlendByCoverage) {
  auto coloured = [](int k, ov::Rgb &fg, ov::Rgb &bg) {
    std::mt19937 random((unsigned)k * 7919u + 1);
    fg = ov::Rgb{(unsigned char)random(), (unsigned char)random(), (unsigned char)random()};
    bg = ov::Rgb{(unsigned char)random(), (unsigned char)random(), (unsigned char)random()};
  };
  expectEveryTile(drawEveryTile(coloured), coloured);
}

std::vector<Drawing> drawings() {
  std::vector<Drawing> all;
  for (const TileSheet &sheet : SHEETS)
    for (int scale = 1; scale <= 3; scale++)
      all.push_back({&sheet, scale, 1});
  // The other drawing modes draw the same, checked on one sheet at two scales.
  for (int mode : {0, 2})
    for (int scale : {1, 3})
      all.push_back({&SHEETS[1], scale, mode});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Sheets, TilesetDrawing, ::testing::ValuesIn(drawings()),
                         [](const ::testing::TestParamInfo<Drawing> &param_info) {
                           const Drawing &d = param_info.param;
                           return std::string(d.p_sheet->name) + "Scale" + std::to_string(d.scale) +
                                  "Mode" + std::to_string(d.mode);
                         });

}  // namespace

namespace {

// A small tileset of the letters A to D in solid white squares with a hole,
// 6 x 8 pixels, for what the sheets above do not show.
class TilesetDetails : public ::testing::Test {
 protected:
  void start(const std::string &extra) {
    sf::Image image;
    image.create(2 * 6, 2 * 8, sf::Color::White);
    for (int k = 0; k < 4; k++)
      image.setPixel(k % 2 * 6 + 2, k / 2 * 8 + 3, sf::Color::Black);
    file = ovtest::tempImagePath("letters.png");
    ASSERT_TRUE(image.saveToFile(file));
    ovtest::setConfig(
        "headless:false,window_background_color:black,tile_layout:unicode,"
        "tile_first:65,tile_columns:2,tile_height:8,window_horizontal_chars:6,"
        "window_vertical_chars:3,font_file:" +
        file + "," + extra);
    ASSERT_EQ(display().startUp(), 0);
  }
  void TearDown() override {
    display().shutDown();
    std::remove(file.c_str());
  }
  // Pixels of the window's cell (x, y) at tile_scale s that are not black.
  int inkIn(const sf::Image &window, int x, int y, int s) {
    int ink = 0;
    for (int py = y * 8 * s; py < (y + 1) * 8 * s; py++)
      for (int px = x * 6 * s; px < (x + 1) * 6 * s; px++)
        ink += window.getPixel(px, py) != sf::Color::Black;
    return ink;
  }

  std::string file;
  ovtest::LogCapture log;
};

// The fallback font draws a letter the tileset lacks, inside its cell only,
// and the log names each such code point once however often it is drawn.
TEST_F(TilesetDetails, LackingCodePointsComeFromTheFallbackFontOnce) {
  start("tile_scale:3,");
  for (int frame = 0; frame < 2; frame++) {
    display().swapBuffers();
    display().drawChar(ov::Vector(1, 1), U'Ж', ov::rgb::WHITE, ov::rgb::BLACK);
    display().drawChar(ov::Vector(3, 1), U'Ж', ov::rgb::WHITE, ov::rgb::BLACK);
    display().drawChar(ov::Vector(4, 1), U'g', ov::rgb::WHITE, ov::rgb::BLACK);
  }
  sf::Image window = ovtest::grabWindow();
  EXPECT_GT(inkIn(window, 1, 1, 3), 20);
  EXPECT_GT(inkIn(window, 4, 1, 3), 10);
  for (int x = 0; x < 6; x++)
    for (int y = 0; y < 3; y++)
      if (!(y == 1 && (x == 1 || x == 3 || x == 4))) {
        EXPECT_EQ(inkIn(window, x, y, 3), 0) << "cell " << x << ", " << y;
      }
  // Both cells alike: the glyph is drawn once and reused.
  for (int py = 0; py < 24; py++)
    for (int px = 0; px < 18; px++)
      ASSERT_EQ(window.getPixel(18 + px, 24 + py), window.getPixel(54 + px, 24 + py));
  EXPECT_EQ(log.count("has no U+0416: drawn from the fallback font 'ov-font.ttf'"), 1);
  EXPECT_EQ(log.count("has no U+0067"), 1);
}

// A line the tileset lacks is the engine's own, and joins its neighbours.
TEST_F(TilesetDetails, LinesTheTilesetLacksAreDrawnByTheEngine) {
  start("tile_scale:2,");
  display().swapBuffers();
  for (int x = 0; x < 6; x++)
    display().drawChar(ov::Vector((float)x, 1), U'─', ov::rgb::WHITE, ov::rgb::BLACK);
  sf::Image window = ovtest::grabWindow();
  int full_rows = 0;
  for (int py = 16; py < 32; py++) {
    bool full = true;
    for (int px = 0; px < 72; px++)
      full = full && window.getPixel(px, py) == sf::Color::White;
    full_rows += full;
  }
  EXPECT_GE(full_rows, 1);
  EXPECT_FALSE(log.contains("U+2500"));
}

// Made larger than twice the tiles' size, the window shows them twice as
// large, centred on whole pixels: each image pixel a block of 2 x 2 x scale.
TEST_F(TilesetDetails, ResizedWindowsKeepWholeNumberScales) {
  start("tile_scale:1,");
  ASSERT_EQ(display().getWindow()->getSize(), sf::Vector2u(36, 24));
  display().getWindow()->setSize(sf::Vector2u(36 * 2 + 11, 24 * 2 + 5));
  display().letterbox(36 * 2 + 11, 24 * 2 + 5);
  display().swapBuffers();
  display().drawChar(ov::Vector(0, 0), U'A', ov::Rgb{200, 100, 0}, ov::rgb::BLACK);
  display().drawChar(ov::Vector(5, 2), U'D', ov::Rgb{0, 100, 200}, ov::rgb::BLACK);
  sf::Image window = ovtest::grabWindow();
  ASSERT_EQ(window.getSize(), sf::Vector2u(36 * 2 + 11, 24 * 2 + 5));
  const int left = 5, top = 2;  // The bars: half the spare pixels, rounded down.
  auto expect = [&](int cell_x, int cell_y, sf::Color colour) {
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 12; x++) {
        bool hole = x / 2 == 2 && y / 2 == 3;
        sf::Color got = window.getPixel(left + cell_x * 12 + x, top + cell_y * 16 + y);
        ASSERT_EQ(got, hole ? sf::Color::Black : colour)
            << cell_x << "," << cell_y << " " << x << "," << y;
      }
  };
  expect(0, 0, sf::Color(200, 100, 0));
  expect(5, 2, sf::Color(0, 100, 200));
  EXPECT_EQ(window.getPixel(left - 1, top + 3), sf::Color::Black);
}

// The window's pixel sizes in the configuration give way, and the log says so once.
TEST_F(TilesetDetails, ConfiguredPixelSizesGiveWay) {
  start("tile_scale:2,window_horizontal_pixels:500,window_vertical_pixels:400,");
  EXPECT_EQ(display().getHorizontalPixels(), 6 * 6 * 2);
  EXPECT_EQ(display().getVerticalPixels(), 3 * 8 * 2);
  EXPECT_EQ(log.count("makes a cell 12 x 16 pixels: the window is 72 x 48 pixels, not the 500 x "
                      "400 configured"),
            1);
}

}  // namespace
