#ifndef OV_GRAPHICS_TILE_ATLAS_H
#define OV_GRAPHICS_TILE_ATLAS_H

// A tileset's tiles on one texture, with room for the glyphs drawn from a
// TrueType font for code points the tileset lacks, so that a frame of cells
// draws from one texture in one call.

#include <unordered_map>
#include <vector>

#include <SFML/Graphics.hpp>

namespace ov {

class Tileset;

/// The tiles of a tileset, and fallback glyphs added as they are needed, on one texture whose
/// top-left corner is an opaque white square (plain rectangles sample it, as they do a font's
/// glyph page). Textures are sampled nearest-neighbour, so a tile drawn scale times its size
/// turns each image pixel into a scale x scale block of that pixel's colour.
class TileAtlas {
 public:
  /// What draws a code point: a rectangle of the atlas, in its pixels, and the size it is
  /// drawn at in window pixels (a tile times the scale; a fallback glyph as it is).
  struct Piece {
    sf::IntRect rect;
    bool blank;  ///< Fully transparent: there is nothing to draw.
  };

  /// Lays out the tileset's tiles for cells of tile x scale pixels. False (logged) when the
  /// texture cannot be made that large.
  bool build(const Tileset &tileset, int scale);

  /// A cell's width in window pixels: the tile's width times the scale.
  int getCellWidth() const;
  /// A cell's height in window pixels: the tile's height times the scale.
  int getCellHeight() const;
  /// The texture every piece is on.
  const sf::Texture &getTexture() const;
  /// What the texture holds, in memory.
  const sf::Image &getImage() const;
  /// A texture coordinate inside the white square.
  sf::Vector2f getWhiteTexel() const;

  /// The piece that draws the code point (a tile or a fallback glyph added before); false
  /// when there is none yet.
  bool find(char32_t code_point, Piece &piece) const;
  /// Adds a fallback glyph for the code point: an image of one cell (cell width x height
  /// pixels) whose alpha is the glyph's coverage. False (logged) when the texture cannot grow.
  bool addFallback(char32_t code_point, const sf::Image &cell_image);

  /// Appends a cell as triangles: its background over `cell` unless bg's alpha is 0, then the
  /// piece (found before with find) in fg over `glyph` (the cell, or the cell shaken).
  void appendCell(std::vector<sf::Vertex> &vertices, const sf::FloatRect &cell,
                  const sf::FloatRect &glyph, const Piece &piece, sf::Color fg, sf::Color bg) const;

 private:
  bool growFallbackRows();
  sf::IntRect fallbackSlot(int slot) const;

  int tile_width = 0, tile_height = 0, scale = 1;
  int fallback_top = 0;      // Where the fallback glyphs' rows begin.
  int fallback_columns = 1;  // Fallback slots in a row.
  int fallback_rows = 0;     // Rows the image holds now.
  int fallback_count = 0;
  sf::Image image;  // What the texture holds, kept to grow it.
  sf::Texture texture;
  std::unordered_map<char32_t, Piece> pieces;
};

}  // namespace ov

#endif
