// Tileset images cut into tiles, against libtcod's loader on the same files:
// every tile of each layout, each transparency kind and odd tile sizes, pixel
// for pixel. libtcod leaves magenta opaque where we key it out: the one
// difference, checked as such.

#include <gtest/gtest.h>
#include <libtcod.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "TestSupport.h"
#include "TileSheets.h"
#include "graphics/Tileset.h"

namespace {

using ovtest::TileSheet;

// Each instance of this fixture runs EveryTileMatches on one TileSheet from SHEETS.
class TilesetLikeLibtcod : public ::testing::TestWithParam<TileSheet> {};

TEST_P(TilesetLikeLibtcod, EveryTileMatches) {
  const TileSheet &sheet = GetParam();
  sf::Image image = ovtest::paintSheet(sheet, 2026);
  std::string file = ovtest::tempImagePath(std::string(sheet.name) + sheet.extension);
  ASSERT_TRUE(image.saveToFile(file));

  ov::Tileset tileset;
  ASSERT_EQ(tileset.loadFromFile(file, sheet.layout), 0);
  // libtcod reads PNG only: it reads the same pixels from a PNG of their own.
  std::string png = ovtest::tempImagePath(std::string(sheet.name) + "-libtcod.png");
  TCOD_Tileset *p_tcod = ovtest::libtcodTiles(sheet, image, png);
  ASSERT_NE(p_tcod, nullptr) << TCOD_get_error();
  // The tile size must agree with libtcod's and with the sheet's own size. For Cp437GivenSizes,
  // that size is the 5 x 9 passed in the layout.
  ASSERT_EQ(tileset.getTileWidth(), TCOD_tileset_get_tile_width_(p_tcod));
  ASSERT_EQ(tileset.getTileHeight(), TCOD_tileset_get_tile_height_(p_tcod));
  ASSERT_EQ(tileset.getTileWidth(), sheet.width);
  ASSERT_EQ(tileset.getTileHeight(), sheet.height);

  std::vector<int> charmap = ovtest::charmapOf(sheet);
  std::vector<char32_t> code_points;
  int keyed_pixels = 0;
  // k is both the charmap position and the tile index, since findTile must return k. This means
  // tiles are held in charmap order. In the TCOD order, entries of 0 are neither checked nor
  // listed in code_points.
  for (int k = 0; k < (int)charmap.size(); k++) {
    if (charmap[k] == 0 && sheet.layout.order == ov::TileLayout::TCOD)
      continue;  // An empty place in libtcod's order.
    code_points.push_back((char32_t)charmap[k]);
    int tile = tileset.findTile((char32_t)charmap[k]);
    ASSERT_EQ(tile, k) << "U+" << std::hex << charmap[k];
    // keyed_pixels is passed by address so that expectedTile can count across all tiles. It is
    // checked after the loop.
    std::vector<sf::Color> expected = ovtest::expectedTile(sheet, p_tcod, k, &keyed_pixels);
    const sf::Color *pixels = tileset.getTilePixels(tile);
    // Pixels are row-major, sheet.width to a row. For example, with width 7, i = 15 is pixel (1,
    // 2).
    for (int i = 0; i < (int)expected.size(); i++)
      ASSERT_EQ(expected[i], pixels[i])
          << "tile " << k << " pixel (" << i % sheet.width << ", " << i / sheet.width << ")";
  }
  // At least one keyed pixel must have been met, so the magenta difference from libtcod is
  // actually exercised.
  EXPECT_GT(keyed_pixels, 0);
  // getCodePoints is compared as a sorted list, so the charmap order is sorted first. Every code
  // point checked in the loop must appear, and nothing else.
  std::sort(code_points.begin(), code_points.end());
  EXPECT_EQ(tileset.getCodePoints(), code_points);
  // Two code points, one of them beyond the Basic Multilingual Plane, must give -1 on every sheet.
  for (char32_t lacking : {U'Ж', U'\U0001F600'})
    EXPECT_EQ(tileset.findTile(lacking), -1);
  TCOD_tileset_delete(p_tcod);
  std::remove(png.c_str());
  std::remove(file.c_str());
}

// Any argument not passed is set to 0, not left at TileLayout's default.
ov::TileLayout layout(ov::TileLayout::Order order, int tile_width = 0, int tile_height = 0,
                      char32_t first = 0, int columns = 0) {
  ov::TileLayout l;
  l.order = order;
  l.tile_width = tile_width;
  l.tile_height = tile_height;
  l.first = first;
  l.columns = columns;
  return l;
}

const TileSheet SHEETS[] = {
    {"Cp437Square", layout(ov::TileLayout::CP437), 16, 16, 8, 8, ".png"},
    {"Cp437Odd", layout(ov::TileLayout::CP437), 16, 16, 7, 11, ".png"},
    {"Cp437GivenSizes", layout(ov::TileLayout::CP437, 5, 9), 16, 16, 5, 9, ".png"},
    {"Cp437Bmp", layout(ov::TileLayout::CP437), 16, 16, 9, 13, ".bmp"},
    {"Tcod", layout(ov::TileLayout::TCOD), 32, 8, 9, 5, ".png"},
    {"UnicodeColumns", layout(ov::TileLayout::UNICODE, 0, 13, U'─', 10), 10, 4, 6, 13, ".png"},
    {"UnicodeFromTileWidth", layout(ov::TileLayout::UNICODE, 6, 7, U'A'), 5, 3, 6, 7, ".png"},
};

INSTANTIATE_TEST_SUITE_P(Sheets, TilesetLikeLibtcod, ::testing::ValuesIn(SHEETS),
                         [](const ::testing::TestParamInfo<TileSheet> &param_info) {
                           // The sheet name becomes the test name, so each name must be unique and
                           // usable as one.
                           return std::string(param_info.param.name);
                         });

// A sheet that cannot be cut as asked is refused with a line naming the file,
// and the tiles loaded before stay.
TEST(Tileset, UnusableImagesAreRefusedAndKeepTheTilesHeld) {
  std::string good = ovtest::tempImagePath("good.png");
  sf::Image image;
  // Cut in CP437 order, 16 x 16 tiles, this 64 x 96 image gives 4 x 6 tiles, as checked below.
  image.create(16 * 4, 16 * 6, sf::Color::White);
  ASSERT_TRUE(image.saveToFile(good));
  std::string text = ovtest::writeTempFile("not an image", ".png");

  struct Case {
    const char *what;
    std::string file;
    int image_width, image_height;  // Of an image written for the case, if any.
    ov::TileLayout layout;
    const char *fault;
  } cases[] = {
      {"missing", "/nonexistent/tiles.png", 0, 0, layout(ov::TileLayout::CP437),
       "Cannot read the image"},
      {"not an image", text, 0, 0, layout(ov::TileLayout::CP437), "Cannot read the image"},
      {"narrower than 16 tiles", ovtest::tempImagePath("narrow.png"), 15, 64,
       layout(ov::TileLayout::CP437), "cannot hold"},
      {"tcod sheet shorter than 8 tiles", ovtest::tempImagePath("short.png"), 64, 7,
       layout(ov::TileLayout::TCOD), "cannot hold"},
      {"tiles wider than the image allows", ovtest::tempImagePath("wide.png"), 64, 96,
       layout(ov::TileLayout::CP437, 5), "cannot hold"},
      {"columns wider than the image", ovtest::tempImagePath("cols.png"), 64, 96,
       layout(ov::TileLayout::UNICODE, 8, 8, U'a', 9), "cannot hold"},
  };
  ovtest::LogCapture log;
  for (const Case &c : cases) {
    // Only sized cases write an image. The missing path and the text file are used as they stand.
    if (c.image_width > 0) {
      sf::Image small;
      // Each image is too small for its layout. 15 px cannot hold 16 columns, and 7 px cannot hold
      // 8 rows. Sixteen tiles 5 wide need 80 of 64 px, and 9 columns of 8 need 72.
      small.create(c.image_width, c.image_height);
      ASSERT_TRUE(small.saveToFile(c.file));
    }
    ov::Tileset tileset;
    // A fresh tileset first holds the good image's tiles. The checks after the refused load then
    // show that those tiles are kept.
    ASSERT_EQ(tileset.loadFromFile(good, layout(ov::TileLayout::CP437)), 0);
    EXPECT_EQ(tileset.loadFromFile(c.file, c.layout), -1) << c.what;
    // The refusal must be the last line logged, and it must name the fault and the file in single
    // quotes.
    std::string line = log.lines().back();
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    EXPECT_NE(line.find("'" + c.file + "'"), std::string::npos) << line;
    EXPECT_EQ(tileset.getTileWidth(), 4) << c.what;
    EXPECT_EQ(tileset.getTileHeight(), 6) << c.what;
    // In CP437 order the tile index equals the code point, so 'A' is tile 65.
    EXPECT_EQ(tileset.findTile(U'A'), 'A') << c.what;
    if (c.image_width > 0)
      std::remove(c.file.c_str());
  }
  std::remove(good.c_str());
  std::remove(text.c_str());
}

}  // namespace
