#ifndef OV_GRAPHICS_TILE_DRAWING_H
#define OV_GRAPHICS_TILE_DRAWING_H

// Cells drawn from a tileset: what the display manager does with font_file
// naming a PNG or BMP image.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SFML/Graphics.hpp>

#include "graphics/DrawBatch.h"
#include "graphics/TileAtlas.h"
#include "graphics/TileCanvas.h"
#include "graphics/Tileset.h"

namespace ov {

class FontCoverage;

/// A tileset read as the configuration's tile_* keys say, its tiles on one texture, and the
/// glyphs of the fallback TrueType font (font_fallback) for the code points it lacks, drawn to
/// fit a cell and added to the texture the first time each is drawn (logged once each).
///
/// With batch_drawing and retained_drawing on, a frame whose cells each fill one grid cell is
/// kept (keep()) and composed in memory by a TileCanvas, then shown with one copy (present());
/// any other frame goes to the window as the batch draws it (abandonFrame()).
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

  /// With a window open: puts the tiles on a texture, and starts keeping frames when
  /// batch_drawing and retained_drawing are on, for a grid of window_horizontal_chars x
  /// window_vertical_chars cells. The font (the fallback, loaded by the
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

  /// Whether frames are kept and composed in memory (batch_drawing and retained_drawing).
  bool isRetained() const;
  /// Whether the frame being drawn is still kept: retained, and nothing else drawn yet.
  bool isKeepingFrame() const;
  /// Keeps a cell in the frame when it fills one grid cell (the glyph unshaken) and its
  /// background is opaque or absent; false when the frame cannot keep it.
  bool keep(const CellBox &box, const CellBox &glyph_box, char32_t code, sf::Color fg,
            sf::Color bg);
  /// The frame goes to the window as the batch draws it: appends the triangles of the cells
  /// kept so far, in the order drawn, and keeps no more of this frame.
  void abandonFrame(std::vector<sf::Vertex> &vertices);
  /// Shows the frame kept (see TileCanvas::present): the draw calls, 0 for a frame shown
  /// already, or -1 when it cannot, the frame still kept.
  int present(sf::RenderWindow &window, sf::Color clear_color);
  /// A new frame begins: kept again when retained.
  void beginFrame();
  /// Pixels composed in memory for the last frame shown.
  long getComposedPixels() const;

 private:
  bool addFallback(char32_t code);
  bool pieceOf(char32_t code, TileAtlas::Piece &piece);
  const TileStamp *stampOf(char32_t code, const TileAtlas::Piece &piece);

  std::string file;
  int scale = 1;
  Tileset tileset;
  TileAtlas atlas;
  const sf::Font *p_font = nullptr;
  unsigned int glyph_size = 0;
  const FontCoverage *p_coverage = nullptr;
  CellFit fit{0, 0, 1};
  std::unordered_set<char32_t> failed;  // Fallbacks that could not be added: drawn blank.
  bool retained = false;
  bool keeping_frame = false;
  TileCanvas canvas;
  std::unordered_map<char32_t, TileStamp> stamps;  // Elements stay put: the canvas points at them.
};

}  // namespace ov

#endif
