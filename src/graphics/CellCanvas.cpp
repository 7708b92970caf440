#include "graphics/CellCanvas.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "graphics/GlCalls.h"
#include "graphics/HelperThread.h"

namespace ov {

namespace {

// Frames without a change are not shown again; still, at least one frame in
// this many is, so that a window the screen lost (uncovered, say) gets its
// picture back within about a second at the default frame time.
const int REFRESH_FRAMES = 30;

// Frames after which the way of making pictures not in use is given up.
const int IDLE_FRAMES = 60;

// Rows of the canvas composed together when few cells changed.
const int BAND = 32;

// Rows composed together in a frame with shapes: as many as stay in a core's
// own cache with the game's window (960 pixels across, 245 KB).
const int SHAPE_BAND = 64;

// Rectangle edges and whole-pixel origins are taken far inside the range where
// a float counts every integer.
const float LARGEST = 8388608.0f;

// A rectangle edge exactly between two pixel centres is safe; one on (or next
// to) a centre would leave that pixel to the rasteriser's tie rule.
bool clearOfCentres(float edge) {
  if (!(std::fabs(edge) < LARGEST))
    return false;
  float fraction = edge - std::floor(edge);
  return std::fabs(fraction - 0.5f) > 1.0f / 64;
}

bool wholePixel(float value) { return std::fabs(value) < LARGEST && value == (float)(long)value; }

// The first pixel whose centre lies at or after an edge.
// (Edges reach here within the int range: farther cells are left out whole.)
int firstCentreFrom(float edge) {
  float t = edge - 0.5f;
  int i = (int)t;  // Toward zero.
  return i + (t > (float)i ? 1 : 0);
}

// Paints a box of the picture one texel: the first row pixel by pixel, the
// others copied from it.
void fill(std::vector<std::uint8_t> &pixels, int width, const PixelBox &box, const Texel &texel) {
  if (box.empty())
    return;
  std::size_t row_bytes = (std::size_t)(box.right - box.left) * 4;
  std::uint8_t *first =
      &pixels[((std::size_t)box.top * (std::size_t)width + (std::size_t)box.left) * 4];
  for (std::size_t i = 0; i < row_bytes; i += 4)
    std::memcpy(first + i, texel.data(), 4);
  for (int y = box.top + 1; y < box.bottom; y++)
    std::memcpy(first + (std::size_t)(y - box.top) * (std::size_t)width * 4, first, row_bytes);
}

CanvasWays &ways() {
  static CanvasWays chosen;
  return chosen;
}

}  // namespace

void CellCanvas::setWays(const CanvasWays &new_ways) { ways() = new_ways; }

CanvasWays CellCanvas::getWays() { return ways(); }

CellCanvas::CellCanvas()
    : p_font(nullptr),
      character_size(0),
      width(0),
      height(0),
      window_order(false),
      idle_frames(0),
      render_texture_failed(false),
      framebuffer(0),
      framebuffer_texture(0),
      framebuffer_failed(false),
      recall_next(0),
      pending_composable(true),
      shape_probe(-1),
      shown_clear(sf::Color::Black),
      picture_valid(false),
      picture_composed(false),
      window_shows_canvas(false),
      unshown_frames(0),
      composed_pixels(0),
      redrawn_pixels(0),
      abandoned_clear(sf::Color::Black),
      window_shows_abandoned(false),
      abandoned_unshown_frames(0),
      window_copy_valid(false),
      window_copy_wanted(false),
      window_copy_window_order(false),
      window_copy_top_first(false) {
  ascii_stamps.fill(nullptr);
  ascii_extents.fill(nullptr);
}

CellCanvas::~CellCanvas() = default;

void CellCanvas::reset(const sf::Font *p_new_font, unsigned int new_character_size,
                       const FontCoverage *p_coverage, const CellFit &fit, int new_width,
                       int new_height) {
  p_font = p_new_font;
  character_size = new_character_size;
  batch.reset(p_new_font, new_character_size, true, p_coverage);
  batch.setCellFit(fit);
  render_texture_failed = false;
  width = new_width > 0 ? new_width : 0;
  height = new_height > 0 ? new_height : 0;
  pixels.clear();
  p_texture.reset();
  p_render_texture.reset();
  idle_frames = 0;
  framebuffer = 0;  // Made in a window that is gone, if any (see release).
  framebuffer_texture = 0;
  framebuffer_failed = false;
  clearPending();
  mapping = WindowMapping(width, height);
  shape_probe = -1;
  recalled.clear();
  recall_next = 0;
  shown.clear();
  shown_shapes.clear();
  shown_fixed.clear();
  abandoned.clear();
  window_shows_abandoned = false;
  window_copy_valid = false;
  window_copy_wanted = false;
  picture_valid = false;
  window_shows_canvas = false;
  unshown_frames = 0;
  stamps.clear();
  extents.clear();
  ascii_stamps.fill(nullptr);
  ascii_extents.fill(nullptr);
}

void CellCanvas::release(sf::RenderWindow &window) {
  if (framebuffer && window.setActive(true) && gl().delete_framebuffers) {
    GLuint name = framebuffer;
    gl().delete_framebuffers(1, &name);
  }
  framebuffer = 0;
}

bool CellCanvas::fits(const sf::RenderWindow &window) const {
  if (width <= 0 || height <= 0 ||
      window.getSize() != sf::Vector2u((unsigned)width, (unsigned)height))
    return false;
  const sf::View &view = window.getView();
  return view.getSize() == sf::Vector2f((float)width, (float)height) &&
         view.getCenter() == sf::Vector2f((float)width / 2, (float)height / 2) &&
         view.getRotation() == 0 && view.getViewport() == sf::FloatRect(0, 0, 1, 1);
}

// Far outside: nothing of it can reach the canvas (a glyph is never larger
// than the window), so it is taken and left out.
bool CellCanvas::farOutside(sf::Vector2f point) const {
  float margin = 4.0f * (float)std::max(width, height);
  return !(point.x > -margin && point.x < (float)width + margin && point.y > -margin &&
           point.y < (float)height + margin);
}

namespace {

bool boxClearOfCentres(const CellBox &box) {
  // Whole-pixel edges, the usual case, first.
  if ((float)(int)box.left == box.left && (float)(int)box.top == box.top &&
      (float)(int)box.right == box.right && (float)(int)box.bottom == box.bottom)
    return box.left < box.right && box.top < box.bottom;
  return box.left < box.right && box.top < box.bottom && clearOfCentres(box.left) &&
         clearOfCentres(box.top) && clearOfCentres(box.right) && clearOfCentres(box.bottom);
}

}  // namespace

bool CellCanvas::composable(const CanvasCell &cell) const {
  sf::Vector2f corner(cell.box.left, cell.box.top);
  bool rectangle = cell.background.a == 0 || farOutside(corner) ||
                   (cell.background.a == 255 && boxClearOfCentres(cell.box));
  bool glyph =
      farOutside(cell.origin) || (cell.color.a == 255 && wholePixel(cell.origin.x) &&
                                  wholePixel(cell.origin.y) && boxClearOfCentres(cell.glyph_box));
  return rectangle && glyph;
}

// A cell is wholly decided by its recipe while the font, glyph size and grid
// stay (reset() forgets what was made): a frame like the last one takes its
// cells from it one by one, point by point, and only a cell asked for
// otherwise is worked out again. A screen standing still costs a comparison
// per cell. Beyond a limit (a frame of many thousands of cells) further cells
// are not kept, so that the memory stays bounded.
void CellCanvas::add(const CanvasCell &cell, const CellRecipe &recipe) {
  bool whole = composable(cell);
  pending.push_back(cell);
  if (!whole)
    pending_composable = false;
  if (!ways().recall_cells)
    return;
  const std::size_t MOST_RECALLED = 1 << 15;
  if (recall_next < recalled.size())
    recalled[recall_next] = Recalled{recipe, cell, whole};
  else if (recall_next < MOST_RECALLED)
    recalled.push_back(Recalled{recipe, cell, whole});
  recall_next++;
}

bool CellCanvas::addRecalled(const CellRecipe &recipe) {
  if (recall_next >= recalled.size() || !ways().recall_cells)
    return false;
  const Recalled &last = recalled[recall_next];
  if (std::memcmp(&last.recipe, &recipe, sizeof recipe) != 0)
    return false;
  recall_next++;
  pending.push_back(last.cell);
  if (!last.composable)
    pending_composable = false;
  return true;
}

bool CellCanvas::addShape(const sf::Shape &shape, sf::RenderWindow &window) {
  if (!ways().compose_shapes || !pending_composable || !batchDrawsShape(shape))
    return false;
  std::size_t count = shape.getPointCount();
  if (count < 3)
    return true;  // Nothing drawn, here or in the window.
  const std::size_t MOST = 64;
  if (count > MOST)
    return false;
  sf::Vector2f polygon[MOST];
  const sf::Transform &transform = shape.getTransform();
  for (std::size_t i = 0; i < count; i++)
    polygon[i] = transform.transformPoint(shape.getPoint(i));
  return addPolygon(polygon, count, shape.getFillColor(), window);
}

bool CellCanvas::addPolygon(const sf::Vector2f *polygon, std::size_t count, sf::Color color,
                            sf::RenderWindow &window) {
  if (!ways().compose_shapes || !pending_composable)
    return false;
  if (count < 3)
    return true;  // Nothing drawn, here or in the window.
  // Whether the window shows the canvas one for one is asked at a frame's
  // first shape (and again before the frame is shown: swapBuffers() sends a
  // frame that no longer fits to the window, shapes and all).
  if (pending_shapes.empty() && (!fits(window) || !shapesFillAsWindow(window)))
    return false;
  std::size_t first = pending_points.size();
  pending_points.insert(pending_points.end(), polygon, polygon + count);
  pending_fixed.resize(first + count);
  FixedPoint *p_fixed = &pending_fixed[first];
  FixedPoint low{INT32_MAX, INT32_MAX}, high{INT32_MIN, INT32_MIN};
  bool taken = true;
  for (std::size_t i = 0; i < count && taken; i++) {
    taken = mapping.map(polygon[i], &p_fixed[i]);
    low = FixedPoint{std::min(low.x, p_fixed[i].x), std::min(low.y, p_fixed[i].y)};
    high = FixedPoint{std::max(high.x, p_fixed[i].x), std::max(high.y, p_fixed[i].y)};
  }
  // Larger triangles are rasterised with less precision than the model's
  // (seen from about 700 pixels across): they are drawn in the window.
  const std::int32_t LARGEST = 256 * 256;
  if (!taken || high.x - low.x > LARGEST || high.y - low.y > LARGEST) {
    pending_points.resize(first);
    pending_fixed.resize(first);
    return false;
  }
  PixelBox box = intersect(centresWithin(low, high), PixelBox{0, 0, width, height});
  pending_shapes.push_back(CanvasShape{pending.size(), first, count, color, box});
  return true;
}

void CellCanvas::addPendingTo(DrawBatch &to) const {
  std::size_t s = 0;
  for (std::size_t i = 0; i <= pending.size(); i++) {
    for (; s < pending_shapes.size() && pending_shapes[s].after == i; s++)
      to.addPolygon(&pending_points[pending_shapes[s].first], pending_shapes[s].count,
                    pending_shapes[s].color);
    if (i < pending.size())
      to.addCell(pending[i]);
  }
}

// Whether the window's rasteriser fills shapes as fillTriangle() does, found
// once: triangles at every kind of place (on a half step of the rasteriser's
// grid or a float step or a few beside it, on whole and half pixels, anywhere,
// reaching out of the window; slivers up to the largest shape taken),
// overlapping, in many colours and opacities over a background, are drawn in
// the window as the batch draws them and read back, and the picture made in
// memory must be the window's to the last bit. The window is about to be
// overwritten by the canvas, so this costs nothing that shows.
bool CellCanvas::shapesFillAsWindow(sf::RenderWindow &window) {
  if (shape_probe >= 0)
    return shape_probe == 1;
  shape_probe = 0;
  if (!p_font || width <= 0 || height <= 0 || !window.setActive(true) || !gl().read_pixels)
    return false;
  std::mt19937 random(20261217);
  auto uniform = [&](float range) {
    return std::uniform_real_distribution<float>(0, range)(random);
  };
  auto place = [&](float from) {
    float v = from + uniform(16) - 4;
    switch (random() % 4) {
      case 0:
      case 3: {  // On a half step of the grid, or a few float steps beside it.
        float tie = (std::floor(v * 256) + 0.5f) / 256;
        for (int steps = (int)(random() % 9) - 4; steps != 0; steps += steps > 0 ? -1 : 1)
          tie = std::nextafter(tie, steps > 0 ? 1e9f : -1e9f);
        return tie;
      }
      case 1: return std::round(v * 2) / 2;
      default: return v;
    }
  };
  // The top and the bottom rows, where the view's arithmetic rounds most
  // differently, each a band at a time to keep the memory small.
  const int ROWS = std::min(height, 64), STEP = 8;
  const sf::Color background(40, 80, 120);
  std::vector<std::uint8_t> made((std::size_t)width * (std::size_t)ROWS * 4), read(made.size());
  for (int top : {0, height - ROWS}) {
    fill(made, width, PixelBox{0, 0, width, ROWS},
         Texel{background.r, background.g, background.b, 255});
    window.clear(background);
    for (int y = top; y < top + ROWS; y += STEP)
      for (int x = 0; x < width; x += STEP) {
        sf::Vector2f corners[3];
        for (sf::Vector2f &corner : corners)
          corner = sf::Vector2f(place((float)x), place((float)y));
        if ((x == 0 || y == 0 || x + STEP >= width || y + STEP >= height) && random() % 2) {
          float out = std::ldexp(1.0f, (int)(random() % 8));  // Up to 128 pixels beyond the edge.
          corners[2] = sf::Vector2f(x == 0              ? -out
                                    : x + STEP >= width ? (float)width + out
                                                        : corners[2].x,
                                    y == 0               ? -out
                                    : y + STEP >= height ? (float)height + out
                                                         : corners[2].y);
        }
        sf::Color colour((sf::Uint8)random(), (sf::Uint8)random(), (sf::Uint8)random(),
                         random() % 3 == 0 ? 255 : (sf::Uint8)random());
        if (random() % 16 == 0)  // A sliver up to the largest shape taken.
          corners[1] = corners[0] + sf::Vector2f(uniform(200) - 100, uniform(200) - 100) * 1.25f;
        FixedPoint fixed[3];
        if (!mapping.map(corners[0], &fixed[0]) || !mapping.map(corners[1], &fixed[1]) ||
            !mapping.map(corners[2], &fixed[2]))
          continue;
        batch.addPolygon(corners, 3, colour);
        for (FixedPoint &f : fixed)
          f.y -= top * 256;  // Whole pixels up: the band's rows, covered the same way.
        fillTriangle(made.data(), width, PixelBox{0, 0, width, ROWS}, fixed[0], fixed[1], fixed[2],
                     Texel{colour.r, colour.g, colour.b, 255}, colour.a);
      }
    batch.flush(window);
    batch.takeDrawCalls();
    batch.takeVertices();
    // OpenGL's rows run bottom up.
    gl().read_pixels(0, height - top - ROWS, width, ROWS, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    for (int y = 0; y < ROWS; y++) {
      const std::uint8_t *in_window = &read[(std::size_t)(ROWS - 1 - y) * (std::size_t)width * 4];
      const std::uint8_t *in_memory = &made[(std::size_t)y * (std::size_t)width * 4];
      for (int x = 0; x < width * 4; x += 4)
        if (std::memcmp(in_window + x, in_memory + x, 3) != 0)
          return false;
    }
  }
  shape_probe = 1;
  return true;
}

PixelBox CellCanvas::rectangleBox(const CanvasCell &cell) const {
  if (cell.background.a == 0 || farOutside(sf::Vector2f(cell.box.left, cell.box.top)))
    return PixelBox{0, 0, 0, 0};
  return PixelBox{firstCentreFrom(cell.box.left), firstCentreFrom(cell.box.top),
                  firstCentreFrom(cell.box.right), firstCentreFrom(cell.box.bottom)};
}

// The pixels the glyph may draw on, within the canvas.
PixelBox CellCanvas::glyphBox(const CanvasCell &cell) const {
  if (farOutside(cell.origin))
    return PixelBox{0, 0, 0, 0};
  return intersect(
      PixelBox{firstCentreFrom(cell.glyph_box.left), firstCentreFrom(cell.glyph_box.top),
               firstCentreFrom(cell.glyph_box.right), firstCentreFrom(cell.glyph_box.bottom)},
      PixelBox{0, 0, width, height});
}

// The frame being drawn is dropped: nothing pending, nothing made for it.
void CellCanvas::forgetPending() {
  clearPending();
  composed_pixels = 0;
  redrawn_pixels = 0;
}

// No cell or shape asked for yet: the start of a frame.
void CellCanvas::clearPending() {
  pending.clear();
  pending_shapes.clear();
  pending_points.clear();
  pending_fixed.clear();
  pending_bounds.clear();
  pending_composable = true;
}

void CellCanvas::abandonFrame() {
  abandoned.swap(pending);  // Kept for keepAbandonedAsShown().
  window_shows_abandoned = false;
  forgetPending();
  window_shows_canvas = false;
}

void CellCanvas::keepAbandonedAsShown(sf::Color clear_color) {
  abandoned_clear = clear_color;
  window_shows_abandoned = true;
  abandoned_unshown_frames = 0;
  window_copy_valid = false;  // Of another frame, or about to be taken again.
}

namespace {

static_assert(sizeof(CanvasCell) == 2 * sizeof(CellBox) + sizeof(sf::Vector2f) + sizeof(char32_t) +
                                        2 * sizeof(sf::Color),
              "a cell's bytes are its fields' alone, with no padding to compare");

// Cells that are the same bit for bit draw the same pixels: one memory
// comparison settles a still frame; otherwise each cell is compared.
bool sameCells(const std::vector<CanvasCell> &a, const std::vector<CanvasCell> &b) {
  if (a.size() != b.size())
    return false;
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(CanvasCell)) == 0)
    return true;
  return a == b;
}

}  // namespace

