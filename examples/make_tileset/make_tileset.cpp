// Makes a code page 437 tileset from a TrueType font: 16 x 16 tiles of the
// given size, greys on black (black transparent, white solid), written as a
// PNG. Box-drawing lines and blocks are drawn, not taken from the font, so
// that walls made of them join from tile to tile.
//
//   make_tileset <font.ttf> <out.png> [tile width] [tile height]    (12 x 20)

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <SFML/Graphics/Image.hpp>

#include "graphics/charmaps.h"

namespace {

int tile_width = 12, tile_height = 20;

void fill(sf::Image &image, int left, int top, int x1, int y1, int x2, int y2, sf::Uint8 grey) {
  for (int y = std::max(0, y1); y < std::min(tile_height, y2); y++)
    for (int x = std::max(0, x1); x < std::min(tile_width, x2); x++)
      image.setPixel(left + x, top + y, sf::Color(grey, grey, grey));
}

// The arms of a box-drawing character: up, down, left, right; 0 none, 1 a
// single line, 2 a double one. Only the ones code page 437 holds.
struct Arms {
  char32_t code;
  int up, down, left, right;
};

const Arms BOXES[] = {
    {0x2500, 0, 0, 1, 1}, {0x2502, 1, 1, 0, 0}, {0x250C, 0, 1, 0, 1}, {0x2510, 0, 1, 1, 0},
    {0x2514, 1, 0, 0, 1}, {0x2518, 1, 0, 1, 0}, {0x251C, 1, 1, 0, 1}, {0x2524, 1, 1, 1, 0},
    {0x252C, 0, 1, 1, 1}, {0x2534, 1, 0, 1, 1}, {0x253C, 1, 1, 1, 1}, {0x2550, 0, 0, 2, 2},
    {0x2551, 2, 2, 0, 0}, {0x2552, 0, 1, 0, 2}, {0x2553, 0, 2, 0, 1}, {0x2554, 0, 2, 0, 2},
    {0x2555, 0, 1, 2, 0}, {0x2556, 0, 2, 1, 0}, {0x2557, 0, 2, 2, 0}, {0x2558, 1, 0, 0, 2},
    {0x2559, 2, 0, 0, 1}, {0x255A, 2, 0, 0, 2}, {0x255B, 1, 0, 2, 0}, {0x255C, 2, 0, 1, 0},
    {0x255D, 2, 0, 2, 0}, {0x255E, 1, 1, 0, 2}, {0x255F, 2, 2, 0, 1}, {0x2560, 2, 2, 0, 2},
    {0x2561, 1, 1, 2, 0}, {0x2562, 2, 2, 1, 0}, {0x2563, 2, 2, 2, 0}, {0x2564, 0, 1, 2, 2},
    {0x2565, 0, 2, 1, 1}, {0x2566, 0, 2, 2, 2}, {0x2567, 1, 0, 2, 2}, {0x2568, 2, 0, 1, 1},
    {0x2569, 2, 0, 2, 2}, {0x256A, 1, 1, 2, 2}, {0x256B, 2, 2, 1, 1}, {0x256C, 2, 2, 2, 2},
};

// Lines through the tile's middle to its edges: t thick, a double line two of
// them with t between.
bool drawBox(sf::Image &image, int left, int top, char32_t code) {
  const Arms *p_arms = nullptr;
  for (const Arms &arms : BOXES)
    if (arms.code == code)
      p_arms = &arms;
  if (!p_arms)
    return false;
  const int t = std::max(1, (int)std::lround(std::min(tile_width, tile_height) / 8.0));
  const int cx = (tile_width - t) / 2, cy = (tile_height - t) / 2;
  // The bands a line of each weight covers across its length.
  auto bands = [t](int centre, int weight, int &count, int at[2]) {
    count = weight == 2 ? 2 : 1;
    at[0] = weight == 2 ? centre - t : centre;
    at[1] = centre + t;
  };
  int count, at[2];
  const int vertical = std::max(p_arms->up, p_arms->down),
            horizontal = std::max(p_arms->left, p_arms->right);
  // Each arm starts where the widest crossing line ends, so that corners close.
  const int reach_x = horizontal == 2 || vertical == 2 ? t : 0;
  const int reach_y = reach_x;
  if (p_arms->left) {
    bands(cy, p_arms->left, count, at);
    for (int i = 0; i < count; i++)
      fill(image, left, top, 0, at[i], cx + t + reach_x, at[i] + t, 255);
  }
  if (p_arms->right) {
    bands(cy, p_arms->right, count, at);
    for (int i = 0; i < count; i++)
      fill(image, left, top, cx - reach_x, at[i], tile_width, at[i] + t, 255);
  }
  if (p_arms->up) {
    bands(cx, p_arms->up, count, at);
    for (int i = 0; i < count; i++)
      fill(image, left, top, at[i], 0, at[i] + t, cy + t + reach_y, 255);
  }
  if (p_arms->down) {
    bands(cx, p_arms->down, count, at);
    for (int i = 0; i < count; i++)
      fill(image, left, top, at[i], cy - reach_y, at[i] + t, tile_height, 255);
  }
  return true;
}

// Blocks and shades: exact parts of the tile, shades as even greys.
bool drawBlock(sf::Image &image, int left, int top, char32_t code) {
  const int w = tile_width, h = tile_height;
  switch (code) {
    case 0x2588: fill(image, left, top, 0, 0, w, h, 255); return true;
    case 0x2580: fill(image, left, top, 0, 0, w, h / 2, 255); return true;
    case 0x2584: fill(image, left, top, 0, h / 2, w, h, 255); return true;
    case 0x258C: fill(image, left, top, 0, 0, w / 2, h, 255); return true;
    case 0x2590: fill(image, left, top, w / 2, 0, w, h, 255); return true;
    case 0x2591: fill(image, left, top, 0, 0, w, h, 64); return true;
    case 0x2592: fill(image, left, top, 0, 0, w, h, 128); return true;
    case 0x2593: fill(image, left, top, 0, 0, w, h, 191); return true;
    default: return false;
  }
}

// The largest pixel size whose advance and line height fit the tile.
int fitSize(FT_Face face) {
  int size = tile_height;
  for (; size > 1; size--) {
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size);
    const FT_Size_Metrics &m = face->size->metrics;
    if ((m.max_advance >> 6) <= tile_width && ((m.ascender - m.descender) >> 6) <= tile_height)
      break;
  }
  FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size);
  return size;
}

