#ifndef OV_TEST_TILE_SHEETS_H
#define OV_TEST_TILE_SHEETS_H

// Tileset images made up for the tests, and libtcod's reading of them: the
// oracle both the loader's and the window's tests compare with.

#include <libtcod.h>

#include <ostream>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "graphics/Tileset.h"

namespace ovtest {

// How a test tile is painted: with translucent pixels, in greys only, or in
// colours with magenta holes.
enum TileKind { ALPHA_TILE, GREY_TILE, KEYED_TILE, TILE_KIND_COUNT };

// A layout in the given order; the first code point, columns and tile height
// only where the order needs them.
inline ov::TileLayout layoutOf(ov::TileLayout::Order order, char32_t first = 0, int columns = 0,
                               int tile_height = 0) {
  ov::TileLayout l;
  l.order = order;
  l.tile_height = tile_height;
  l.first = first;
  l.columns = columns;
  return l;
}

struct TileSheet {
  const char *name;
  ov::TileLayout layout;
  int columns, rows;  // Of tiles in the image.
  int width, height;  // Of a tile, in pixels.
  const char *extension;
};

// Test names show the sheet's name.
inline void PrintTo(const TileSheet &sheet, std::ostream *os) { *os << sheet.name; }

// Tile k is of kind k % 3, so that one image holds every kind and the kind is
// decided tile by tile; in a BMP (no alpha) grey and keyed tiles take turns.
TileKind kindOf(const TileSheet &sheet, int tile);

// The sheet's tiles in random pixels of their kinds; a pixel more each way
// than the tiles need where the layout gives the tile size (a loader must
// round down).
sf::Image paintSheet(const TileSheet &sheet, unsigned seed);

// The code point of each tile, in libtcod's terms (0 for none in its order).
std::vector<int> charmapOf(const TileSheet &sheet);

// libtcod's tiles of the sheet's exact tiles, read from a PNG written to path.
// Null when libtcod cannot read it.
TCOD_Tileset *libtcodTiles(const TileSheet &sheet, const sf::Image &image, const std::string &path);

// Tile k's pixels as libtcod has them, with the one difference the engine
// makes: magenta pixels of keyed tiles transparent (libtcod keeps them opaque).
// keyed_pixels counts the pixels so changed.
std::vector<sf::Color> expectedTile(const TileSheet &sheet, TCOD_Tileset *p_tcod, int tile,
                                    int *p_keyed_pixels = nullptr);

// A file name in the test's temporary directory.
std::string tempImagePath(const std::string &name);

}  // namespace ovtest

#endif
