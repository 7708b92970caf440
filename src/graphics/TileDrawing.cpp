/*
 * Loads a tileset as the configuration describes and puts its tiles on an atlas texture, then
 * draws cells in one of two ways. In the first, appendCell adds triangles to a batch. In the
 * second, used when frames are retained, keep queues TileCells that the TileCanvas composes in
 * memory. pieceOf finds a cell's tile or renders the fallback font's glyph into the atlas the
 * first time it is needed; a code point whose fallback cannot be added is remembered in `failed`
 * and is not tried again. stampOf copies each piece once into a cell-sized stamp that queued cells
 * point at. The calls go in this order: load, then start with a window open, then each frame
 * beginFrame, keep or appendCell, abandonFrame when a cell cannot be kept, and present.
 */
#include "graphics/TileDrawing.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include "graphics/LineGlyphs.h"

namespace ov {

namespace {

// Takes `text` by value, so lowercasing it leaves the caller's string alone; `end` must already be
// lowercase. For example, "Tiles.PNG" becomes "tiles.png" and matches ".png".
bool endsWith(std::string text, const std::string &end) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return (char)std::tolower(c); });
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TileLayout layoutFromConfig(const Config &config) {
  TileLayout layout;
  const std::string order = config.getTileLayout();
  // Any other tile_layout value, empty or misspelt included, gives CP437.
  layout.order = order == "tcod"      ? TileLayout::TCOD
                 : order == "unicode" ? TileLayout::UNICODE
                                      : TileLayout::CP437;
  layout.tile_width = config.getTileWidth();
  layout.tile_height = config.getTileHeight();
  layout.first = (char32_t)config.getTileFirst();
  layout.columns = config.getTileColumns();
  return layout;
}

sf::FloatRect rectOf(const CellBox &box) {
  // CellBox holds edges and FloatRect holds a size, so the box {8, 16, 16, 32} becomes the rect
  // (8, 16, 8, 16).
  return sf::FloatRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

}  // namespace

bool TileDrawing::isTilesetFile(const std::string &name) {
  return endsWith(name, ".png") || endsWith(name, ".bmp");
}

int TileDrawing::load() {
  const Config &config = Config::getInstance();
  file = config.getFontFile();
  scale = config.getTileScale();
  // The name and scale are stored before the load, so they stay set even when it fails.
  if (tileset.loadFromFile(file, layoutFromConfig(config)) != 0) {
    LogManager::getInstance().writeLog(
        "DisplayManager::startUp(): Unable to load the tileset '%s'.", file.c_str());
    return -1;
  }
  return 0;
}

int TileDrawing::getCellWidth() const { return tileset.getTileWidth() * scale; }
int TileDrawing::getCellHeight() const { return tileset.getTileHeight() * scale; }

bool TileDrawing::start(const sf::Font *p_new_font, unsigned int new_glyph_size,
                        const FontCoverage *p_new_coverage, const CellFit &new_fit) {
  p_font = p_new_font;
  glyph_size = new_glyph_size;
  p_coverage = p_new_coverage;
  fit = new_fit;
  failed.clear();
  // Stamps copy pixels from the atlas image, which build() below makes again. The canvas reset
  // also forgets the picture whose cells point at them.
  stamps.clear();
  const Config &config = Config::getInstance();
  // Frames are kept only when both keys are on; each frame starts out kept while this holds.
  retained = config.getBatchDrawing() && config.getRetainedDrawing();
  keeping_frame = retained;
  canvas.reset(config.getWindowHorizontalChars(), config.getWindowVerticalChars(), getCellWidth(),
               getCellHeight());
  return atlas.build(tileset, scale);
}

const sf::Texture &TileDrawing::getTexture() const { return atlas.getTexture(); }

bool TileDrawing::draws(char32_t code) const {
  TileAtlas::Piece piece;
  // A code point that is not a line glyph is always drawn here, as a tile, a fallback or blank. A
  // line glyph is drawn here only when the atlas has a piece for it.
  return !isLineGlyph(code) || atlas.find(code, piece);
}

// The fallback font's glyph as the batch draws a cell's glyph, alone in a
// cell-sized picture: white, its coverage in the alpha.
bool TileDrawing::addFallback(char32_t code) {
  const unsigned width = (unsigned)getCellWidth(), height = (unsigned)getCellHeight();
  sf::RenderTexture target;
  if (!p_font || !target.create(width, height))
    return false;
  target.clear(sf::Color::Transparent);
  DrawBatch batch;
  batch.reset(p_font, glyph_size, true, p_coverage);
  batch.setCellFit(fit);
  const CellBox box{0, 0, (float)width, (float)height};
  batch.addGlyph(batch.glyphOrigin(code, box), code, sf::Color::White, box);
  batch.flush(target);
  target.display();
  sf::Image image = target.getTexture().copyToImage();
  // The batch's colour is thrown away and only the coverage kept, so a fallback stamp counts as
  // white and the foreground alone tints it.
  for (unsigned y = 0; y < height; y++)
    for (unsigned x = 0; x < width; x++)
      image.setPixel(x, y, sf::Color(255, 255, 255, image.getPixel(x, y).a));
  if (!atlas.addFallback(code, image))
    return false;
  LogManager::getInstance().writeLog(
      "DisplayManager::drawChar(): The tileset '%s' has no U+%04X: drawn from the fallback font "
      "'%s'.",
      file.c_str(), (unsigned)code, Config::getInstance().getFontFallback().c_str());
  return true;
}

