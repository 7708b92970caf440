#ifndef OV_GRAPHICS_TILE_DRAWING_H
#define OV_GRAPHICS_TILE_DRAWING_H

// Cells drawn from a tileset: what the display manager does with font_file
// naming a PNG or BMP image.

#include <string>
#include <unordered_set>
#include <vector>

#include <SFML/Graphics.hpp>

#include "graphics/DrawBatch.h"
#include "graphics/TileAtlas.h"
#include "graphics/Tileset.h"

namespace ov {

class FontCoverage;

/// A tileset read as the configuration's tile_* keys say, its tiles on one texture, and the
/// glyphs of the fallback TrueType font (font_fallback) for the code points it lacks, drawn to
/// fit a cell and added to the texture the first time each is drawn (logged once each).
class TileDrawing {
 public:
  /// Whether a font file names a tileset image: ".png" or ".bmp", in any case.
  static bool isTilesetFile(const std::string &file);

  /// Reads the tileset font_file names, cut as tile_layout, tile_width, tile_height, tile_first
  /// and tile_columns say, for cells of tile_scale times its tiles. 0, or -1 (logged).
  int load();
  /// A cell's width in window pixels: a tile's width times tile_scale.
  int getCellWidth() const;
  /// A cell's height in window pixels: a tile's height times tile_scale.
  int getCellHeight() const;

  /// With a window open: puts the tiles on a texture. The font (the fallback, loaded by the
  /// caller) draws what the tileset lacks at glyph_size, placed as `fit` says. False (logged)
  /// when the texture cannot be made.
  bool start(const sf::Font *p_font, unsigned int glyph_size, const FontCoverage *p_coverage,
             const CellFit &fit);
  /// The texture every tile and fallback glyph is on.
  const sf::Texture &getTexture() const;

  /// False for a box-drawing or block character the tileset lacks: the engine draws its lines.
  bool draws(char32_t code) const;
  /// Appends a cell's triangles: its background over box unless bg's alpha is 0, then its
  /// glyph (a tile, or the fallback font's glyph) in fg over glyph_box.
  void appendCell(std::vector<sf::Vertex> &vertices, const CellBox &box, const CellBox &glyph_box,
                  char32_t code, sf::Color fg, sf::Color bg);

 private:
  bool addFallback(char32_t code);

  std::string file;
  int scale = 1;
  Tileset tileset;
  TileAtlas atlas;
  const sf::Font *p_font = nullptr;
  unsigned int glyph_size = 0;
  const FontCoverage *p_coverage = nullptr;
  CellFit fit{0, 0, 1};
  std::unordered_set<char32_t> failed;  // Fallbacks that could not be added: drawn blank.
};

}  // namespace ov

#endif
