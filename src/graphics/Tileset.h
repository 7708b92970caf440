#ifndef OV_GRAPHICS_TILESET_H
#define OV_GRAPHICS_TILESET_H

// A bitmap font: an image cut into equal tiles, one character each.

#include <string>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

namespace ov {

/// Which character each tile of a tileset image holds, and the tiles' size.
struct TileLayout {
  /// The order of the tiles, row by row from the top left.
  enum Order {
    CP437,    ///< 16 x 16 tiles, tile k is code page 437 character k.
    TCOD,     ///< 32 x 8 tiles in libtcod's old font order.
    UNICODE,  ///< Consecutive code points from `first`, `columns` tiles a row.
  };
  Order order = CP437;
  int tile_width = 0;   ///< Pixels; 0 for the image's width / the layout's columns.
  int tile_height = 0;  ///< Pixels; 0 for the image's height / the layout's rows.
  char32_t first = 0;   ///< UNICODE: the code point of the first tile.
  int columns = 0;      ///< UNICODE: tiles a row; 0 for image width / tile_width, or 16.
};

/// A tileset loaded from a PNG or BMP image. Each tile becomes tile_width x tile_height pixels
/// of colour and coverage (alpha), decided tile by tile as libtcod reads the same image: a tile
/// with any pixel not fully opaque keeps its alpha; an opaque tile that is all grey is white
/// with the grey level as coverage; any other tile is opaque except its magenta (255, 0, 255)
/// pixels, which are transparent.
class Tileset {
 public:
  /// Reads the image (any format sf::Image reads: PNG, BMP, ...) and cuts it by the layout.
  /// 0, or -1 with a log line naming the file and the fault; a failed load keeps the tiles
  /// held before.
  int loadFromFile(const std::string &file, const TileLayout &layout);
  /// The same from an image in memory; `name` stands for the file in log lines.
  int loadFromImage(const sf::Image &image, const TileLayout &layout, const std::string &name);

  int getTileWidth() const;   ///< A tile's width in pixels; 0 before a load.
  int getTileHeight() const;  ///< A tile's height in pixels; 0 before a load.
  int getTileCount() const;   ///< The tiles cut from the image, with or without a character.

  /// The tile that draws the code point, or -1 when the tileset has none.
  int findTile(char32_t code_point) const;
  /// Tile `tile`'s pixels, row by row (tile width x tile height), or none when out of range.
  const sf::Color *getTilePixels(int tile) const;
  /// The code points the tileset draws, in increasing order.
  std::vector<char32_t> getCodePoints() const;

 private:
  int tile_width = 0;
  int tile_height = 0;
  std::vector<sf::Color> pixels;  // Every tile's pixels, tile after tile.
  std::unordered_map<char32_t, int> tile_of;
};

}  // namespace ov

#endif
