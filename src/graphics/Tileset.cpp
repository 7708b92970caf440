/*
 * Cuts an image into a grid of equal tiles by a TileLayout and turns each tile's pixels into
 * colour plus coverage. It also maps the code point each tile holds to that tile's index.
 * loadFromImage works out the grid and tile size, checks that they fit the image, and copies the
 * tiles one after another into a flat vector. Only after every step succeeds does it swap the
 * results into the members, so a failed load keeps the earlier tiles. findTile, getTilePixels and
 * getCodePoints read that stored state.
 */
#include "graphics/Tileset.h"

#include <algorithm>

#include <orvane/core/LogManager.h>
#include "graphics/charmaps.h"

namespace ov {

namespace {

const char32_t MAX_CODE_POINT = 0x10FFFF;

// The layout's grid: columns and rows of tiles, and what tile k holds.
struct Grid {
  int columns = 0;
  int rows = 0;
};

Grid defaultGrid(const TileLayout &layout) {
  switch (layout.order) {
    // For TCOD and CP437 the grid stays at these 256 tiles, because only the UNICODE order changes
    // columns or rows during a load.
    case TileLayout::TCOD: return {32, 8};
    case TileLayout::UNICODE: return {16, 16};
    default: return {16, 16};
  }
}

char32_t codePointOf(const TileLayout &layout, int tile) {
  switch (layout.order) {
    // With a 16 x 16 or 32 x 8 grid, every tile index for these two orders is below 256.
    case TileLayout::CP437: return tile < 256 ? CP437_TO_UNICODE[tile] : 0;
    case TileLayout::TCOD: return tile < 256 ? TCOD_LAYOUT_TO_UNICODE[tile] : 0;
    default: return layout.first + (char32_t)tile;  // Loads check the range first.
  }
}

// Whether tile k of the layout holds a character. libtcod's order marks empty
// tiles with 0; code page 437 has a real character 0.
bool holdsCharacter(const TileLayout &layout, int tile) {
  if (layout.order == TileLayout::TCOD)
    return codePointOf(layout, tile) != 0;
  if (layout.order == TileLayout::UNICODE)
    return (unsigned long long)layout.first + (unsigned)tile <= MAX_CODE_POINT;
  return true;
}

bool isOpaque(const std::vector<sf::Color> &tile) {
  return std::all_of(tile.begin(), tile.end(), [](sf::Color c) { return c.a == 255; });
}

bool isGrey(const std::vector<sf::Color> &tile) {
  return std::all_of(tile.begin(), tile.end(),
                     [](sf::Color c) { return c.r == c.g && c.g == c.b; });
}

// A tile's pixels as colour and coverage: see the class comment.
void toCoverage(std::vector<sf::Color> &tile) {
  // The checks run in a fixed order: any pixel that is not opaque keeps the tile's own alpha;
  // otherwise grey is tested before the magenta key.
  if (!isOpaque(tile))
    return;
  if (isGrey(tile)) {
    for (sf::Color &c : tile)
      c = sf::Color(255, 255, 255, c.r);
    return;
  }
  for (sf::Color &c : tile)
    if (c.r == 255 && c.g == 0 && c.b == 255)
      c.a = 0;
}

}  // namespace

int Tileset::loadFromFile(const std::string &file, const TileLayout &layout) {
  sf::Image image;
  if (!image.loadFromFile(file)) {
    LogManager::getInstance().writeLog(
        "Tileset::loadFromFile(): Error! Cannot read the image '%s'.", file.c_str());
    return -1;
  }
  return loadFromImage(image, layout, file);
}

int Tileset::loadFromImage(const sf::Image &image, const TileLayout &layout,
                           const std::string &name) {
  LogManager &log = LogManager::getInstance();
  const int image_width = (int)image.getSize().x, image_height = (int)image.getSize().y;
  Grid grid = defaultGrid(layout);
  // Take a UNICODE image 128 pixels wide with tile_width 8 and columns 0: the grid gets 128 / 8 =
  // 16 columns. With both 0, the default 16 columns stays.
  if (layout.order == TileLayout::UNICODE && layout.columns > 0)
    grid.columns = layout.columns;
  else if (layout.order == TileLayout::UNICODE && layout.tile_width > 0)
    grid.columns = image_width / layout.tile_width;
  const int width =
      layout.tile_width > 0 ? layout.tile_width : image_width / std::max(1, grid.columns);
  // With no tile_height, the default rows divide the height. For example, a 256 x 256 CP437 image
  // gives 16 x 16 tiles.
  const int height = layout.tile_height > 0 ? layout.tile_height : image_height / grid.rows;
  if (layout.order == TileLayout::UNICODE && height > 0)
    grid.rows = image_height / height;  // A Unicode sheet is as long as its image.
  // This guard keeps getPixel below inside the image. The products are widened so that large
  // configured sizes cannot wrap.
  if (width < 1 || height < 1 || grid.columns < 1 || grid.rows < 1 ||
      (long long)grid.columns * width > image_width ||
      (long long)grid.rows * height > image_height) {
    log.writeLog(
        "Tileset::loadFromImage(): Error! The image '%s' (%d x %d pixels) cannot hold %d x %d "
        "tiles of %d x %d pixels.",
        name.c_str(), image_width, image_height, grid.columns, grid.rows, width, height);
    return -1;
  }

  std::vector<sf::Color> all;
  std::unordered_map<char32_t, int> map;
  // One tile buffer is reused for every tile, and toCoverage rewrites it in place.
  std::vector<sf::Color> tile((size_t)width * height);
  const int count = grid.columns * grid.rows;
  all.reserve(tile.size() * count);
  for (int k = 0; k < count; k++) {
    // With 16 columns, tile 17 starts one tile width from the left and one tile height down.
    const int left = (k % grid.columns) * width, top = (k / grid.columns) * height;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        tile[(size_t)y * width + x] = image.getPixel(left + x, top + y);
    toCoverage(tile);
    all.insert(all.end(), tile.begin(), tile.end());
    if (holdsCharacter(layout, k))
      map.emplace(codePointOf(layout, k), k);  // The first tile of a code point wins.
  }
  // The members change only here, after every tile has been cut.
  tile_width = width;
  tile_height = height;
  pixels.swap(all);
  tile_of.swap(map);
  log.writeLog(1, "Tileset::loadFromImage(): '%s': %d tiles of %d x %d pixels, %d characters.",
               name.c_str(), count, width, height, (int)tile_of.size());
  return 0;
}

int Tileset::getTileWidth() const { return tile_width; }
int Tileset::getTileHeight() const { return tile_height; }

int Tileset::getTileCount() const {
  const size_t size = (size_t)tile_width * tile_height;
  // Before any load the tile size is 0; returning 0 here avoids dividing by it.
  return size == 0 ? 0 : (int)(pixels.size() / size);
}

int Tileset::findTile(char32_t code_point) const {
  auto found = tile_of.find(code_point);
  return found == tile_of.end() ? -1 : found->second;
}

const sf::Color *Tileset::getTilePixels(int tile) const {
  if (tile < 0 || tile >= getTileCount())
    return nullptr;
  // Tiles are stored one after another, so tile k begins k * tile_width * tile_height colours in.
  return pixels.data() + (size_t)tile * tile_width * tile_height;
}

std::vector<char32_t> Tileset::getCodePoints() const {
  std::vector<char32_t> code_points;
  code_points.reserve(tile_of.size());
  for (const auto &entry : tile_of)
    code_points.push_back(entry.first);
  // The map's order is unspecified, so the result is sorted to make it increasing.
  std::sort(code_points.begin(), code_points.end());
  return code_points;
}

}  // namespace ov