void drawGlyph(sf::Image &image, int left, int top, FT_Face face, char32_t code) {
  if (code == 0 || FT_Get_Char_Index(face, code) == 0 ||
      FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
    return;
  const FT_Size_Metrics &m = face->size->metrics;
  const int line = (int)((m.ascender - m.descender) >> 6);
  const int baseline = (tile_height - line) / 2 + (int)(m.ascender >> 6);
  const FT_GlyphSlot glyph = face->glyph;
  const int x0 = (tile_width - (int)(glyph->advance.x >> 6)) / 2 + glyph->bitmap_left;
  const int y0 = baseline - glyph->bitmap_top;
  const FT_Bitmap &bitmap = glyph->bitmap;
  for (int y = 0; y < (int)bitmap.rows; y++)
    for (int x = 0; x < (int)bitmap.width; x++) {
      const int px = x0 + x, py = y0 + y;
      if (px < 0 || py < 0 || px >= tile_width || py >= tile_height)
        continue;  // A glyph stays inside its tile.
      const sf::Uint8 grey = bitmap.buffer[y * bitmap.pitch + x];
      image.setPixel(left + px, top + py, sf::Color(grey, grey, grey));
    }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_tileset <font.ttf> <out.png> [tile width] [tile height]\n");
    return 2;
  }
  if (argc >= 5) {
    tile_width = std::atoi(argv[3]);
    tile_height = std::atoi(argv[4]);
  }
  if (tile_width < 4 || tile_height < 4) {
    std::fprintf(stderr, "make_tileset: tiles of at least 4 x 4 pixels\n");
    return 2;
  }
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
    std::fprintf(stderr, "make_tileset: cannot read the font '%s'\n", argv[1]);
    return 1;
  }
  fitSize(face);
  sf::Image image;
  image.create(16 * tile_width, 16 * tile_height, sf::Color::Black);
  for (int k = 0; k < 256; k++) {
    const int left = k % 16 * tile_width, top = k / 16 * tile_height;
    const char32_t code = ov::CP437_TO_UNICODE[k];
    if (!drawBox(image, left, top, code) && !drawBlock(image, left, top, code))
      drawGlyph(image, left, top, face, code);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!image.saveToFile(argv[2])) {
    std::fprintf(stderr, "make_tileset: cannot write '%s'\n", argv[2]);
    return 1;
  }
  return 0;
}
