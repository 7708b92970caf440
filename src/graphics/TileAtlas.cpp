/*
 * Packs a tileset into one image and texture: a white square at the top-left, the tiles in rows
 * below it, then rows of cell-sized slots for fallback glyphs. build lays this out and maps each
 * of the tileset's code points to its tile; addFallback fills the next slot, doubling the slot
 * rows when all are used; find looks a code point up, and appendCell turns a cell into triangles
 * that all sample this texture.
 */
#include "graphics/TileAtlas.h"

#include <algorithm>

#include <orvane/core/LogManager.h>
#include "graphics/Tileset.h"

namespace ov {

namespace {

const int WHITE_SIZE = 4;     // The white square's side, in pixels.
const int MOST_WIDTH = 2048;  // The atlas is no wider, so that every GPU takes it.

// Two triangles, (l,t)(r,t)(l,b) and (l,b)(r,t)(r,b), so quads for many cells can share one
// triangle list and one draw call.
void appendQuad(std::vector<sf::Vertex> &vertices, sf::FloatRect area, sf::FloatRect tex,
                sf::Color color) {
  const float l = area.left, t = area.top, r = area.left + area.width, b = area.top + area.height;
  const float u1 = tex.left, v1 = tex.top, u2 = tex.left + tex.width, v2 = tex.top + tex.height;
  const sf::Vertex quad[6] = {{{l, t}, color, {u1, v1}}, {{r, t}, color, {u2, v1}},
                              {{l, b}, color, {u1, v2}}, {{l, b}, color, {u1, v2}},
                              {{r, t}, color, {u2, v1}}, {{r, b}, color, {u2, v2}}};
  vertices.insert(vertices.end(), quad, quad + 6);
}

bool isBlank(const sf::Color *pixels, int count) {
  // A count of 0 gives true.
  return std::all_of(pixels, pixels + count, [](sf::Color c) { return c.a == 0; });
}

}  // namespace

bool TileAtlas::build(const Tileset &tileset, int new_scale) {
  tile_width = tileset.getTileWidth();
  tile_height = tileset.getTileHeight();
  scale = std::max(1, new_scale);
  const int count = tileset.getTileCount();
  const int cell_width = getCellWidth(), cell_height = getCellHeight();
  // For 300 tiles 8 pixels wide: min(300, 2048 / 8 = 256) gives 256 columns, then (300 + 255) /
  // 256 = 2 rows.
  const int columns = std::max(1, std::min(count, MOST_WIDTH / tile_width));
  const int rows = (count + columns - 1) / columns;
  // At least one cell wide so one fallback slot fits; with the 300 tiles above at scale 2 the
  // width is 2048, holding 2048 / 16 = 128 slots a row.
  const int width = std::max({WHITE_SIZE, columns * tile_width, cell_width});
  fallback_top = WHITE_SIZE + rows * tile_height;
  fallback_columns = std::max(1, width / cell_width);
  fallback_rows = 1;
  fallback_count = 0;

  image.create((unsigned)width, (unsigned)(fallback_top + fallback_rows * cell_height),
               sf::Color::Transparent);
  for (int y = 0; y < WHITE_SIZE; y++)
    for (int x = 0; x < WHITE_SIZE; x++)
      image.setPixel(x, y, sf::Color::White);
  // With pieces emptied and fallback_count back at 0, a rebuild drops every fallback glyph added
  // before.
  pieces.clear();
  for (int tile = 0; tile < count; tile++) {
    const sf::Color *pixels = tileset.getTilePixels(tile);
    const int left = tile % columns * tile_width, top = WHITE_SIZE + tile / columns * tile_height;
    for (int y = 0; y < tile_height; y++)
      for (int x = 0; x < tile_width; x++)
        image.setPixel(left + x, top + y, pixels[y * tile_width + x]);
  }
  for (char32_t code_point : tileset.getCodePoints()) {
    const int tile = tileset.findTile(code_point);
    pieces[code_point] = {
        sf::IntRect(tile % columns * tile_width, WHITE_SIZE + tile / columns * tile_height,
                    tile_width, tile_height),
        isBlank(tileset.getTilePixels(tile), tile_width * tile_height)};
  }
  if (!texture.loadFromImage(image)) {
    LogManager::getInstance().writeLog(
        "TileAtlas::build(): Error! No texture of %u x %u pixels for the tiles.", image.getSize().x,
        image.getSize().y);
    return false;
  }
  texture.setSmooth(false);
  return true;
}

int TileAtlas::getCellWidth() const { return tile_width * scale; }
int TileAtlas::getCellHeight() const { return tile_height * scale; }
const sf::Texture &TileAtlas::getTexture() const { return texture; }
const sf::Image &TileAtlas::getImage() const { return image; }
// The centre of the white square, (2, 2) in texture pixels, away from its edge.
sf::Vector2f TileAtlas::getWhiteTexel() const { return {WHITE_SIZE / 2.0f, WHITE_SIZE / 2.0f}; }

bool TileAtlas::find(char32_t code_point, Piece &piece) const {
  auto found = pieces.find(code_point);
  if (found == pieces.end())
    return false;
  piece = found->second;
  return true;
}

sf::IntRect TileAtlas::fallbackSlot(int slot) const {
  return sf::IntRect(slot % fallback_columns * getCellWidth(),
                     fallback_top + slot / fallback_columns * getCellHeight(), getCellWidth(),
                     getCellHeight());
}

// Doubles the rows kept for fallback glyphs: a bigger image, and a texture
// made again from it.
bool TileAtlas::growFallbackRows() {
  sf::Image bigger;
  const int rows = fallback_rows * 2;
  // Rows go 1, 2, 4 and so on; past sf::Texture::getMaximumSize() nothing changes and the glyph is
  // refused.
  const unsigned height = (unsigned)(fallback_top + rows * getCellHeight());
  if (height > sf::Texture::getMaximumSize())
    return false;
  bigger.create(image.getSize().x, height, sf::Color::Transparent);
  bigger.copy(image, 0, 0);
  if (!texture.loadFromImage(bigger))
    return false;
  // The image and row count change only after the texture took the bigger image.
  image = bigger;
  fallback_rows = rows;
  return true;
}

bool TileAtlas::addFallback(char32_t code_point, const sf::Image &cell_image) {
  if (cell_image.getSize() != sf::Vector2u((unsigned)getCellWidth(), (unsigned)getCellHeight()))
    return false;
  if (fallback_count >= fallback_columns * fallback_rows && !growFallbackRows()) {
    LogManager::getInstance().writeLog(
        "TileAtlas::addFallback(): Error! No room on the texture for U+%04X.",
        (unsigned)code_point);
    return false;
  }
  sf::IntRect slot = fallbackSlot(fallback_count++);
  image.copy(cell_image, (unsigned)slot.left, (unsigned)slot.top);
  // Both updated: the image so a later growth copies this glyph along, the texture for drawing
  // now.
  texture.update(cell_image, (unsigned)slot.left, (unsigned)slot.top);
  const sf::Vector2u size = cell_image.getSize();
  pieces[code_point] = {
      slot, isBlank((const sf::Color *)cell_image.getPixelsPtr(), (int)(size.x * size.y))};
  return true;
}

void TileAtlas::appendCell(std::vector<sf::Vertex> &vertices, const sf::FloatRect &cell,
                           const sf::FloatRect &glyph, const Piece &piece, sf::Color fg,
                           sf::Color bg) const {
  if (bg.a != 0) {
    const sf::Vector2f white = getWhiteTexel();
    // A zero-sized texture rectangle: every vertex samples white, so the quad shows bg itself.
    appendQuad(vertices, cell, sf::FloatRect(white.x, white.y, 0, 0), bg);
  }
  // So a cell adds 0, 6 or 12 vertices, background first so the glyph lies over it.
  if (!piece.blank)
    appendQuad(vertices, glyph, sf::FloatRect(piece.rect), fg);
}

}  // namespace ov
