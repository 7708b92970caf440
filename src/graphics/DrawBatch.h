#ifndef OV_DRAW_BATCH_H
#define OV_DRAW_BATCH_H

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics.hpp>

namespace ov {

class FontCoverage;

// One character as a one-character sf::Text places it: its quad relative to the
// text's origin and the part of the glyph page it shows, in page pixels.
struct GlyphQuad {
  bool known;     // Looked up since the table was last reset.
  bool blank;     // Whitespace: the text makes no quad for it.
  bool missing;   // Not in the font: the quad shows the font's replacement glyph.
  bool reported;  // The missing glyph has been logged.
  float left, top, right, bottom;
  float u1, v1, u2, v2;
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
  void clear();
  bool empty() const;

  void addRectangle(sf::Vector2f position, sf::Vector2f size, sf::Color color);
  // The glyph of a code point as an sf::Text at origin would draw it (nothing
  // for whitespace).
  void addGlyph(sf::Vector2f origin, char32_t code, sf::Color color);
  // The shape's fill as the same triangles sf::Shape draws as a fan. False
  // (nothing added) for what the batch cannot draw the same: a texture, an
  // outline, a turn or a scale.
  bool addShape(const sf::Shape &shape);
  // Shapes as triangles from their first point (n - 2 for n points) instead
  // of the fan around their centre (n) that sf::Shape draws: the same pixels,
  // fewer triangles for the rasteriser. Off until set.
  void setShapesAsPolygons(bool polygons);

  // Draws what is pending in one call, with the target's current view, and
  // empties the list. Nothing is drawn when nothing is pending.
  void flush(sf::RenderTarget &target);

  // The vertices an sf::Text of this one character hands to the window.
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
  const sf::Font *p_font;
  unsigned int character_size;
  std::vector<sf::Vertex> vertices;
  std::vector<sf::Vector2f> points;  // The shape being added.
  bool shapes_as_polygons;
  int draw_calls;
  long vertex_total;
};

}  // namespace ov

#endif