bool CellCanvas::dropIfShownInWindow(sf::Color clear_color) {
  if (!window_shows_abandoned || !pending_shapes.empty() || clear_color != abandoned_clear ||
      !sameCells(pending, abandoned) || ++abandoned_unshown_frames >= REFRESH_FRAMES)
    return false;
  forgetPending();
  return true;
}

bool CellCanvas::showWindowCopy(sf::RenderWindow &window, sf::Color clear_color) {
  if (!window_shows_abandoned || !pending_shapes.empty() || clear_color != abandoned_clear ||
      !sameCells(pending, abandoned))
    return false;
  if (!window_copy_valid) {
    window_copy_wanted = true;
    return false;
  }
  copyToWindow(window, *p_window_copy, window_copy_top_first);
  window.display();
  abandoned_unshown_frames = 0;
  forgetPending();
  return true;
}

void CellCanvas::copyWindowIfWanted(sf::RenderWindow &window) {
  if (!window_copy_wanted)
    return;
  window_copy_wanted = false;
  sf::Vector2u size = window.getSize();
  bool window_order_copy = ways().window_order && window.setActive(true) && gl().canRespecify();
  if (!p_window_copy || p_window_copy->getSize() != size ||
      window_copy_window_order != window_order_copy) {
    p_window_copy = ov::makePictureTexture((int)size.x, (int)size.y, window_order_copy);
    if (!p_window_copy)
      return;
    window_copy_window_order = window_order_copy;
  }
  // Kept as the picture is, in the window's order and top row first, the copy
  // goes back into the window as plain memory (a fraction of a millisecond)
  // each time it is shown again; turned over or in another order, it would
  // take the renderer a pass over every pixel (about 5 ms for 960 x 1000).
  // Taking it so costs that pass once.
  window_copy_top_first = window_order_copy && copyWindowTopRowFirst(window, *p_window_copy);
  if (!window_copy_top_first)
    p_window_copy->update(window);  // Bottom row first, as OpenGL reads.
  window_copy_valid = true;
}

