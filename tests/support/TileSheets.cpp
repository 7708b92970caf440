/*
 * Builds random tileset images, and the pixels libtcod reads from them, so that tests can compare
 * the engine's tiles with them. paintSheet draws each tile in its kind's colours from a seeded
 * generator, so one seed gives one image. libtcodTiles saves the tile area to a file and loads it
 * with charmapOf's code points. expectedTile reads a tile back and clears the magenta of keyed
 * tiles.
 */
#include "TileSheets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

namespace ovtest {

namespace {

const sf::Color MAGENTA(255, 0, 255);

sf::Color randomPixel(TileKind kind, std::mt19937 &random) {
  auto byte = [&random] { return (sf::Uint8)(random() & 0xff); };
  switch (kind) {
    case ALPHA_TILE: {
      const sf::Uint8 alphas[] = {0, 255, byte()};
      // An alpha tile's pixel is fully clear, fully opaque or of a random alpha, one chance in
      // three each.
      return sf::Color(byte(), byte(), byte(), alphas[random() % 3]);
    }
    case GREY_TILE: {
      sf::Uint8 grey = byte();
      return sf::Color(grey, grey, grey);
    }
    // About one keyed pixel in three is the magenta key.
    default: return random() % 3 == 0 ? MAGENTA : sf::Color(byte(), byte(), byte());
  }
}

}  // namespace

TileKind kindOf(const TileSheet &sheet, int tile) {
  if (std::string(sheet.extension) == ".bmp")
    return tile % 2 ? GREY_TILE : KEYED_TILE;
  return TileKind(tile % TILE_KIND_COUNT);
}

sf::Image paintSheet(const TileSheet &sheet, unsigned seed) {
  std::mt19937 random(seed);
  sf::Image image;
  // The extra column or row stays black and lies outside every tile.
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

std::vector<int> charmapOf(const TileSheet &sheet) {
  std::vector<int> charmap(sheet.columns * sheet.rows);
  for (int k = 0; k < (int)charmap.size(); k++) {
    // The named orders take libtcod's own tables; any other order counts up from the first code
    // point, so with first 32, tile 3 is 35.
    if (sheet.layout.order == ov::TileLayout::CP437)
      charmap[k] = TCOD_CHARMAP_CP437[k];
    else if (sheet.layout.order == ov::TileLayout::TCOD)
      charmap[k] = TCOD_CHARMAP_TCOD[k];
    else
      charmap[k] = (int)sheet.layout.first + k;
  }
  return charmap;
}

TCOD_Tileset *libtcodTiles(const TileSheet &sheet, const sf::Image &image,
                           const std::string &path) {
  // libtcod takes the tile size from the image: it reads the tiles alone.
  sf::Image exact;
  exact.create(sheet.columns * sheet.width, sheet.rows * sheet.height);
  // Only the tile area from the top-left is copied, which drops the extra pixel that paintSheet
  // adds.
  exact.copy(image, 0, 0, sf::IntRect(0, 0, exact.getSize().x, exact.getSize().y));
  if (!exact.saveToFile(path))
    return nullptr;
  std::vector<int> charmap = charmapOf(sheet);
  return TCOD_tileset_load(path.c_str(), sheet.columns, sheet.rows, (int)charmap.size(),
                           charmap.data());
}

std::vector<sf::Color> expectedTile(const TileSheet &sheet, TCOD_Tileset *p_tcod, int tile,
                                    int *p_keyed_pixels) {
  std::vector<TCOD_ColorRGBA> tcod(sheet.width * sheet.height);
  // EXPECT rather than ASSERT, so a failed read is reported and the loop still runs.
  EXPECT_EQ(TCOD_tileset_get_tile_(p_tcod, charmapOf(sheet)[tile], tcod.data()), TCOD_E_OK);
  std::vector<sf::Color> pixels;
  for (TCOD_ColorRGBA c : tcod) {
    sf::Color pixel(c.r, c.g, c.b, c.a);
    if (kindOf(sheet, tile) == KEYED_TILE && pixel == MAGENTA) {
      pixel.a = 0;
      if (p_keyed_pixels)
        ++*p_keyed_pixels;
    }
    pixels.push_back(pixel);
  }
  return pixels;
}

std::string tempImagePath(const std::string &name) {
  // The process's own: tests run side by side.
  return ::testing::TempDir() + "orvane-tiles-" + std::to_string(getpid()) + "-" + name;
}

}  // namespace ovtest
