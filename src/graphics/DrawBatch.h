#ifndef OV_DRAW_BATCH_H
#define OV_DRAW_BATCH_H

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics.hpp>

#include "graphics/LineGlyphs.h"

namespace ov {

class FontCoverage;

// One character's quad relative to its text origin (the baseline is character
// size below it), one texel per pixel, and the part of the glyph page it
// shows, in page pixels.
struct GlyphQuad {
  bool known;     // Looked up since the table was last reset.
  bool blank;     // Whitespace: the text makes no quad for it.
  bool missing;   // Not in the font: the quad shows the font's replacement glyph.
  bool reported;  // The missing glyph has been logged.
  float advance;  // How far the pen moves past it, in pixels.
  float left, top, right, bottom;
  float u1, v1, u2, v2;
  // Where the origin sits in a cell of fit_width x fit_height pixels (the
  // last asked for), from its top-left corner.
  int fit_width, fit_height;
  float fit_x, fit_y;
};

// The glyph quads of one font at one character size, asked of the font once
// per code point instead of through an sf::Text per call. A page that grows
// keeps its glyphs where they were (texture coordinates are in pixels), so
// entries stay right until the font is reloaded or the size changes: reset().
// The Basic Multilingual Plane is a flat table of 256 pages of 256 entries,
// each page made when one of its code points is first drawn, so that a cell
// costs two indexings; the rare code points above it are kept in a map.
class GlyphTable {
 public:
  GlyphTable();

  // The coverage, when given, marks the code points the font lacks.
  void reset(const sf::Font *p_new_font, unsigned int new_character_size, bool new_bold,
             const FontCoverage *p_new_coverage = nullptr);
  GlyphQuad &get(char32_t code);
  // The glyphs' places in their cells are worked out again (a new cell fit).
  void forgetFits();
  // The code point a char stands for, as sf::String converts it with the
  // global locale (the same for ASCII; other bytes as the locale has them).
  char32_t codePointOf(char ch);

 private:
  typedef std::array<GlyphQuad, 256> Page;
  void look(char32_t code, GlyphQuad &quad);

  const sf::Font *p_font;
  const FontCoverage *p_coverage;
  unsigned int character_size;
  bool bold;
  std::array<std::unique_ptr<Page>, 256> pages;
  std::unordered_map<char32_t, GlyphQuad> beyond_bmp;
  std::array<char32_t, 256> char_codes;
  std::array<bool, 256> char_known;
};

// A rectangle of window pixels, [left, right) x [top, bottom).
struct CellBox {
  float left, top, right, bottom;
};

bool operator==(const CellBox &a, const CellBox &b);

// How glyphs sit in their cells: the font's ascent and descent at the
// character size, and the thickness of a light line, all in pixels.
struct CellFit {
  int ascent;
  int descent;
  int thickness;
};

// One cell as the display draws it: its background over the cell's pixels,
// then its glyph, which draws nowhere outside its glyph box (the cell, moved
// by the shake).
struct CellDraw {
  CellBox box;
  sf::Color background;  // Alpha 0: no background, the cell keeps what is under it.
  CellBox glyph_box;
  sf::Vector2f origin;  // The glyph's text origin (glyphOrigin()).
  char32_t code;
  sf::Color color;
};

bool operator==(const CellDraw &a, const CellDraw &b);

// Whether the batch draws the shape's fill itself (addShape): no texture, no
// outline, and moved but neither turned nor scaled.
bool batchDrawsShape(const sf::Shape &shape);

// The frame's cell rectangles, glyphs and shapes as one triangle list in the
// order they were asked for, textured from the font's glyph page and drawn in
// one call. Rectangles and shapes sample the opaque white square that every
// glyph page keeps at its top-left corner, so they draw their vertex colour.
// Pixels come out as drawing each piece on its own would give, as long as
// the order is kept: a cell's rectangle overlaps its neighbours' glyphs.
class DrawBatch {
 public:
  DrawBatch();

  // After the font is loaded or its size set; drops anything pending.
  void reset(const sf::Font *p_new_font, unsigned int new_character_size, bool new_bold,
             const FontCoverage *p_coverage = nullptr);
  void setCellFit(const CellFit &new_fit);
  const CellFit &getCellFit() const { return fit; }
  void clear();
  bool empty() const;

  void addRectangle(sf::Vector2f position, sf::Vector2f size, sf::Color color);
  // The glyph of a code point with its text origin at origin (nothing for
  // whitespace).
  void addGlyph(sf::Vector2f origin, char32_t code, sf::Color color);
  // As addGlyph, cut to the clip box: the quad and its texture rectangle lose
  // the same part, so that what stays draws the very same pixels.
  void addGlyph(sf::Vector2f origin, char32_t code, sf::Color color, const CellBox &clip);
  // The rectangles of a line or block character over the box.
  void addLines(const CellBox &box, char32_t code, sf::Color color);
  // A whole cell: its background, then its glyph or its lines.
  void addCell(const CellDraw &cell);
  // The text origin that fits the glyph to its box: centred across by its
  // advance, its baseline the font's ascent below the top (the spare height
  // shared out above and below).
  sf::Vector2f glyphOrigin(char32_t code, const CellBox &box);
  // The pieces of a line or block character in a cell of that many pixels.
  const std::vector<LinePiece> &linePieces(char32_t code, int width, int height);
  // The shape's fill as the same triangles sf::Shape draws as a fan. False
  // (nothing added) for what the batch cannot draw the same: a texture, an
  // outline, a turn or a scale.
  bool addShape(const sf::Shape &shape);
  // A filled polygon, its points where the window puts them, as the triangles
  // from its first point (nothing for fewer than 3 points).
  void addPolygon(const sf::Vector2f *polygon, std::size_t count, sf::Color color);
  // Shapes as triangles from their first point (n - 2 for n points) instead
  // of the fan around their centre (n) that sf::Shape draws: the same pixels,
  // fewer triangles for the rasteriser. Off until set.
  void setShapesAsPolygons(bool polygons);

  // Draws what is pending in one call, with the target's current view, and
  // empties the list. Nothing is drawn when nothing is pending.
  void flush(sf::RenderTarget &target);

  // Draws with this texture instead of the font's glyph page (none: the page
  // again): a tileset's, which keeps the same white square at its top-left
  // corner, so that rectangles, lines and shapes draw as before.
  void setTexture(const sf::Texture *p_new_texture);
  // Triangles made elsewhere, textured from that texture.
  void addVertices(const std::vector<sf::Vertex> &more);

  const GlyphQuad &glyphQuad(char32_t code);
  // The vertices this one character hands to the window.
  std::size_t glyphVertices(char32_t code);
  // True the first time it is asked about a code point the font lacks.
  bool firstTimeMissing(char32_t code);
  char32_t codePointOf(char ch);

  // Draw calls and vertices handed to the window since the last take: the
  // batch's own flushes plus what its owner draws directly and counts here.
  void countDraw(std::size_t vertex_count);
  int takeDrawCalls();
  long takeVertices();

 private:
  void addVertex(float x, float y, sf::Color color, float u, float v);

  GlyphTable glyphs;
  LineGlyphs lines;
  CellFit fit;
  const sf::Font *p_font;
  const sf::Texture *p_texture = nullptr;
  unsigned int character_size;
  std::vector<sf::Vertex> vertices;
  std::vector<sf::Vector2f> points;  // The shape being added.
  bool shapes_as_polygons;
  int draw_calls;
  long vertex_total;
};

}  // namespace ov

#endif