const GlyphStamp &CellCanvas::stamp(char32_t code) const {
  static const GlyphStamp nothing = {0, 0, 0, 0, {}};
  if (code < ascii_stamps.size() && ascii_stamps[code])
    return *ascii_stamps[code];
  auto found = stamps.find(code);
  if (found == stamps.end())
    return nothing;
  if (code < ascii_stamps.size())
    ascii_stamps[code] = &found->second;  // Map entries stay where they are.
  return found->second;
}

void CellCanvas::captureNewStamps(sf::RenderWindow &window) {
  std::vector<char32_t> codes;
  for (const CanvasCell &cell : pending)
    if (!isLineGlyph(cell.code) && (cell.code >= ascii_stamps.size() || !ascii_stamps[cell.code]) &&
        !stamps.count(cell.code) && std::find(codes.begin(), codes.end(), cell.code) == codes.end())
      codes.push_back(cell.code);
  if (!codes.empty())
    captureStamps(window, codes);
}

// Draws the glyphs in white on black into the window, side by side with room
// around each, and reads their pixels back. The window is about to be
// overwritten by the canvas, so this costs nothing that shows.
void CellCanvas::captureStamps(sf::RenderWindow &window, const std::vector<char32_t> &codes) {
  std::vector<std::uint8_t> read;
  std::size_t next = 0;
  while (next < codes.size()) {
    window.clear(sf::Color::Black);
    struct Placed {
      char32_t code;
      PixelBox box;  // In the window.
      int x, y;      // The origin.
    };
    std::vector<Placed> placed;
    int x = 0, y = 0, row_height = 0;
    for (; next < codes.size(); next++) {
      const PixelBox &e = extent(codes[next]);
      int left = e.left, top = e.top, w = e.right - e.left, h = e.bottom - e.top;
      if (x + w > width) {
        x = 0;
        y += row_height;
        row_height = 0;
      }
      if (w > width || y + h > height)
        break;
      placed.push_back(Placed{codes[next], PixelBox{x, y, x + w, y + h}, x - left, y - top});
      batch.addGlyph(sf::Vector2f((float)(x - left), (float)(y - top)), codes[next],
                     sf::Color::White);
      x += w;
      row_height = std::max(row_height, h);
    }
    batch.flush(window);
    batch.takeDrawCalls();
    batch.takeVertices();
    if (placed.empty()) {  // A glyph larger than the window: it covers nothing we keep.
      stamps[codes[next++]] = GlyphStamp{0, 0, 0, 0, {}};
      continue;
    }
    int rows = y + row_height;
    read.assign((std::size_t)width * (std::size_t)rows * 4, 0);
    if (window.setActive(true) && gl().read_pixels)
      gl().read_pixels(0, height - rows, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    for (const Placed &p : placed) {
      // OpenGL's rows run bottom up: the window's row r is row rows - 1 - r here.
      auto coverage = [&](int px, int py) {
        return read[((std::size_t)(rows - 1 - py) * (std::size_t)width + (std::size_t)px) * 4];
      };
      PixelBox used{p.box.right, p.box.bottom, p.box.left, p.box.top};
      for (int py = p.box.top; py < p.box.bottom; py++)
        for (int px = p.box.left; px < p.box.right; px++)
          if (coverage(px, py)) {
            used = PixelBox{std::min(used.left, px), std::min(used.top, py),
                            std::max(used.right, px + 1), std::max(used.bottom, py + 1)};
          }
      GlyphStamp &stamp = stamps[p.code];
      stamp = GlyphStamp{0, 0, 0, 0, {}};
      if (used.empty())
        continue;
      stamp.left = used.left - p.x;
      stamp.top = used.top - p.y;
      stamp.width = used.right - used.left;
      stamp.height = used.bottom - used.top;
      for (int py = used.top; py < used.bottom; py++)
        for (int px = used.left; px < used.right; px++)
          stamp.coverage.push_back(coverage(px, py));
    }
  }
}

// Everything a glyph's quad can touch around its origin, with a pixel to spare.
const PixelBox &CellCanvas::extent(char32_t code) {
  if (code < ascii_extents.size() && ascii_extents[code])
    return *ascii_extents[code];
  auto found = extents.find(code);
  if (found != extents.end()) {
    if (code < ascii_extents.size())
      ascii_extents[code] = &found->second;
    return found->second;
  }
  const GlyphQuad &q = batch.glyphQuad(code);
  PixelBox box{0, 0, 0, 0};
  if (!q.blank)
    box = PixelBox{(int)std::floor(q.left) - 1, (int)std::floor(q.top) - 1,
                   (int)std::ceil(q.right) + 1, (int)std::ceil(q.bottom) + 1};
  return extents[code] = box;
}

PixelBox CellCanvas::bounds(const CanvasCell &cell) {
  PixelBox canvas{0, 0, width, height};
  PixelBox box = intersect(rectangleBox(cell), canvas);
  PixelBox glyph = glyphBox(cell);
  if (glyph.empty())
    return box;
  if (!isLineGlyph(cell.code)) {
    const PixelBox &e = extent(cell.code);
    int x = (int)cell.origin.x - 1, y = (int)cell.origin.y - 1;  // Below, whatever the rounding.
    glyph = intersect(PixelBox{x + e.left, y + e.top, x + e.right + 2, y + e.bottom + 2}, glyph);
  }
  if (box.empty())
    return glyph;
  if (glyph.empty())
    return box;
  return PixelBox{std::min(box.left, glyph.left), std::min(box.top, glyph.top),
                  std::max(box.right, glyph.right), std::max(box.bottom, glyph.bottom)};
}

// Pairs the cells held with the pending ones in order, letting cells drop
// out of either list where that brings the two back in step (cells removed
// or added), and marks every cell left unpaired. Pairs keep their order, so a
// pixel that no unpaired cell touches is drawn by the same cells in the same
// order in both frames. The search for a way back in step gives up after a
// while, and the rest is paired one for one.
template <typename Mark>
void CellCanvas::matchInOrder(Mark &mark) const {
  const std::size_t LOOK_AHEAD = 64;
  std::size_t searches_left = 64;
  std::size_t i = 0, j = 0;
  while (i < shown.size() && j < pending.size()) {
    if (shown[i] == pending[j]) {
      i++;
      j++;
      continue;
    }
    std::size_t removed = 0, added = 0;
    if (searches_left > 0) {
      searches_left--;
      for (std::size_t k = 1; k <= LOOK_AHEAD && !removed && !added; k++) {
        if (i + k < shown.size() && shown[i + k] == pending[j])
          removed = k;
        else if (j + k < pending.size() && pending[j + k] == shown[i])
          added = k;
      }
    }
    if (!removed && !added)
      removed = added = 1;
    for (std::size_t k = 0; k < removed; k++)
      mark(shown[i++]);
    for (std::size_t k = 0; k < added; k++)
      mark(pending[j++]);
  }
  for (; i < shown.size(); i++)
    mark(shown[i]);
  for (; j < pending.size(); j++)
    mark(pending[j]);
}

// The pixels that differ between the picture held and the pending frame lie
// within the boxes of the cells that differ, before and after: every other
// pixel is drawn by the same cells in the same order. Cells are matched one
// for one when the count is unchanged, otherwise as matchInOrder pairs them.
// The boxes are gathered per band of rows.
std::vector<PixelBox> CellCanvas::changedBands() {
  std::vector<PixelBox> bands((std::size_t)(height + BAND - 1) / BAND, PixelBox{width, 0, 0, 0});
  // Past this many changed cells, drawing everything again costs less than
  // finding out where.
  std::size_t marked = 0,
              most = std::max<std::size_t>(64, (pending.size() + pending_shapes.size()) / 4);
  auto markBox = [&](const PixelBox &box) {
    marked++;
    if (box.empty())
      return;
    for (int band = box.top / BAND; band <= (box.bottom - 1) / BAND; band++) {
      PixelBox &b = bands[(std::size_t)band];
      b.left = std::min(b.left, box.left);
      b.right = std::max(b.right, box.right);
    }
  };
  auto mark = [&](const CanvasCell &cell) { markBox(bounds(cell)); };
  if (shown.size() == pending.size()) {
    for (std::size_t i = 0; i < pending.size() && marked <= most; i++)
      if (!(shown[i] == pending[i])) {
        mark(shown[i]);
        mark(pending[i]);
      }
  } else {
    matchInOrder(mark);
  }
  // Shapes stand where they stood among the cells (sameShapePlaces()).
  for (std::size_t i = 0; i < pending_shapes.size() && marked <= most; i++) {
    const CanvasShape &now = pending_shapes[i], &before = shown_shapes[i];
    if (now.color != before.color ||
        std::memcmp(&pending_fixed[now.first], &shown_fixed[before.first],
                    now.count * sizeof(FixedPoint)) != 0) {
      markBox(before.box);
      markBox(now.box);
    }
  }
  if (marked > most)
    return std::vector<PixelBox>{PixelBox{0, 0, width, height}};
  std::vector<PixelBox> changed;
  for (std::size_t i = 0; i < bands.size(); i++)
    if (bands[i].left < bands[i].right)
      changed.push_back(PixelBox{bands[i].left, (int)i * BAND, bands[i].right,
                                 std::min(height, (int)(i + 1) * BAND)});
  return changed;
}

const std::vector<PixelBox> &CellCanvas::pendingBounds() {
  if (pending_bounds.size() != pending.size()) {
    pending_bounds.clear();
    for (const CanvasCell &cell : pending)
      pending_bounds.push_back(bounds(cell));
  }
  return pending_bounds;
}

// The pieces of a line or block character, in pixels from its first one.
const std::vector<LinePiece> &CellCanvas::linesOf(const CanvasCell &cell) {
  int x = firstCentreFrom(cell.glyph_box.left), y = firstCentreFrom(cell.glyph_box.top);
  int w = firstCentreFrom(cell.glyph_box.right) - x, h = firstCentreFrom(cell.glyph_box.bottom) - y;
  return batch.linePieces(cell.code, w, h);
}

// The pieces of a line or block character, solid or blended over the cell.
void CellCanvas::drawLines(const CanvasCell &cell, const PixelBox &clip) {
  int x = firstCentreFrom(cell.glyph_box.left), y = firstCentreFrom(cell.glyph_box.top);
  const Texel c = texel(cell.color);
  PixelBox inside = intersect(glyphBox(cell), clip);
  for (const LinePiece &piece : linesOf(cell)) {
    PixelBox box = intersect(
        PixelBox{x + piece.left, y + piece.top, x + piece.right, y + piece.bottom}, inside);
    if (piece.alpha == 255) {
      fill(pixels, width, box, c);
      continue;
    }
    for (int py = box.top; py < box.bottom; py++) {
      std::uint8_t *p = &pixels[((std::size_t)py * (std::size_t)width + (std::size_t)box.left) * 4];
      for (int px = box.left; px < box.right; px++, p += 4) {
        p[0] = blendOver(c[0], piece.alpha, p[0]);
        p[1] = blendOver(c[1], piece.alpha, p[1]);
        p[2] = blendOver(c[2], piece.alpha, p[2]);
      }
    }
  }
}

void CellCanvas::drawCell(const CanvasCell &cell, const PixelBox &clip) {
  if (cell.background.a != 0)
    fill(pixels, width, intersect(rectangleBox(cell), clip), texel(cell.background));
  if (farOutside(cell.origin))
    return;
  if (isLineGlyph(cell.code)) {
    drawLines(cell, clip);
    return;
  }
  const GlyphStamp &s = stamp(cell.code);
  if (s.width == 0)
    return;
  int sx = (int)cell.origin.x + s.left, sy = (int)cell.origin.y + s.top;
  PixelBox glyph =
      intersect(PixelBox{sx, sy, sx + s.width, sy + s.height}, intersect(glyphBox(cell), clip));
  const Texel c = texel(cell.color);
  for (int y = glyph.top; y < glyph.bottom; y++) {
    const std::uint8_t *a = &s.coverage[(std::size_t)((y - sy) * s.width + (glyph.left - sx))];
    std::uint8_t *p = &pixels[((std::size_t)y * (std::size_t)width + (std::size_t)glyph.left) * 4];
    for (int x = glyph.left; x < glyph.right; x++, p += 4, a++) {
      unsigned coverage = *a;
      if (coverage == 0)
        continue;
      p[0] = blendOver(c[0], coverage, p[0]);
      p[1] = blendOver(c[1], coverage, p[1]);
      p[2] = blendOver(c[2], coverage, p[2]);
    }
  }
}

// Whether the pending shapes stand among the cells as the shown ones do: as
// many, each after as many cells, among as many cells in all. Then a pixel
// that no changed cell or shape touches is drawn by the same cells and shapes
// in the same order in both frames.
bool CellCanvas::sameShapePlaces() const {
  if (pending_shapes.size() != shown_shapes.size())
    return false;
  if (pending_shapes.empty())
    return true;
  if (pending.size() != shown.size())
    return false;
  for (std::size_t i = 0; i < pending_shapes.size(); i++)
    if (pending_shapes[i].after != shown_shapes[i].after ||
        pending_shapes[i].count != shown_shapes[i].count)
      return false;
  return true;
}

// A shape's triangles from its first point, as the batch hands them to the
// window: filled as one polygon where that gives the same pixels
// (fillPolygon()), else each filled and blended on its own.
void CellCanvas::drawShape(const FixedPoint *points, std::size_t count, sf::Color color,
                           const PixelBox &box, const PixelBox &clip) {
  PixelBox inside = intersect(box, clip);
  if (inside.empty())
    return;
  const Texel c = texel(color);
  if (ways().polygons_whole && fillPolygon(pixels.data(), width, inside, points, count, c, color.a))
    return;
  for (std::size_t i = 2; i < count; i++)
    fillTriangle(pixels.data(), width, inside, points[0], points[i - 1], points[i], c, color.a);
}

void CellCanvas::compose(const PixelBox &clip) {
  composed_pixels += (long)(clip.right - clip.left) * (clip.bottom - clip.top);
  if (!pending_shapes.empty()) {
    composeInBands(clip);
    return;
  }
  fill(pixels, width, clip, texel(shown_clear));
  bool whole = clip.left == 0 && clip.top == 0 && clip.right == width && clip.bottom == height;
  for (std::size_t i = 0; i < pending.size(); i++)
    if (whole || !intersect(pendingBounds()[i], clip).empty())
      drawCell(pending[i], clip);
}

// The frame's cells and shapes listed by the bands of rows they reach, in
// their order.
void CellCanvas::sortIntoBands() {
  std::size_t bands = (std::size_t)(height + SHAPE_BAND - 1) / SHAPE_BAND;
  band_cells.resize(bands);
  band_shapes.resize(bands);
  for (std::size_t b = 0; b < bands; b++) {
    band_cells[b].clear();
    band_shapes[b].clear();
  }
  const std::vector<PixelBox> &cell_bounds = pendingBounds();
  for (std::size_t i = 0; i < pending.size(); i++) {
    const PixelBox &box = cell_bounds[i];
    if (!box.empty())
      for (int b = box.top / SHAPE_BAND; b <= (box.bottom - 1) / SHAPE_BAND; b++)
        band_cells[(std::size_t)b].push_back((std::uint32_t)i);
  }
  // A shape is listed with what drawing it takes, so that a band reads its
  // shapes one after the other rather than from all over the frame's lists.
  for (std::size_t i = 0; i < pending_shapes.size(); i++) {
    const CanvasShape &shape = pending_shapes[i];
    if (shape.box.empty())
      continue;
    BandShape listed{shape.after, shape.color, shape.box, shape.count, &pending_fixed[shape.first],
                     {}};
    if (shape.count <= BandShape::HELD) {
      std::copy(listed.p_points, listed.p_points + shape.count, listed.points);
      listed.p_points = nullptr;
    }
    for (int b = shape.box.top / SHAPE_BAND; b <= (shape.box.bottom - 1) / SHAPE_BAND; b++)
      band_shapes[(std::size_t)b].push_back(listed);
  }
}

// Shapes are small and anywhere, each touching a few rows: drawn one after the
// other over the whole picture, nearly every row they touch would come from
// main memory. Band by band, the rows drawn on stay in the cache; within a
// band, cells and shapes keep their order. Bands share no pixel, so a large
// part is composed on two threads, each taking the next band left.
void CellCanvas::composeInBands(const PixelBox &clip) {
  if (band_cells.size() != (std::size_t)(height + SHAPE_BAND - 1) / SHAPE_BAND)
    return;  // Not sorted (present() sorts them first).
  int first = clip.top / SHAPE_BAND, past = (clip.bottom + SHAPE_BAND - 1) / SHAPE_BAND;
  std::atomic<int> next{first};
  HelperThread *p_helper = helperFor(past - first);
  if (p_helper) {
    // The glyph and line caches fill as they are first read: filled now, both
    // threads only read them.
    for (const CanvasCell &cell : pending)
      if (isLineGlyph(cell.code))
        linesOf(cell);
      else
        stamp(cell.code);
    p_helper->start([this, clip, past, &next] { composeBands(clip, next, past); });
    if (ways().helper_waited)
      p_helper->awaitBegun();
  }
  composeBands(clip, next, past);
  if (p_helper)
    p_helper->finish();
}

// Composes band after band, each taken from next, up to past.
void CellCanvas::composeBands(const PixelBox &clip, std::atomic<int> &next, int past) {
  for (int band = next++; band < past; band = next++) {
    PixelBox part = intersect(
        clip, PixelBox{clip.left, band * SHAPE_BAND, clip.right, (band + 1) * SHAPE_BAND});
    fill(pixels, width, part, texel(shown_clear));
    const std::vector<std::uint32_t> &cells = band_cells[(std::size_t)band];
    const std::vector<BandShape> &shapes = band_shapes[(std::size_t)band];
    std::size_t c = 0, s = 0;
    while (c < cells.size() || s < shapes.size()) {
      if (s < shapes.size() && (c == cells.size() || shapes[s].after <= cells[c])) {
        const BandShape &shape = shapes[s++];
        drawShape(shape.p_points ? shape.p_points : shape.points, shape.count, shape.color,
                  shape.box, part);
      } else
        drawCell(pending[cells[c++]], part);
    }
  }
}

// The helper thread, for a part of so many bands: none when one thread is as
// quick (a handover costs some tens of microseconds) or there is no thread.
HelperThread *CellCanvas::helperFor(int bands) {
  const int FEWEST_BANDS = 4;
  if (!ways().helper_thread || bands < FEWEST_BANDS)
    return nullptr;
  if (!p_helper_thread)
    p_helper_thread.reset(new HelperThread);
  return p_helper_thread->running() ? p_helper_thread.get() : nullptr;
}

// An opaque colour as the picture keeps it in memory.
Texel CellCanvas::texel(sf::Color color) const {
  if (window_order)
    return Texel{color.b, color.g, color.r, 255};
  return Texel{color.r, color.g, color.b, 255};
}

void CellCanvas::upload(int top, int bottom) {
  uploadRows(*p_texture, window_order, pixels.data(), width, top, bottom);
}

// The picture's texture. Kept in the window's own pixel order (blue, green,
// red, alpha, as an X window's pixels are) when it can be: the software
// renderer then copies it into the window as plain memory (0.2 ms for the
// game's window), where a texture in another order is drawn pixel by pixel
// through a shader (4 to 10 ms).
bool CellCanvas::makePictureTexture(sf::RenderWindow &window) {
  bool blue_first = ways().window_order && window.setActive(true) && gl().canRespecify();
  p_texture = ov::makePictureTexture(width, height, blue_first);
  if (!p_texture)
    return false;
  window_order = blue_first;
  picture_valid = false;
  return true;
}

bool CellCanvas::makeRenderTexture() {
  if (p_render_texture &&
      p_render_texture->getSize() == sf::Vector2u((unsigned)width, (unsigned)height))
    return true;
  if (render_texture_failed)
    return false;
  p_render_texture.reset(new sf::RenderTexture);
  if (!p_render_texture->create((unsigned)width, (unsigned)height)) {
    p_render_texture.reset();
    render_texture_failed = true;
    return false;
  }
  return true;
}

// The cells that reach each box drawn again as the batch draws them in the
// window, kept inside the box by the scissor, which leaves the rasterising of
// every triangle as it is. Mesa rasterises a window upside down from a texture
// (OpenGL's first row is the window's bottom one, but its own first row is the
// top), which decides how a vertex a fraction of a pixel off rounds: the view
// is turned over so that the texture is rasterised as the window is, top row
// first.
void CellCanvas::redraw(const std::vector<PixelBox> &boxes) {
  sf::RenderTexture &render_texture = *p_render_texture;
  render_texture.setView(sf::View(sf::FloatRect(0, (float)height, (float)width, -(float)height)));
  if (!render_texture.setActive(true))
    return;
  bool scissor = gl().enable && gl().disable && gl().scissor;
  for (const PixelBox &box : boxes) {
    if (scissor) {
      gl().enable(GL_SCISSOR_TEST);
      gl().scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
    }
    render_texture.clear(shown_clear);
    for (std::size_t i = 0; i < pending.size(); i++)
      if (!intersect(pendingBounds()[i], box).empty())
        batch.addCell(pending[i]);
    batch.flush(render_texture);
    if (scissor)
      gl().disable(GL_SCISSOR_TEST);
    redrawn_pixels += (long)(box.right - box.left) * (box.bottom - box.top);
  }
  render_texture.display();
  batch.takeDrawCalls();
  batch.takeVertices();
}

// A framebuffer over the texture, made once and kept while the texture stays
// the same: true when it is bound to nothing yet and ready for a blit.
bool CellCanvas::framebufferOver(sf::RenderWindow &window, const sf::Texture &texture) {
  if (framebuffer && framebuffer_texture != texture.getNativeHandle())
    release(window);
  if (!framebuffer && !framebuffer_failed && window.setActive(true) && gl().canBlit()) {
    GLuint name = 0;
    gl().gen_framebuffers(1, &name);
    gl().bind_framebuffer(GL_FRAMEBUFFER, name);
    gl().framebuffer_texture_2d(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                texture.getNativeHandle(), 0);
    bool complete = gl().check_framebuffer_status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl().bind_framebuffer(GL_FRAMEBUFFER, 0);
    if (complete) {
      framebuffer = name;
      framebuffer_texture = texture.getNativeHandle();
    } else {
      gl().delete_framebuffers(1, &name);
      framebuffer_failed = true;
    }
  }
  return framebuffer && window.setActive(true);
}

int CellCanvas::copyToWindow(sf::RenderWindow &window, const sf::Texture &source,
                             bool top_row_first) {
  if (framebufferOver(window, source)) {
    // OpenGL's first row is the bottom one: an uploaded picture's top row
    // lands there, and is turned over on the way.
    sf::Vector2u size = source.getSize();
    int w = (int)size.x, h = (int)size.y;
    gl().bind_framebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl().bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl().blit_framebuffer(0, 0, w, h, 0, top_row_first ? h : 0, w, top_row_first ? 0 : h,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl().bind_framebuffer(GL_FRAMEBUFFER, 0);
    return 1;
  }
  // Without a framebuffer: the texture drawn one texel per pixel, unblended.
  window.draw(sf::Sprite(source), sf::RenderStates(sf::BlendNone));
  return 1;
}

// The window's pixels into the texture, turned over so that its first row is
// the window's top one. False when there is no framebuffer to do it with.
bool CellCanvas::copyWindowTopRowFirst(sf::RenderWindow &window, const sf::Texture &texture) {
  if (!framebufferOver(window, texture))
    return false;
  sf::Vector2u size = texture.getSize();
  int w = (int)size.x, h = (int)size.y;
  gl().bind_framebuffer(GL_READ_FRAMEBUFFER, 0);
  gl().bind_framebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  gl().blit_framebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl().bind_framebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// A window-sized texture costs several megabytes (more inside the software
// renderer): the way of making pictures that has gone unused for a while
// gives back its memory, and is made again if it is needed again.
void CellCanvas::freeIdleWay(sf::RenderWindow &window, bool composing) {
  bool other_exists = composing ? p_render_texture != nullptr : p_texture != nullptr;
  if (!other_exists) {
    idle_frames = 0;
    return;
  }
  if (++idle_frames < IDLE_FRAMES)
    return;
  idle_frames = 0;
  release(window);  // The framebuffer may read the texture that goes.
  if (composing) {
    p_render_texture.reset();
  } else {
    p_texture.reset();
    std::vector<std::uint8_t>().swap(pixels);
  }
}

int CellCanvas::present(sf::RenderWindow &window, sf::Color clear_color) {
  window_shows_abandoned = false;  // Whatever this shows is the canvas's.
  composed_pixels = 0;
  redrawn_pixels = 0;
  bool composing = pending_composable;
  if (!composing && !pending_shapes.empty())
    return -1;  // Shapes are filled in memory only.
  if (!p_font || width <= 0 || height <= 0 || (!composing && !makeRenderTexture()))
    return -1;
  if (composing) {
    if (!window.setActive(true))  // Uploads and texture calls go to the window's context.
      return -1;
    if (!p_texture || p_texture->getSize() != sf::Vector2u((unsigned)width, (unsigned)height) ||
        window_order != (ways().window_order && gl().canRespecify())) {
      if (!makePictureTexture(window))
        return -1;
    }
    if (pixels.size() != (std::size_t)width * (std::size_t)height * 4) {
      pixels.assign((std::size_t)width * (std::size_t)height * 4, 0);
      picture_valid = false;
    }
    captureNewStamps(window);
  }

  std::vector<PixelBox> changed;
  if (!picture_valid || picture_composed != composing || clear_color != shown_clear ||
      !sameShapePlaces())
    changed.push_back(PixelBox{0, 0, width, height});
  else
    changed = changedBands();
  shown_clear = clear_color;
  if (composing) {
    if (!pending_shapes.empty() && !changed.empty())
      sortIntoBands();
    int upload_top = -1, upload_bottom = -1;
    for (const PixelBox &box : changed) {
      compose(box);
      if (box.top != upload_bottom) {
        upload(upload_top, upload_bottom);
        upload_top = box.top;
      }
      upload_bottom = box.bottom;
    }
    upload(upload_top, upload_bottom);
  } else if (!changed.empty()) {
    redraw(changed);
  }
  shown.swap(pending);
  shown_shapes.swap(pending_shapes);
  shown_fixed.swap(pending_fixed);
  clearPending();
  picture_valid = true;
  picture_composed = composing;

  if (changed.empty() && window_shows_canvas && ++unshown_frames < REFRESH_FRAMES)
    return 0;
  freeIdleWay(window, composing);
  int calls = composing ? copyToWindow(window, *p_texture, true)
                        : copyToWindow(window, p_render_texture->getTexture(), true);
  window.display();
  window_shows_canvas = true;
  unshown_frames = 0;
  return calls;
}

}  // namespace ov
