// Tileset images cut into tiles, against libtcod's loader on the same files:
// every tile of each layout, each transparency kind and odd tile sizes, pixel
// for pixel. libtcod leaves magenta opaque where we key it out: the one
// difference, checked as such.

#include <gtest/gtest.h>
#include <libtcod.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "TestSupport.h"
#include "graphics/Tileset.h"

namespace {

const sf::Color MAGENTA(255, 0, 255);

// How a test tile is painted: with translucent pixels, in greys only, or in
// colours with magenta holes.
enum Kind { ALPHA, GREY, KEYED, KIND_COUNT };

sf::Color randomPixel(Kind kind, std::mt19937 &random) {
  auto byte = [&random] { return (sf::Uint8)(random() & 0xff); };
  switch (kind) {
    case ALPHA: {
      const sf::Uint8 alphas[] = {0, 255, byte()};
      return sf::Color(byte(), byte(), byte(), alphas[random() % 3]);
    }
    case GREY: {
      sf::Uint8 grey = byte();
      return sf::Color(grey, grey, grey);
    }
    default: return random() % 3 == 0 ? MAGENTA : sf::Color(byte(), byte(), byte());
  }
}

struct Sheet {
  const char *name;
  ov::TileLayout layout;
  int columns, rows;  // Of tiles in the image.
  int width, height;  // Of a tile, in pixels.
  const char *extension;
};

// Tile k is of kind k % 3 (so one image holds every kind, and the kind is
// decided tile by tile), unless the sheet is written to a file without alpha.
Kind kindOf(const Sheet &sheet, int tile) {
  if (std::string(sheet.extension) == ".bmp")
    return tile % 2 ? GREY : KEYED;
  return Kind(tile % KIND_COUNT);
}

sf::Image paint(const Sheet &sheet, unsigned seed) {
  std::mt19937 random(seed);
  sf::Image image;
  // A pixel more each way than the tiles need: loaders that take the tile size
  // from the image round it down.
  image.create(sheet.columns * sheet.width + (sheet.layout.tile_width ? 1 : 0),
               sheet.rows * sheet.height + (sheet.layout.tile_height ? 1 : 0), sf::Color::Black);
  for (int tile = 0; tile < sheet.columns * sheet.rows; tile++) {
    int left = tile % sheet.columns * sheet.width, top = tile / sheet.columns * sheet.height;
    for (int y = 0; y < sheet.height; y++)
      for (int x = 0; x < sheet.width; x++)
        image.setPixel(left + x, top + y, randomPixel(kindOf(sheet, tile), random));
  }
  return image;
}

std::string tempPath(const std::string &name) {
  return ::testing::TempDir() + "orvane-tileset-" + name;
}

std::vector<int> charmapOf(const Sheet &sheet) {
  std::vector<int> charmap(sheet.columns * sheet.rows);
  for (int k = 0; k < (int)charmap.size(); k++) {
    if (sheet.layout.order == ov::TileLayout::CP437)
      charmap[k] = TCOD_CHARMAP_CP437[k];
    else if (sheet.layout.order == ov::TileLayout::TCOD)
      charmap[k] = TCOD_CHARMAP_TCOD[k];
    else
      charmap[k] = (int)sheet.layout.first + k;
  }
  return charmap;
}

void PrintTo(const Sheet &sheet, std::ostream *os) { *os << sheet.name; }

class TilesetLikeLibtcod : public ::testing::TestWithParam<Sheet> {};

TEST_P(TilesetLikeLibtcod, EveryTileMatches) {
  const Sheet &sheet = GetParam();
  sf::Image image = paint(sheet, 2026);
  // libtcod reads PNG only: it reads the same pixels from a PNG of their own.
  std::string png = tempPath(std::string(sheet.name) + ".png");
  std::string file = tempPath(std::string(sheet.name) + sheet.extension);
  ASSERT_TRUE(image.saveToFile(png));
  ASSERT_TRUE(image.saveToFile(file));

  ovtest::LogCapture log;
  ov::Tileset tileset;
  ASSERT_EQ(tileset.loadFromFile(file, sheet.layout), 0);
  std::vector<int> charmap = charmapOf(sheet);
  // libtcod takes the tile size from the image, so it reads the tiles alone.
  sf::Image exact;
  exact.create(sheet.columns * sheet.width, sheet.rows * sheet.height);
  exact.copy(image, 0, 0, sf::IntRect(0, 0, exact.getSize().x, exact.getSize().y));
  ASSERT_TRUE(exact.saveToFile(png));
  TCOD_Tileset *p_tcod = TCOD_tileset_load(png.c_str(), sheet.columns, sheet.rows,
                                           (int)charmap.size(), charmap.data());
  ASSERT_NE(p_tcod, nullptr) << TCOD_get_error();
  ASSERT_EQ(tileset.getTileWidth(), TCOD_tileset_get_tile_width_(p_tcod));
  ASSERT_EQ(tileset.getTileHeight(), TCOD_tileset_get_tile_height_(p_tcod));
  ASSERT_EQ(tileset.getTileWidth(), sheet.width);
  ASSERT_EQ(tileset.getTileHeight(), sheet.height);

  const int size = sheet.width * sheet.height;
  std::vector<TCOD_ColorRGBA> expected(size);
  std::vector<char32_t> code_points;
  int keyed_pixels = 0;
  for (int k = 0; k < (int)charmap.size(); k++) {
    if (charmap[k] == 0 && sheet.layout.order == ov::TileLayout::TCOD)
      continue;  // An empty place in libtcod's order.
    code_points.push_back((char32_t)charmap[k]);
    ASSERT_EQ(TCOD_tileset_get_tile_(p_tcod, charmap[k], expected.data()), TCOD_E_OK);
    int tile = tileset.findTile((char32_t)charmap[k]);
    ASSERT_EQ(tile, k) << "U+" << std::hex << charmap[k];
    const sf::Color *pixels = tileset.getTilePixels(tile);
    for (int i = 0; i < size; i++) {
      TCOD_ColorRGBA want = expected[i];
      if (kindOf(sheet, k) == KEYED && want.r == 255 && want.g == 0 && want.b == 255) {
        want.a = 0;  // Keyed out here; libtcod keeps magenta opaque.
        keyed_pixels++;
      }
      ASSERT_EQ(sf::Color(want.r, want.g, want.b, want.a), pixels[i])
          << "tile " << k << " pixel (" << i % sheet.width << ", " << i / sheet.width << ")";
    }
  }
  EXPECT_GT(keyed_pixels, 0);
  std::sort(code_points.begin(), code_points.end());
  EXPECT_EQ(tileset.getCodePoints(), code_points);

  for (char32_t lacking : {U'Ж', U'\U0001F600'})
    EXPECT_EQ(tileset.findTile(lacking), -1);
  TCOD_tileset_delete(p_tcod);
  std::remove(png.c_str());
  std::remove(file.c_str());
}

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

const Sheet SHEETS[] = {
    {"Cp437Square", layout(ov::TileLayout::CP437), 16, 16, 8, 8, ".png"},
    {"Cp437Odd", layout(ov::TileLayout::CP437), 16, 16, 7, 11, ".png"},
    {"Cp437GivenSizes", layout(ov::TileLayout::CP437, 5, 9), 16, 16, 5, 9, ".png"},
    {"Cp437Bmp", layout(ov::TileLayout::CP437), 16, 16, 9, 13, ".bmp"},
    {"Tcod", layout(ov::TileLayout::TCOD), 32, 8, 9, 5, ".png"},
    {"UnicodeColumns", layout(ov::TileLayout::UNICODE, 0, 13, U'─', 10), 10, 4, 6, 13, ".png"},
    {"UnicodeFromTileWidth", layout(ov::TileLayout::UNICODE, 6, 7, U'A'), 5, 3, 6, 7, ".png"},
};

INSTANTIATE_TEST_SUITE_P(Sheets, TilesetLikeLibtcod, ::testing::ValuesIn(SHEETS),
                         [](const ::testing::TestParamInfo<Sheet> &param_info) {
                           return std::string(param_info.param.name);
                         });

// A sheet that cannot be cut as asked is refused with a line naming the file,
// and the tiles loaded before stay.
TEST(Tileset, UnusableImagesAreRefusedAndKeepTheTilesHeld) {
  std::string good = tempPath("good.png");
  sf::Image image;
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
      {"narrower than 16 tiles", tempPath("narrow.png"), 15, 64, layout(ov::TileLayout::CP437),
       "cannot hold"},
      {"tcod sheet shorter than 8 tiles", tempPath("short.png"), 64, 7,
       layout(ov::TileLayout::TCOD), "cannot hold"},
      {"tiles wider than the image allows", tempPath("wide.png"), 64, 96,
       layout(ov::TileLayout::CP437, 5), "cannot hold"},
      {"columns wider than the image", tempPath("cols.png"), 64, 96,
       layout(ov::TileLayout::UNICODE, 8, 8, U'a', 9), "cannot hold"},
  };
  ovtest::LogCapture log;
  for (const Case &c : cases) {
    if (c.image_width > 0) {
      sf::Image small;
      small.create(c.image_width, c.image_height);
      ASSERT_TRUE(small.saveToFile(c.file));
    }
    ov::Tileset tileset;
    ASSERT_EQ(tileset.loadFromFile(good, layout(ov::TileLayout::CP437)), 0);
    EXPECT_EQ(tileset.loadFromFile(c.file, c.layout), -1) << c.what;
    std::string line = log.lines().back();
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    EXPECT_NE(line.find("'" + c.file + "'"), std::string::npos) << line;
    EXPECT_EQ(tileset.getTileWidth(), 4) << c.what;
    EXPECT_EQ(tileset.getTileHeight(), 6) << c.what;
    EXPECT_EQ(tileset.findTile(U'A'), 'A') << c.what;
    if (c.image_width > 0)
      std::remove(c.file.c_str());
  }
  std::remove(good.c_str());
  std::remove(text.c_str());
}

}  // namespace
