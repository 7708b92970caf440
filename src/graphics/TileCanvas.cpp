#include "graphics/TileCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/CellCanvas.h"
#include "graphics/GlCalls.h"

namespace ov {

namespace {

// Frames without a change are not shown again; still, at least one frame in
// this many is, so that a window the screen lost (uncovered, say) gets its
// picture back within about a second at the default frame time.
const int REFRESH_FRAMES = 30;

// x * y / 255 as the software rasteriser works it out, all 65,536 of them:
// a texel times the vertex colour rounded to nearest (the fragment's colour
// is worked out in floating point), and in blending its 8-bit approximation
// (of), which now and then lands one above.
struct Products {
  std::uint8_t of[256][256];
  std::uint8_t tinted[256][256];
  Products() {
    for (unsigned x = 0; x < 256; x++)
      for (unsigned y = 0; y < 256; y++) {
        unsigned t = x * y;
        of[x][y] = (std::uint8_t)((t + (t >> 8) + 0x80) >> 8);
        tinted[x][y] = (std::uint8_t)((t + 127) / 255);
      }
  }
};

const Products &products() {
  static const Products table;
  return table;
}

}  // namespace

void TileStamp::findSpans(int width) {
  const int height = width > 0 ? (int)(rgba.size() / 4 / (std::size_t)width) : 0;
  spans.assign((std::size_t)height * 2, 0);
  for (int y = 0; y < height; y++) {
    const std::uint8_t *row = &rgba[(std::size_t)y * (std::size_t)width * 4];
    int first = width, end = 0;
    for (int x = 0; x < width; x++)
      if (row[x * 4 + 3] != 0) {
        first = std::min(first, x);
        end = x + 1;
      }
    spans[(std::size_t)y * 2] = std::min(first, end);
    spans[(std::size_t)y * 2 + 1] = end;
  }
  white = true;
  for (std::size_t i = 0; i < rgba.size() && white; i += 4)
    white = rgba[i + 3] == 0 || (rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255);
}

bool operator==(const TileCell &a, const TileCell &b) {
  // The code point is left out: blank tiles of different code points look alike.
  return a.cell == b.cell && a.p_stamp == b.p_stamp && a.bg == b.bg && (!a.p_stamp || a.fg == b.fg);
}

TileCanvas::TileCanvas()
    : columns(0),
      rows(0),
      cell_width(0),
      cell_height(0),
      width(0),
      height(0),
      shown_clear(sf::Color::Black),
      picture_valid(false),
      window_order(false),
      shown_window(0),
      unshown_frames(0),
      composed_pixels(0) {}

TileCanvas::~TileCanvas() = default;

void TileCanvas::reset(int new_columns, int new_rows, int new_cell_width, int new_cell_height) {
  columns = std::max(0, new_columns);
  rows = std::max(0, new_rows);
  cell_width = std::max(0, new_cell_width);
  cell_height = std::max(0, new_cell_height);
  width = columns * cell_width;
  height = rows * cell_height;
  pixels.clear();
  p_texture.reset();
  window_order = false;
  pending.clear();
  shown.clear();
  shown_first.clear();
  picture_valid = false;
  shown_window = 0;
  unshown_frames = 0;
}

int TileCanvas::cellAt(float left, float top, float right, float bottom) const {
  if (cell_width <= 0 || cell_height <= 0 || !(left >= 0 && top >= 0) ||
      !(left < (float)width && top < (float)height))
    return -1;
  const int x = (int)left, y = (int)top;
  if ((float)x != left || (float)y != top || x % cell_width != 0 || y % cell_height != 0 ||
      right != (float)(x + cell_width) || bottom != (float)(y + cell_height))
    return -1;
  return y / cell_height * columns + x / cell_width;
}

sf::IntRect TileCanvas::cellRect(int cell) const {
  return sf::IntRect(cell % columns * cell_width, cell / columns * cell_height, cell_width,
                     cell_height);
}

void TileCanvas::abandonFrame() {
  composed_pixels = 0;
  pending.clear();
  shown_window = 0;
}

// The cells by grid cell, each cell's in the order drawn: a counting sort.
void TileCanvas::sortByCell(const std::vector<TileCell> &cells, std::vector<TileCell> &out,
                            std::vector<int> &first) const {
  first.assign((std::size_t)(columns * rows) + 1, 0);
  for (const TileCell &cell : cells)
    first[(std::size_t)cell.cell + 1]++;
  for (std::size_t c = 1; c < first.size(); c++)
    first[c] += first[c - 1];
  out.resize(cells.size());
  std::vector<int> next(first.begin(), first.end() - 1);
  for (const TileCell &cell : cells)
    out[(std::size_t)next[(std::size_t)cell.cell]++] = cell;
}

void TileCanvas::fill(const sf::IntRect &rect, sf::Color color) {
  const std::uint8_t rgba[4] = {firstByte(color), color.g, thirdByte(color), 255};
  std::uint8_t *row = &pixels[((std::size_t)rect.top * (std::size_t)width + rect.left) * 4];
  const std::size_t row_bytes = (std::size_t)rect.width * 4;
  for (std::size_t i = 0; i < row_bytes; i += 4)
    std::memcpy(row + i, rgba, 4);
  for (int y = 1; y < rect.height; y++)
    std::memcpy(row + (std::size_t)y * (std::size_t)width * 4, row, row_bytes);
}

// A row of a white stamp, the usual tile: the foreground laid over the
// picture by the stamp's alpha (white times a colour is the colour). The
// foreground comes in the picture's order: r is its first byte, b its third.
void TileCanvas::blendWhiteRow(const std::uint8_t *s, std::uint8_t *d, int count, sf::Color fg) {
  const Products &p = products();
  const std::uint8_t *r = p.of[fg.r], *g = p.of[fg.g], *b = p.of[fg.b];
  for (int x = 0; x < count; x++, s += 4, d += 4) {
    const unsigned a = s[3];
    if (a == 255) {
      d[0] = fg.r;
      d[1] = fg.g;
      d[2] = fg.b;
    } else if (a != 0) {
      const std::uint8_t *keep = p.of[255 - a];
      d[0] = (std::uint8_t)std::min(r[a] + keep[d[0]], 255);
      d[1] = (std::uint8_t)std::min(g[a] + keep[d[1]], 255);
      d[2] = (std::uint8_t)std::min(b[a] + keep[d[2]], 255);
    }
  }
}

// Each pixel: the stamp's colour times the foreground, laid over the picture
// by the stamp's alpha, as the window blends a textured quad.
void TileCanvas::blendStamp(const sf::IntRect &rect, const TileStamp &stamp, sf::Color fg) {
  const Products &p = products();
  // The picture's first and third bytes, and which of the stamp's bytes (red
  // first) each is made from.
  const sf::Color in_order(firstByte(fg), fg.g, thirdByte(fg));
  const std::uint8_t *f0 = p.tinted[in_order.r], *f1 = p.tinted[fg.g], *f2 = p.tinted[in_order.b];
  const int s0 = window_order ? 2 : 0, s2 = 2 - s0;
  for (int y = 0; y < rect.height; y++) {
    const int first = stamp.spans[(std::size_t)y * 2], end = stamp.spans[(std::size_t)y * 2 + 1];
    const std::uint8_t *s =
        stamp.rgba.data() + ((std::size_t)y * (std::size_t)rect.width + first) * 4;
    std::uint8_t *d =
        pixels.data() + ((std::size_t)(rect.top + y) * (std::size_t)width + rect.left + first) * 4;
    if (stamp.white) {
      blendWhiteRow(s, d, end - first, in_order);
      continue;
    }
    for (int x = first; x < end; x++, s += 4, d += 4) {
      const unsigned a = s[3];
      if (a == 255) {  // Blending with full coverage leaves the source as it is.
        d[0] = f0[s[s0]];
        d[1] = f1[s[1]];
        d[2] = f2[s[s2]];
        continue;
      }
      if (a == 0)
        continue;
      const std::uint8_t *keep = p.of[255 - a];
      const unsigned c0 = p.of[f0[s[s0]]][a] + keep[d[0]];
      const unsigned c1 = p.of[f1[s[1]]][a] + keep[d[1]];
      const unsigned c2 = p.of[f2[s[s2]]][a] + keep[d[2]];
      d[0] = (std::uint8_t)std::min(c0, 255u);
      d[1] = (std::uint8_t)std::min(c1, 255u);
      d[2] = (std::uint8_t)std::min(c2, 255u);
    }
  }
}

// A cell made again from the frame's clear colour and what is drawn in it.
void TileCanvas::composeCell(int cell, const TileCell *begin, const TileCell *end,
                             sf::Color clear) {
  const sf::IntRect rect = cellRect(cell);
  // Whatever lies under the last background is covered by it.
  const TileCell *start = begin;
  for (const TileCell *c = begin; c != end; c++)
    if (c->bg.a != 0)
      start = c;
  fill(rect, start != end && start->bg.a != 0 ? start->bg : clear);
  for (const TileCell *c = start; c != end; c++)
    if (c->p_stamp)
      blendStamp(rect, *c->p_stamp, c->fg);
  composed_pixels += (long)rect.width * rect.height;
}

void TileCanvas::upload(int top, int bottom) {
  uploadRows(*p_texture, window_order, pixels.data(), width, top, bottom);
}

// The picture's texture. Kept in the window's own pixel order (blue, green,
// red, alpha, as an X window's pixels are) when it can be: the software
// renderer then copies it into the window as plain memory, where a texture in
// another order goes through a shader pixel by pixel.
bool TileCanvas::makeTexture(sf::RenderWindow &window) {
  bool blue_first = wantWindowOrder(window);
  p_texture = makePictureTexture(width, height, blue_first);
  if (!p_texture)
    return false;
  window_order = blue_first;
  pixels.assign((std::size_t)width * (std::size_t)height * 4, 0);
  picture_valid = false;
  return true;
}

// The window's order is the chosen way (shared with the font's canvas) when
// the texture calls are there.
bool TileCanvas::wantWindowOrder(sf::RenderWindow &window) {
  return CellCanvas::getWays().window_order && window.setActive(true) && gl().canRespecify();
}

bool TileCanvas::fits(const sf::RenderWindow &window) const {
  if (width <= 0 || height <= 0)
    return false;
  const sf::View &view = window.getView();
  if (view.getSize() != sf::Vector2f((float)width, (float)height) ||
      view.getCenter() != sf::Vector2f((float)width / 2, (float)height / 2) ||
      view.getRotation() != 0)
    return false;
  const sf::IntRect area = window.getViewport(view);
  const sf::Vector2u size = window.getSize();
  return area.width >= width && area.width % width == 0 &&
         area.width / width == area.height / height && area.height % height == 0 &&
         area.left >= 0 && area.top >= 0 && area.left + area.width <= (int)size.x &&
         area.top + area.height <= (int)size.y;
}

// One blit of the texture into the window's viewport, turned over on the way
// (OpenGL's first row is the bottom one); the bars of a letterboxed window
// in the clear colour.
int TileCanvas::copyToWindow(sf::RenderWindow &window, sf::Color clear_color) {
  const sf::IntRect area = window.getViewport(window.getView());
  const sf::Vector2u size = window.getSize();
  const bool bars = area != sf::IntRect(0, 0, (int)size.x, (int)size.y);
  int calls = 0;
  if (bars) {
    window.clear(clear_color);
    calls++;
  }
  const GlCalls &gl_calls = gl();
  GLuint framebuffer = 0;
  bool blitted = false;
  if (window.setActive(true) && gl_calls.canBlit()) {
    // Made for each copy: a framebuffer belongs to one context, and the
    // window's context changes when it is made again.
    gl_calls.gen_framebuffers(1, &framebuffer);
    gl_calls.bind_framebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl_calls.framebuffer_texture_2d(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                    p_texture->getNativeHandle(), 0);
    if (gl_calls.check_framebuffer_status(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      gl_calls.bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
      const int top = (int)size.y - area.top, bottom = top - area.height;
      gl_calls.blit_framebuffer(0, 0, width, height, area.left, top, area.left + area.width, bottom,
                                GL_COLOR_BUFFER_BIT, GL_NEAREST);
      blitted = true;
    }
    gl_calls.bind_framebuffer(GL_FRAMEBUFFER, 0);
    gl_calls.delete_framebuffers(1, &framebuffer);
  }
  if (!blitted)  // The texture drawn through the view, unblended.
    window.draw(sf::Sprite(*p_texture), sf::RenderStates(sf::BlendNone));
  return calls + 1;
}

int TileCanvas::present(sf::RenderWindow &window, sf::Color clear_color) {
  composed_pixels = 0;
  if (!fits(window))
    return -1;
  if ((!p_texture || window_order != wantWindowOrder(window)) && !makeTexture(window))
    return -1;
  sortByCell(pending, sorted, sorted_first);
  const bool all = !picture_valid || clear_color != shown_clear;
  int upload_top = -1, upload_bottom = -1;
  for (int row = 0; row < rows; row++) {
    bool row_changed = false;
    for (int cell = row * columns; cell < (row + 1) * columns; cell++) {
      const TileCell *begin = sorted.data() + sorted_first[(std::size_t)cell];
      const TileCell *end = sorted.data() + sorted_first[(std::size_t)cell + 1];
      if (!all) {
        const TileCell *was = shown.data() + shown_first[(std::size_t)cell];
        const TileCell *was_end = shown.data() + shown_first[(std::size_t)cell + 1];
        if (end - begin == was_end - was && std::equal(begin, end, was))
          continue;
      }
      composeCell(cell, begin, end, clear_color);
      row_changed = true;
    }
    if (!row_changed)
      continue;
    if (upload_bottom != row * cell_height) {
      upload(upload_top, upload_bottom);
      upload_top = row * cell_height;
    }
    upload_bottom = (row + 1) * cell_height;
  }
  upload(upload_top, upload_bottom);
  shown.swap(sorted);
  shown_first.swap(sorted_first);
  pending.clear();
  shown_clear = clear_color;
  picture_valid = true;

  const sf::IntRect viewport = window.getViewport(window.getView());
  if (composed_pixels == 0 && shown_window == window.getSystemHandle() &&
      shown_viewport == viewport && ++unshown_frames < REFRESH_FRAMES)
    return 0;
  const int calls = copyToWindow(window, clear_color);
  window.display();
  shown_window = window.getSystemHandle();
  shown_viewport = viewport;
  unshown_frames = 0;
  return calls;
}

}  // namespace ov
