#include "graphics/DrawBatch.h"

#include <cmath>
#include <locale>

#include "graphics/FontCoverage.h"

namespace ov {

namespace {

// Coordinates inside the 2 x 2 opaque white square at every glyph page's
// top-left corner: sampled with smoothing on, they still read pure white.
const float WHITE_TEXEL = 1.0f;

// Pixels across a box whose edges are whole pixels apart (up to a fraction
// moved with both).
int pixelsAcross(float from, float to) { return (int)std::lround(to - from); }

}  // namespace

// Only moved shapes join the batch: turned or scaled ones, placed on the CPU,
// can land a rounding away from where the window's own transform puts them
// and so cover an edge pixel more or less.
bool batchDrawsShape(const sf::Shape &shape) {
  const float *m = shape.getTransform().getMatrix();
  return !shape.getTexture() && shape.getOutlineThickness() == 0 && m[0] == 1 && m[1] == 0 &&
         m[4] == 0 && m[5] == 1;
}

bool operator==(const CellBox &a, const CellBox &b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool operator==(const CellDraw &a, const CellDraw &b) {
  return a.box == b.box && a.background == b.background && a.glyph_box == b.glyph_box &&
         a.origin == b.origin && a.code == b.code && a.color == b.color;
}

GlyphTable::GlyphTable() : p_font(nullptr), p_coverage(nullptr), character_size(0), bold(false) {
  char_known.fill(false);
}

void GlyphTable::reset(const sf::Font *p_new_font, unsigned int new_character_size, bool new_bold,
                       const FontCoverage *p_new_coverage) {
  p_font = p_new_font;
  p_coverage = p_new_coverage;
  character_size = new_character_size;
  bold = new_bold;
  for (std::unique_ptr<Page> &page : pages)
    page.reset();
  beyond_bmp.clear();
  char_known.fill(false);
}

GlyphQuad &GlyphTable::get(char32_t code) {
  if (code > 0xFFFF) {
    GlyphQuad &quad = beyond_bmp[code];
    if (!quad.known)
      look(code, quad);
    return quad;
  }
  std::unique_ptr<Page> &page = pages[code >> 8];
  if (!page)
    page.reset(new Page());  // Value-initialised: nothing known yet.
  GlyphQuad &quad = (*page)[code & 0xFF];
  if (!quad.known)
    look(code, quad);
  return quad;
}

void GlyphTable::forgetFits() {
  for (std::unique_ptr<Page> &page : pages)
    if (page)
      for (GlyphQuad &quad : *page)
        quad.fit_width = 0;
  for (auto &entry : beyond_bmp)
    entry.second.fit_width = 0;
}

char32_t GlyphTable::codePointOf(char ch) {
  unsigned char index = (unsigned char)ch;
  if (!char_known[index]) {
    char_codes[index] = sf::String(ch, std::locale())[0];
    char_known[index] = true;
  }
  return char_codes[index];
}

void GlyphTable::look(char32_t code, GlyphQuad &quad) {
  quad = GlyphQuad();
  quad.known = true;
  quad.blank = true;
  if (!p_font || code == ' ' || code == '\t' || code == '\n' || code == '\r')
    return;
  quad.missing = p_coverage && !p_coverage->has(code);

  // The glyph's bitmap one texel per pixel, so that it stays crisp and a
  // quad cut to its cell samples exactly what it sampled whole. (An sf::Text
  // stretches a bold glyph's bitmap, which the emboldening makes a pixel or
  // two larger than the glyph's bounds, over those bounds.) The bitmap is
  // centred on the bounds, on whole pixels; the baseline is character size
  // below the origin, as for a text.
  const sf::Glyph &glyph = p_font->getGlyph(code, character_size, bold);
  const float padding = 1.0f;
  float width = (float)glyph.textureRect.width, height = (float)glyph.textureRect.height;
  float left = std::floor(glyph.bounds.left - (width - glyph.bounds.width) / 2 + 0.5f);
  float top = std::floor((float)character_size + glyph.bounds.top -
                         (height - glyph.bounds.height) / 2 + 0.5f);
  quad.blank = false;
  quad.advance = glyph.advance;
  quad.left = left - padding;
  quad.top = top - padding;
  quad.right = left + width + padding;
  quad.bottom = top + height + padding;
  quad.u1 = (float)glyph.textureRect.left - padding;
  quad.v1 = (float)glyph.textureRect.top - padding;
  quad.u2 = (float)(glyph.textureRect.left + glyph.textureRect.width) + padding;
  quad.v2 = (float)(glyph.textureRect.top + glyph.textureRect.height) + padding;
}

DrawBatch::DrawBatch()
    : fit{0, 0, 1},
      p_font(nullptr),
      character_size(0),
      shapes_as_polygons(false),
      draw_calls(0),
      vertex_total(0) {}

void DrawBatch::reset(const sf::Font *p_new_font, unsigned int new_character_size, bool new_bold,
                      const FontCoverage *p_coverage) {
  p_font = p_new_font;
  character_size = new_character_size;
  glyphs.reset(p_new_font, new_character_size, new_bold, p_coverage);
  vertices.clear();
}

void DrawBatch::setCellFit(const CellFit &new_fit) {
  fit = new_fit;
  lines.reset(fit.thickness);
  glyphs.forgetFits();
}

void DrawBatch::clear() { vertices.clear(); }

bool DrawBatch::empty() const { return vertices.empty(); }

void DrawBatch::addVertex(float x, float y, sf::Color color, float u, float v) {
  vertices.push_back(sf::Vertex(sf::Vector2f(x, y), color, sf::Vector2f(u, v)));
}

// Two triangles cover the same pixels as the rectangle shape's fan of four:
// the outer edges are the same, and the inner ones share their pixels out.
void DrawBatch::addRectangle(sf::Vector2f position, sf::Vector2f size, sf::Color color) {
  float left = position.x, top = position.y;
  float right = position.x + size.x, bottom = position.y + size.y;
  addVertex(left, top, color, WHITE_TEXEL, WHITE_TEXEL);
  addVertex(right, top, color, WHITE_TEXEL, WHITE_TEXEL);
  addVertex(left, bottom, color, WHITE_TEXEL, WHITE_TEXEL);
  addVertex(left, bottom, color, WHITE_TEXEL, WHITE_TEXEL);
  addVertex(right, top, color, WHITE_TEXEL, WHITE_TEXEL);
  addVertex(right, bottom, color, WHITE_TEXEL, WHITE_TEXEL);
}

void DrawBatch::addGlyph(sf::Vector2f origin, char32_t code, sf::Color color) {
  const GlyphQuad &q = glyphs.get(code);
  if (q.blank)
    return;
  float left = origin.x + q.left, right = origin.x + q.right;
  float top = origin.y + q.top, bottom = origin.y + q.bottom;
  addVertex(left, top, color, q.u1, q.v1);
  addVertex(right, top, color, q.u2, q.v1);
  addVertex(left, bottom, color, q.u1, q.v2);
  addVertex(left, bottom, color, q.u1, q.v2);
  addVertex(right, top, color, q.u2, q.v1);
  addVertex(right, bottom, color, q.u2, q.v2);
}

void DrawBatch::addGlyph(sf::Vector2f origin, char32_t code, sf::Color color, const CellBox &clip) {
  const GlyphQuad &q = glyphs.get(code);
  if (q.blank)
    return;
  float left = origin.x + q.left, right = origin.x + q.right;
  float top = origin.y + q.top, bottom = origin.y + q.bottom;
  float u1 = q.u1, u2 = q.u2, v1 = q.v1, v2 = q.v2;
  // Texels are as many as pixels: each edge moves its texture coordinate by
  // as much as itself, and the pixels kept sample what they sampled before.
  if (left < clip.left) {
    u1 += clip.left - left;
    left = clip.left;
  }
  if (right > clip.right) {
    u2 -= right - clip.right;
    right = clip.right;
  }
  if (top < clip.top) {
    v1 += clip.top - top;
    top = clip.top;
  }
  if (bottom > clip.bottom) {
    v2 -= bottom - clip.bottom;
    bottom = clip.bottom;
  }
  if (!(left < right && top < bottom))
    return;
  addVertex(left, top, color, u1, v1);
  addVertex(right, top, color, u2, v1);
  addVertex(left, bottom, color, u1, v2);
  addVertex(left, bottom, color, u1, v2);
  addVertex(right, top, color, u2, v1);
  addVertex(right, bottom, color, u2, v2);
}

const std::vector<LinePiece> &DrawBatch::linePieces(char32_t code, int width, int height) {
  return lines.get(code, width, height);
}

void DrawBatch::addLines(const CellBox &box, char32_t code, sf::Color color) {
  const std::vector<LinePiece> &pieces =
      lines.get(code, pixelsAcross(box.left, box.right), pixelsAcross(box.top, box.bottom));
  for (const LinePiece &p : pieces) {
    sf::Color c(color.r, color.g, color.b, (sf::Uint8)(color.a * p.alpha / 255));
    addRectangle(sf::Vector2f(box.left + (float)p.left, box.top + (float)p.top),
                 sf::Vector2f((float)(p.right - p.left), (float)(p.bottom - p.top)), c);
  }
}

void DrawBatch::addCell(const CellDraw &cell) {
  if (cell.background.a != 0)
    addRectangle(sf::Vector2f(cell.box.left, cell.box.top),
                 sf::Vector2f(cell.box.right - cell.box.left, cell.box.bottom - cell.box.top),
                 cell.background);
  if (isLineGlyph(cell.code))
    addLines(cell.glyph_box, cell.code, cell.color);
  else
    addGlyph(cell.origin, cell.code, cell.color, cell.glyph_box);
}

sf::Vector2f DrawBatch::glyphOrigin(char32_t code, const CellBox &box) {
  if (isLineGlyph(code))
    return sf::Vector2f(box.left, box.top);
  GlyphQuad &q = glyphs.get(code);
  int width = pixelsAcross(box.left, box.right), height = pixelsAcross(box.top, box.bottom);
  if (width != q.fit_width || height != q.fit_height) {
    // Whole pixels from the box's corner: a cell on whole pixels keeps its glyph there.
    float across = std::floor(((float)width - q.advance) / 2);
    int above = (height - (fit.ascent + fit.descent)) / 2;
    if (above < 0)
      above = 0;
    // A bold glyph a little wider than its advance moves over to stay whole,
    // where the cell is wide enough for it (padding aside).
    float ink_left = across + q.left + 1, ink_right = across + q.right - 1;
    if (ink_right > (float)width)
      across -= std::fmin(ink_right - (float)width, ink_left);
    else if (ink_left < 0)
      across += std::fmin(-ink_left, (float)width - ink_right);
    q.fit_width = width;
    q.fit_height = height;
    q.fit_x = across;
    q.fit_y = (float)(above + fit.ascent) - (float)character_size;
  }
  return sf::Vector2f(box.left + q.fit_x, box.top + q.fit_y);
}

bool DrawBatch::addShape(const sf::Shape &shape) {
  if (!batchDrawsShape(shape))
    return false;
  std::size_t count = shape.getPointCount();
  if (count < 3)
    return true;  // sf::Shape draws nothing either.

  // Each point asked for once (a circle's costs a sine and a cosine).
  points.resize(count);
  for (std::size_t i = 0; i < count; i++)
    points[i] = shape.getPoint(i);
  const sf::Transform &transform = shape.getTransform();
  sf::Color color = shape.getFillColor();
  if (shapes_as_polygons) {
    for (std::size_t i = 0; i < count; i++)
      points[i] = transform.transformPoint(points[i]);
    addPolygon(points.data(), count, color);
    return true;
  }

  // The fan's centre is the middle of the points' bounding box, found as
  // sf::VertexArray::getBounds finds it.
  float left = points[0].x, top = points[0].y, right = points[0].x, bottom = points[0].y;
  for (std::size_t i = 1; i < count; i++) {
    sf::Vector2f p = points[i];
    if (p.x < left)
      left = p.x;
    else if (p.x > right)
      right = p.x;
    if (p.y < top)
      top = p.y;
    else if (p.y > bottom)
      bottom = p.y;
  }
  sf::Vector2f centre =
      transform.transformPoint(left + (right - left) / 2, top + (bottom - top) / 2);
  sf::Vector2f previous = transform.transformPoint(points[0]);
  for (std::size_t i = 1; i <= count; i++) {
    sf::Vector2f next = transform.transformPoint(points[i < count ? i : 0]);
    addVertex(centre.x, centre.y, color, WHITE_TEXEL, WHITE_TEXEL);
    addVertex(previous.x, previous.y, color, WHITE_TEXEL, WHITE_TEXEL);
    addVertex(next.x, next.y, color, WHITE_TEXEL, WHITE_TEXEL);
    previous = next;
  }
  return true;
}

// Triangles from the first point: they cover the pixels of the fan's
// triangles (each pixel once, by the rasteriser's fill rule), in two
// triangles fewer.
void DrawBatch::addPolygon(const sf::Vector2f *polygon, std::size_t count, sf::Color color) {
  for (std::size_t i = 2; i < count; i++) {
    addVertex(polygon[0].x, polygon[0].y, color, WHITE_TEXEL, WHITE_TEXEL);
    addVertex(polygon[i - 1].x, polygon[i - 1].y, color, WHITE_TEXEL, WHITE_TEXEL);
    addVertex(polygon[i].x, polygon[i].y, color, WHITE_TEXEL, WHITE_TEXEL);
  }
}

void DrawBatch::setShapesAsPolygons(bool polygons) { shapes_as_polygons = polygons; }

void DrawBatch::flush(sf::RenderTarget &target) {
  if (vertices.empty() || (!p_font && !p_texture))
    return;
  // The page is read only now: looking glyphs up may have grown it since.
  target.draw(vertices.data(), vertices.size(), sf::Triangles,
              sf::RenderStates(p_texture ? p_texture : &p_font->getTexture(character_size)));
  countDraw(vertices.size());
  vertices.clear();
}

void DrawBatch::setTexture(const sf::Texture *p_new_texture) { p_texture = p_new_texture; }

void DrawBatch::addVertices(const std::vector<sf::Vertex> &more) {
  vertices.insert(vertices.end(), more.begin(), more.end());
}

const GlyphQuad &DrawBatch::glyphQuad(char32_t code) { return glyphs.get(code); }

std::size_t DrawBatch::glyphVertices(char32_t code) { return glyphs.get(code).blank ? 0 : 6; }

bool DrawBatch::firstTimeMissing(char32_t code) {
  GlyphQuad &quad = glyphs.get(code);
  if (!quad.missing || quad.reported)
    return false;
  quad.reported = true;
  return true;
}

char32_t DrawBatch::codePointOf(char ch) { return glyphs.codePointOf(ch); }

void DrawBatch::countDraw(std::size_t vertex_count) {
  draw_calls++;
  vertex_total += (long)vertex_count;
}

int DrawBatch::takeDrawCalls() {
  int taken = draw_calls;
  draw_calls = 0;
  return taken;
}

long DrawBatch::takeVertices() {
  long taken = vertex_total;
  vertex_total = 0;
  return taken;
}

}  // namespace ov