// The piece that draws a code point, its fallback glyph added the first time;
// false (a blank piece) when there is none.
bool TileDrawing::pieceOf(char32_t code, TileAtlas::Piece &piece) {
  // Starts as a blank piece, so the caller gets a blank piece on every path that returns false.
  piece = TileAtlas::Piece{sf::IntRect(), true};
  if (atlas.find(code, piece))
    return true;
  // A successful addFallback puts the glyph in the atlas, so later calls hit the first find. The
  // log line is therefore written once for each code point.
  if (!failed.count(code) && addFallback(code) && atlas.find(code, piece))
    return true;
  failed.insert(code);
  return false;
}

void TileDrawing::appendCell(std::vector<sf::Vertex> &vertices, const CellBox &box,
                             const CellBox &glyph_box, char32_t code, sf::Color fg, sf::Color bg) {
  TileAtlas::Piece piece;
  // The result is not needed: a code point with no glyph arrives as the blank piece.
  pieceOf(code, piece);
  atlas.appendCell(vertices, rectOf(box), rectOf(glyph_box), piece, fg, bg);
}

// The piece at the cell's size, sampled as the window samples the texture
// nearest-neighbour: a tile's pixel x / scale, a fallback glyph's one for one.
const TileStamp *TileDrawing::stampOf(char32_t code, const TileAtlas::Piece &piece) {
  if (piece.blank)
    return nullptr;
  auto found = stamps.find(code);
  if (found != stamps.end())
    return &found->second;
  const int width = getCellWidth(), height = getCellHeight();
  const sf::Image &image = atlas.getImage();
  const sf::Uint8 *source = image.getPixelsPtr();
  const std::size_t image_width = image.getSize().x;
  // unordered_map elements keep their address when the map rehashes. The pointer returned
  // therefore stays valid until stamps.clear() in start().
  TileStamp &stamp = stamps[code];
  stamp.rgba.resize((std::size_t)width * (std::size_t)height * 4);
  std::uint8_t *out = stamp.rgba.data();
  for (int y = 0; y < height; y++) {
    // Nearest-neighbour sampling. For an 8-pixel tile at scale 2 the cell is 16 high, so y = 5
    // reads tile row 5 * 8 / 16 = 2. A fallback glyph's rect is the cell's size, so it maps one to
    // one.
    const std::size_t row = (std::size_t)(piece.rect.top + y * piece.rect.height / height);
    for (int x = 0; x < width; x++, out += 4) {
      const std::size_t column = (std::size_t)(piece.rect.left + x * piece.rect.width / width);
      std::memcpy(out, source + (row * image_width + column) * 4, 4);
    }
  }
  stamp.findSpans(width);
  return &stamp;
}

bool TileDrawing::isRetained() const { return retained; }
bool TileDrawing::isKeepingFrame() const { return keeping_frame; }

bool TileDrawing::keep(const CellBox &box, const CellBox &glyph_box, char32_t code, sf::Color fg,
                       sf::Color bg) {
  // A false return sends the cell down the batch path instead: that happens when frames are not
  // being kept, when the glyph box is shifted from the cell, or when the background is partly
  // transparent.
  if (!keeping_frame || !(box == glyph_box) || (bg.a != 0 && bg.a != 255))
    return false;
  const int cell = canvas.cellAt(box.left, box.top, box.right, box.bottom);
  // The box is not exactly one grid cell. It is dropped (true) only when it lies wholly outside,
  // for example when left = 800 on a grid 800 pixels wide; a box that is misaligned or only partly
  // inside returns false.
  if (cell < 0) {
    // Wholly outside the grid, nothing of it shows: kept out of the frame.
    return box.right <= 0 || box.bottom <= 0 || box.left >= (float)canvas.getWidth() ||
           box.top >= (float)canvas.getHeight();
  }
  TileAtlas::Piece piece;
  pieceOf(code, piece);
  // The stamp is null for a blank piece, so the canvas draws only the background.
  canvas.add(TileCell{cell, code, stampOf(code, piece), fg, bg});
  return true;
}

void TileDrawing::abandonFrame(std::vector<sf::Vertex> &vertices) {
  // The kept cells are replayed in the order drawn as whole-cell boxes, so the batch layers them
  // the same way the canvas would.
  for (const TileCell &cell : canvas.getPending()) {
    const sf::IntRect r = canvas.cellRect(cell.cell);
    const CellBox box{(float)r.left, (float)r.top, (float)(r.left + r.width),
                      (float)(r.top + r.height)};
    appendCell(vertices, box, box, cell.code, cell.fg, cell.bg);
  }
  canvas.abandonFrame();
  // Later keep() calls refuse until beginFrame() turns keeping back on.
  keeping_frame = false;
}

int TileDrawing::present(sf::RenderWindow &window, sf::Color clear_color) {
  // A return of -1 leaves the frame kept, so the caller can still draw it another way.
  return canvas.present(window, clear_color);
}

void TileDrawing::beginFrame() { keeping_frame = retained; }
long TileDrawing::getComposedPixels() const { return canvas.getComposedPixels(); }

}  // namespace ov
