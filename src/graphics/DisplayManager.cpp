#include <orvane/graphics/DisplayManager.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <new>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/utf8.h>
#include <orvane/graphics/utility.h>
#include "graphics/CellCanvas.h"
#include "graphics/DrawBatch.h"
#include "graphics/FontCoverage.h"
#include "graphics/LineGlyphs.h"
#include "graphics/ScreenshotWriter.h"
#include "graphics/TileDrawing.h"
#include "graphics/font_path.h"
#include "graphics/frame_stats_title.h"
#include "graphics/x11.h"

namespace ov {

namespace {

// The first pixel of cell i, of cells size pixels wide: round(i * size), with
// size = pixels / cells, worked out in double so that whole cells land on
// the very pixel the rule gives.
double cellEdge(double i, int pixels, int cells) {
  return std::floor(i * (double)pixels / (double)cells + 0.5);
}

}  // namespace

DisplayManager::DisplayManager()
    : p_window(nullptr),
      window_horizontal_pixels(0),
      window_vertical_pixels(0),
      window_horizontal_chars(0),
      window_vertical_chars(0),
      p_rectangle(nullptr),
      background_color(sf::Color::Black),
      p_text(nullptr),
      glyph_size(0),
      shake_duration(0),
      shake_x_severity(0),
      shake_y_severity(0),
      shake_x(0),
      shake_y(0),
      full_screen(false),
      batch_drawing(true),
      retained_drawing(false),
      retained_fractional(false),
      skip_shown_frames(true),
      canvas_frame(false),
      frame_clear_color(sf::Color::Black),
      show_frame_stats(false),
      frame_work_time(0),
      frame_draw_calls(0),
      frame_vertices(0),
      view_corner(0, 0),
      object_count(0),
      key_repeat(true) {
  setType("DisplayManager");
}

DisplayManager::~DisplayManager() { releaseAll(); }

DisplayManager &DisplayManager::getInstance() {
  static DisplayManager display_manager;
  return display_manager;
}

bool DisplayManager::isHeadless() const { return Config::getInstance().getHeadless(); }

// Writes the usual complaint when the manager is not running.
bool DisplayManager::notStarted() const {
  if (isStarted())
    return false;
  LogManager::getInstance().writeLog("%s not started!", getType().c_str());
  return true;
}

int DisplayManager::startUp() {
  LogManager &log = LogManager::getInstance();
  if (isStarted()) {
    log.writeLog("DisplayManager::startUp(): Already started.");
    return 0;
  }
  Config &config = Config::getInstance();
  window_horizontal_pixels = config.getWindowHorizontalPixels();
  window_vertical_pixels = config.getWindowVerticalPixels();
  window_horizontal_chars = config.getWindowHorizontalChars();
  window_vertical_chars = config.getWindowVerticalChars();

  if (isHeadless()) {
    log.writeLog(1, "DisplayManager::startUp(): not doing graphics since in headless mode.");
    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
  }

  releaseAll();  // What an earlier, failed start-up left open.
  if (TileDrawing::isTilesetFile(config.getFontFile()) && useTileset() != 0)
    return -1;
  if (openWindow() != 0)
    return -1;
  if (!font.loadFromFile(findFontFile(textFontFile()))) {
    log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.",
                 textFontFile().c_str());
    return -1;
  }
  log.writeLog("DisplayManager::startUp(): Font from '%s'.", findFontFile(textFontFile()).c_str());
  if (createTextAndRectangle() != 0)
    return -1;
  if (p_tiles) {
    if (!p_tiles->start(&font, glyph_size, p_coverage.get(), p_batch->getCellFit()))
      return -1;
    p_batch->setTexture(&p_tiles->getTexture());
  }

  int background = config.getWindowBackgroundRgb();  // 0xRRGGBB, a name's too.
  setBackgroundColor(Rgb{(unsigned char)(background >> 16), (unsigned char)(background >> 8),
                         (unsigned char)background});
  frame_clear_color = background_color;
  Manager::startUp();
  log.writeLog(5, "DisplayManager::startUp(): successfully started.");
  return 0;
}

// A tileset decides the cells' size: tile x tile_scale pixels, and the window is
// the cells times that, whatever pixel sizes the configuration gives.
int DisplayManager::useTileset() {
  p_tiles.reset(new (std::nothrow) TileDrawing);
  if (!p_tiles || p_tiles->load() != 0) {
    p_tiles.reset();
    return -1;
  }
  const int width = window_horizontal_chars * p_tiles->getCellWidth();
  const int height = window_vertical_chars * p_tiles->getCellHeight();
  if (width != window_horizontal_pixels || height != window_vertical_pixels)
    LogManager::getInstance().writeLog(
        "DisplayManager::startUp(): The tileset '%s' makes a cell %d x %d pixels: the window is "
        "%d x %d pixels, not the %d x %d configured.",
        Config::getInstance().getFontFile().c_str(), p_tiles->getCellWidth(),
        p_tiles->getCellHeight(), width, height, window_horizontal_pixels, window_vertical_pixels);
  window_horizontal_pixels = width;
  window_vertical_pixels = height;
  return 0;
}

// The TrueType font the text is drawn with: with a tileset, the fallback font
// that draws what the tileset lacks.
std::string DisplayManager::textFontFile() const {
  const Config &config = Config::getInstance();
  return p_tiles ? config.getFontFallback() : config.getFontFile();
}

int DisplayManager::openWindow() {
  LogManager &log = LogManager::getInstance();

  // An unset DISPLAY and one that no X server answers are refused here,
  // where start-up can still fail cleanly.
  const char *display = std::getenv("DISPLAY");
  if (!display || !*display) {
    log.writeLog(
        "DisplayManager::startUp(): Error! No display to open a window on (DISPLAY is not set).");
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    return -1;
  }
  x11::Connection connection(display);  // Held until the window is open.
  if (!connection.isOpen()) {
    log.writeLog("DisplayManager::startUp(): Error! Cannot open display '%s'.", display);
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    return -1;
  }
  // A size of 0 or less would reach the window library as a huge unsigned size.
  if (window_horizontal_pixels <= 0 || window_vertical_pixels <= 0 ||
      window_horizontal_chars <= 0 || window_vertical_chars <= 0) {
    log.writeLog("DisplayManager::startUp(): Error! Window of %dx%d pixels and %dx%d characters.",
                 window_horizontal_pixels, window_vertical_pixels, window_horizontal_chars,
                 window_vertical_chars);
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    return -1;
  }

  sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
  log.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
               (int)desktop.width, (int)desktop.height);
  fitDesktop((int)desktop.width, (int)desktop.height);

  full_screen = false;
  if (createWindow(false, desktop) != 0) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    return -1;
  }
  return 0;
}

// Shrinks the window to the desktop, both sides by the same factor so that
// cells keep their shape. A window that fits is left as configured.
void DisplayManager::fitDesktop(int desktop_width, int desktop_height) {
  if (desktop_width <= 0 || desktop_height <= 0)
    return;
  if (window_horizontal_pixels <= desktop_width && window_vertical_pixels <= desktop_height)
    return;
  double scale = std::fmin((double)desktop_width / window_horizontal_pixels,
                           (double)desktop_height / window_vertical_pixels);
  int width = (int)std::fmax(1, std::floor(window_horizontal_pixels * scale));
  int height = (int)std::fmax(1, std::floor(window_vertical_pixels * scale));
  LogManager::getInstance().writeLog(
      "DisplayManager::startUp(): Window of %dx%d pixels does not fit the desktop of %dx%d; "
      "scaled down to %dx%d pixels, cells kept in proportion.",
      window_horizontal_pixels, window_vertical_pixels, desktop_width, desktop_height, width,
      height);
  window_horizontal_pixels = width;
  window_vertical_pixels = height;
}

// Opens the window, or opens it again in the other mode: the configured size,
// centred on the desktop, or the whole desktop. Everything set on the old
// window is set on the new one.
int DisplayManager::createWindow(bool want_full_screen, const sf::VideoMode &desktop) {
  Config &config = Config::getInstance();
  sf::VideoMode mode = want_full_screen ? desktop
                                        : sf::VideoMode((unsigned int)window_horizontal_pixels,
                                                        (unsigned int)window_vertical_pixels, 32);
  sf::Uint32 style =
      want_full_screen ? (sf::Uint32)sf::Style::Fullscreen : (sf::Uint32)config.getWindowStyle();
  if (p_window && p_canvas)
    p_canvas->release(*p_window);  // Made in the window's context, which goes now.
  // UTF-8, as every text the engine shows.
  std::u32string title_codes = utf8ToCodePoints(config.getWindowTitle());
  sf::String title(std::basic_string<sf::Uint32>(title_codes.begin(), title_codes.end()));
  if (p_window)
    p_window->create(mode, title, style, sf::ContextSettings());
  else
    p_window = new (std::nothrow) sf::RenderWindow(mode, title, style, sf::ContextSettings());
  if (!p_window || !p_window->isOpen()) {
    delete p_window;
    p_window = nullptr;
    return -1;
  }
  if (!want_full_screen)
    p_window->setPosition(sf::Vector2i(((int)desktop.width - window_horizontal_pixels) / 2,
                                       ((int)desktop.height - window_vertical_pixels) / 2));
  p_window->setMouseCursorVisible(config.getShowMouse());
  p_window->setVerticalSyncEnabled(true);
  // The input manager turned key repeat off on the window it started with.
  if (!key_repeat)
    p_window->setKeyRepeatEnabled(false);
  full_screen = want_full_screen;
  resetCanvas();
  sf::Vector2u size = p_window->getSize();
  letterbox((int)size.x, (int)size.y);
  return 0;
}

int DisplayManager::toggleFullScreen() {
  if (notStarted() || !getWindow())
    return -1;
  bool want_full_screen = !full_screen;
  if (createWindow(want_full_screen, sf::VideoMode::getDesktopMode()) != 0) {
    LogManager::getInstance().writeLog(
        "DisplayManager::toggleFullScreen(): Error! Unable to open the window again.");
    return -1;
  }
  LogManager::getInstance().writeLog(1, "DisplayManager::toggleFullScreen(): %s.",
                                     want_full_screen ? "Full screen" : "Window");
  return 0;
}

bool DisplayManager::isFullScreen() const { return full_screen; }

void DisplayManager::letterbox(int width, int height) {
  if (!p_window || width <= 0 || height <= 0 || window_horizontal_pixels <= 0 ||
      window_vertical_pixels <= 0)
    return;
  // The view keeps the grid's own pixel coordinates; the viewport says where
  // in the window they land.
  float grid_width = (float)window_horizontal_pixels;
  float grid_height = (float)window_vertical_pixels;
  float scale = std::fmin((float)width / grid_width, (float)height / grid_height);
  float shown_width = grid_width * scale / (float)width;
  float shown_height = grid_height * scale / (float)height;
  float left = (1 - shown_width) / 2, top = (1 - shown_height) / 2;
  if (p_tiles && scale >= 1) {
    // A tileset keeps a whole number of window pixels to a grid pixel where the
    // window allows, on whole pixels: every tile pixel stays a square block.
    scale = std::floor(scale);
    shown_width = grid_width * scale / (float)width;
    shown_height = grid_height * scale / (float)height;
    left = std::floor((width - grid_width * scale) / 2) / (float)width;
    top = std::floor((height - grid_height * scale) / 2) / (float)height;
  }
  sf::View view(sf::FloatRect(0, 0, grid_width, grid_height));
  view.setViewport(sf::FloatRect(left, top, shown_width, shown_height));
  p_window->setView(view);
  LogManager::getInstance().writeLog(
      5, "DisplayManager::letterbox(): Window of %dx%d pixels shows the grid at %.0fx%.0f.", width,
      height, grid_width * scale, grid_height * scale);
}

int DisplayManager::saveScreenshot(std::string filename) {
  if (notStarted())
    return -1;
  sf::RenderWindow *p_shown = getEventWindow();  // Leaves the frame being made alone.
  if (!p_shown)
    return -1;
  if (filename.empty())
    filename = ScreenshotWriter::getInstance().nextName();
  // Read from the X server, not from the drawing buffer: between two frames
  // that buffer is already cleared for the next one, and what the user sees
  // is what the window shows. Read, made and written on a thread of its own.
  sf::Vector2u size = p_shown->getSize();
  return ScreenshotWriter::getInstance().save((unsigned long)p_shown->getSystemHandle(), size.x,
                                              size.y, filename);
}

int DisplayManager::createTextAndRectangle() {
  LogManager &log = LogManager::getInstance();
  delete p_rectangle;
  p_rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
  if (!p_rectangle) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate rectangle.");
    return -1;
  }
  delete p_text;
  p_text = new (std::nothrow) sf::Text;
  if (!p_text) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate text.");
    return -1;
  }
  p_text->setFont(font);
  p_text->setStyle(sf::Text::Bold);

  // Which code points the font lacks, and its ascent and descent: read from the same file.
  p_coverage.reset(new (std::nothrow) FontCoverage);
  if (p_coverage && !p_coverage->open(findFontFile(textFontFile())))
    log.writeLog(
        "DisplayManager::startUp(): Warning! Cannot read the character map of '%s'; "
        "glyphs missing from the font go unreported.",
        textFontFile().c_str());
  CellFit fit = fitGlyphs();
  column_edges.clear();
  for (int i = 0; i <= window_horizontal_chars; i++)
    column_edges.push_back((float)cellEdge(i, window_horizontal_pixels, window_horizontal_chars));
  row_edges.clear();
  for (int j = 0; j <= window_vertical_chars; j++)
    row_edges.push_back((float)cellEdge(j, window_vertical_pixels, window_vertical_chars));
  p_text->setCharacterSize(glyph_size);

  // The batch draws the text's glyphs, from the font just loaded.
  p_batch.reset(new (std::nothrow) DrawBatch);
  if (!p_batch) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate drawing batch.");
    return -1;
  }
  p_batch->reset(&font, p_text->getCharacterSize(), true, p_coverage.get());
  p_batch->setCellFit(fit);
  batch_drawing = Config::getInstance().getBatchDrawing();
  // The canvas composes font glyphs only: tiles have a canvas of their own (TileDrawing).
  retained_drawing = batch_drawing && Config::getInstance().getRetainedDrawing() && !p_tiles;
  retained_fractional = Config::getInstance().getRetainedFractional();
  p_batch->setShapesAsPolygons(retained_drawing);
  p_canvas.reset();
  if (retained_drawing) {
    p_canvas.reset(new (std::nothrow) CellCanvas);
    if (!p_canvas) {
      log.writeLog("DisplayManager::startUp(): Unable to allocate the cell canvas.");
      return -1;
    }
  }
  resetCanvas();
  show_frame_stats = Config::getInstance().getShowFrameStats();
  return 0;
}

namespace {

// The font's ascent and descent at a size; guessed from the line spacing
// when the font's own metrics cannot be read.
void verticalMetrics(const sf::Font &font, const FontCoverage *p_coverage, unsigned int size,
                     int &ascent, int &descent) {
  if (p_coverage && p_coverage->verticalMetrics(size, ascent, descent))
    return;
  float spacing = font.getLineSpacing(size);
  ascent = (int)std::ceil(spacing * 0.8f);
  descent = (int)std::ceil(spacing) - ascent;
}

// The widest of a few wide characters, by advance (a monospaced font's one
// advance, and about the widest of a proportional font) and by bitmap (which
// the emboldening of a bold glyph makes wider than its advance).
float widestGlyph(const sf::Font &font, unsigned int size) {
  float widest = 0;
  for (char32_t code : {U'0', U'M', U'W', U'@'}) {
    const sf::Glyph &glyph = font.getGlyph(code, size, true);
    widest = std::fmax(widest, std::fmax(glyph.advance, (float)glyph.textureRect.width));
  }
  return widest;
}

}  // namespace

// The glyph size: font_scale times the cell's smaller side, truncated, as it
// always was, but never more than the largest size whose widest glyphs (by
// advance and by bitmap) fit the narrowest cell and whose ascent and descent
// (and line spacing) fit the lowest one. How glyphs sit in their cells at that size.
CellFit DisplayManager::fitGlyphs() {
  float cw = charWidth(), ch = charHeight();
  float cell = cw < ch ? cw : ch;
  float wanted = cell * Config::getInstance().getFontScale();
  // The narrowest and lowest cells: 12.8-pixel cells come 12 and 13 wide.
  float narrowest = std::floor(cw), lowest = std::floor(ch);
  // A scale of 0 or less would ask for no glyph (or a huge one once unsigned),
  // and no font's line is lower than its size. Clamped before the
  // conversion, which is undefined for out-of-range values.
  if (!(wanted >= 1))
    wanted = 1;
  if (wanted > lowest)
    wanted = std::fmax(1, lowest);
  unsigned int size = (unsigned int)wanted;  // Truncated toward zero.
  int ascent = 0, descent = 0;
  for (;; size--) {
    verticalMetrics(font, p_coverage.get(), size, ascent, descent);
    float height = std::fmax((float)(ascent + descent), font.getLineSpacing(size));
    if (size <= 1 || (widestGlyph(font, size) <= narrowest && height <= lowest))
      break;
  }
  glyph_size = size;
  return CellFit{ascent, descent, lineThickness(cw, ch)};
}

// The canvas starts again from nothing: a new window, font or glyph size.
void DisplayManager::resetCanvas() {
  canvas_frame = p_canvas != nullptr;
  if (p_canvas && p_text)
    p_canvas->reset(&font, p_text->getCharacterSize(), p_coverage.get(), p_batch->getCellFit(),
                    window_horizontal_pixels, window_vertical_pixels);
}

void DisplayManager::releaseAll() {
  if (p_window && p_canvas)
    p_canvas->release(*p_window);
  p_canvas.reset();
  canvas_frame = false;
  if (p_window) {
    p_window->close();
    delete p_window;
    p_window = nullptr;
  }
  delete p_text;
  p_text = nullptr;
  delete p_rectangle;
  p_rectangle = nullptr;
  p_batch.reset();
  p_tiles.reset();
  p_coverage.reset();
}

void DisplayManager::shutDown() {
  releaseAll();
  Manager::shutDown();
  LogManager::getInstance().writeLog(1, "DisplayManager::shutDown(): successfully stopped.");
}

namespace {

// An opaque colour. sf::Color's constructors are out of line, in the SFML
// library: a cell's draw sets the components of a copy instead.
inline sf::Color opaque(sf::Uint8 r, sf::Uint8 g, sf::Uint8 b) {
  sf::Color c = sf::Color::Black;
  c.r = r;
  c.g = g;
  c.b = b;
  return c;
}

// The colour's components. colorToRGB leaves them as they are for CUSTOM and
// unknown colours: those draw white, as colorToSFML does.
sf::Color componentsOf(Color color) {
  unsigned char r = 255, g = 255, b = 255;
  colorToRGB(color, r, g, b);
  return opaque(r, g, b);
}

}  // namespace

int DisplayManager::drawChar(Vector world_pos, char ch, Color color) {
  if (isHeadless())
    return -1;
  sf::Color c = componentsOf(color);
  return drawChar(world_pos, ch, c.r, c.g, c.b);
}

int DisplayManager::drawChar(Vector world_pos, char32_t ch, Color color) {
  if (isHeadless())
    return -1;
  sf::Color c = componentsOf(color);
  return drawChar(world_pos, ch, c.r, c.g, c.b);
}

int DisplayManager::drawChar(Vector world_pos, int ch, Color color) {
  return ch < 0 ? drawChar(world_pos, (char)ch, color) : drawChar(world_pos, (char32_t)ch, color);
}

int DisplayManager::drawChar(Vector world_pos, int ch, unsigned char r, unsigned char g,
                             unsigned char b) {
  return ch < 0 ? drawChar(world_pos, (char)ch, r, g, b)
                : drawChar(world_pos, (char32_t)ch, r, g, b);
}

// Writes the usual complaint when not started; true when there is nothing to draw into.
bool DisplayManager::cannotDraw() const { return notStarted() || isHeadless() || !p_window; }

int DisplayManager::drawChar(Vector world_pos, char ch, unsigned char r, unsigned char g,
                             unsigned char b) {
  if (cannotDraw())
    return -1;
  return drawCell(world_pos, p_batch->codePointOf(ch), r, g, b);
}

int DisplayManager::drawChar(Vector world_pos, char32_t ch, unsigned char r, unsigned char g,
                             unsigned char b) {
  return drawChar(world_pos, ch, Rgb{r, g, b});
}

int DisplayManager::drawCell(Vector world_pos, char32_t code, unsigned char r, unsigned char g,
                             unsigned char b) {
  sf::Color background = p_rectangle->getFillColor();
  return drawCell(world_pos, code, opaque(r, g, b), &background);
}

int DisplayManager::drawCodePoint(Vector world_pos, char32_t ch, Rgb fg,
                                  const sf::Color *background) {
  if (cannotDraw())
    return -1;
  // Once per code point, not once per frame: the glyph table remembers.
  if (p_batch->firstTimeMissing(ch))
    LogManager::getInstance().writeLog(
        "DisplayManager::drawChar(): Warning! The font has no glyph for U+%04X; drawing its "
        "replacement glyph.",
        (unsigned int)ch);
  return drawCell(world_pos, ch, opaque(fg.r, fg.g, fg.b), background);
}

int DisplayManager::drawChar(Vector world_pos, char32_t ch, Rgb fg, Rgb bg) {
  sf::Color background(bg.r, bg.g, bg.b, 255);
  return drawCodePoint(world_pos, ch, fg, &background);
}

int DisplayManager::drawChar(Vector world_pos, char32_t ch, Rgb fg) {
  if (cannotDraw())
    return -1;
  sf::Color background = p_rectangle->getFillColor();
  return drawCodePoint(world_pos, ch, fg, &background);
}

int DisplayManager::drawChar(Vector world_pos, char ch, Rgb fg, Rgb bg) {
  if (cannotDraw())
    return -1;
  return drawChar(world_pos, p_batch->codePointOf(ch), fg, bg);
}

int DisplayManager::drawChar(Vector world_pos, char ch, Rgb fg) {
  if (cannotDraw())
    return -1;
  return drawChar(world_pos, p_batch->codePointOf(ch), fg);
}

int DisplayManager::drawChar(Vector world_pos, int ch, Rgb fg, Rgb bg) {
  return ch < 0 ? drawChar(world_pos, (char)ch, fg, bg) : drawChar(world_pos, (char32_t)ch, fg, bg);
}

int DisplayManager::drawChar(Vector world_pos, int ch, Rgb fg) {
  return ch < 0 ? drawChar(world_pos, (char)ch, fg) : drawChar(world_pos, (char32_t)ch, fg);
}

int DisplayManager::drawGlyph(Vector world_pos, char32_t ch, Rgb fg) {
  return drawCodePoint(world_pos, ch, fg, nullptr);
}

// The pixels of the view cell at view (in cells): cell (i, j) covers x from
// round(i * cw) to round((i + 1) * cw) - 1 and y likewise, so that cells tile
// the window with no gap and no overlap. A cell at a fraction of a cell is
// the whole cell's rectangle moved by that fraction.
CellBox DisplayManager::cellBox(Vector view) const {
  CellBox box{0, 0, 0, 0};
  if (window_horizontal_chars <= 0 || window_vertical_chars <= 0)
    return box;
  // Whole cells inside the window, most of what is drawn: from the tables.
  float fx = view.getX(), fy = view.getY();
  if (fx >= 0 && fy >= 0 && fx < (float)window_horizontal_chars &&
      fy < (float)window_vertical_chars &&
      column_edges.size() == (size_t)window_horizontal_chars + 1 &&
      row_edges.size() == (size_t)window_vertical_chars + 1) {
    size_t ci = (size_t)fx, cj = (size_t)fy;
    if ((float)ci == fx && (float)cj == fy)
      return CellBox{column_edges[ci], row_edges[cj], column_edges[ci + 1], row_edges[cj + 1]};
  }
  double x = fx, y = fy;
  double i = std::floor(x), j = std::floor(y);
  double dx = (x - i) * window_horizontal_pixels / window_horizontal_chars;
  double dy = (y - j) * window_vertical_pixels / window_vertical_chars;
  box.left = (float)(cellEdge(i, window_horizontal_pixels, window_horizontal_chars) + dx);
  box.right = (float)(cellEdge(i + 1, window_horizontal_pixels, window_horizontal_chars) + dx);
  box.top = (float)(cellEdge(j, window_vertical_pixels, window_vertical_chars) + dy);
  box.bottom = (float)(cellEdge(j + 1, window_vertical_pixels, window_vertical_chars) + dy);
  return box;
}

int DisplayManager::drawCell(Vector world_pos, char32_t code, sf::Color color,
                             const sf::Color *background) {
  CellDraw cell;
  cell.background = background ? *background : sf::Color::Transparent;
  const bool recalling = canvas_frame && !p_tiles;
  CellRecipe recipe;
  if (recalling) {
    recipe = CellRecipe{world_pos.getX(),
                        world_pos.getY(),
                        view_corner.getX(),
                        view_corner.getY(),
                        (float)shake_x,
                        (float)shake_y,
                        code,
                        color,
                        cell.background};
    if (p_canvas->addRecalled(recipe))
      return 0;
  }
  cell.box = cellBox(world_pos - view_corner);
  // The glyph shakes with its own cell, and stays inside it.
  float sx = (float)shake_x, sy = (float)shake_y;
  cell.glyph_box =
      CellBox{cell.box.left + sx, cell.box.top + sy, cell.box.right + sx, cell.box.bottom + sy};
  if (p_tiles && p_tiles->draws(code)) {
    if (p_tiles->keep(cell.box, cell.glyph_box, code, color, cell.background))
      return 0;
    drawFrameInWindow();
    tile_vertices.clear();
    p_tiles->appendCell(tile_vertices, cell.box, cell.glyph_box, code, color, cell.background);
    p_batch->addVertices(tile_vertices);
    if (!batch_drawing)
      p_batch->flush(*p_window);
    return 0;
  }
  if (p_tiles)
    drawFrameInWindow();  // The engine's lines: the tiles kept so far go first.
  cell.origin = p_batch->glyphOrigin(code, cell.glyph_box);
  cell.code = code;
  cell.color = color;
  if (canvas_frame) {
    if (recalling)
      p_canvas->add(cell, recipe);
    else
      p_canvas->add(cell);
    return 0;
  }
  if (batch_drawing) {
    p_batch->addCell(cell);
    return 0;
  }
  drawCellInWindow(cell);
  return 0;
}

// Cell by cell: a draw call for the background, one for the glyph or for the
// lines, each drawn as the batch draws it.
void DisplayManager::drawCellInWindow(const CellDraw &cell) {
  if (cell.background.a != 0) {
    sf::Color window_background = p_rectangle->getFillColor();
    p_rectangle->setPosition(cell.box.left, cell.box.top);
    p_rectangle->setSize(
        sf::Vector2f(cell.box.right - cell.box.left, cell.box.bottom - cell.box.top));
    p_rectangle->setFillColor(cell.background);
    p_window->draw(*p_rectangle);
    p_rectangle->setFillColor(window_background);
    p_batch->countDraw(p_rectangle->getPointCount() + 2);  // A fan: centre, corners, first again.
  }
  if (isLineGlyph(cell.code))
    p_batch->addLines(cell.glyph_box, cell.code, cell.color);
  else
    p_batch->addGlyph(cell.origin, cell.code, cell.color, cell.glyph_box);
  p_batch->flush(*p_window);
}

int DisplayManager::drawShape(const sf::Shape &shape) {
  if (!p_window)
    return -1;
  if (canvas_frame && p_canvas->addShape(shape, *p_window))
    return 0;
  // Before a complete start-up there is no font, hence no batch to join.
  drawFrameInWindow();
  if (batch_drawing && isStarted() && p_batch && p_batch->addShape(shape))
    return 0;
  flushBatch();
  p_window->draw(shape);
  if (p_batch)
    p_batch->countDraw(shape.getPointCount() < 3 ? 0 : shape.getPointCount() + 2);
  return 0;
}

int DisplayManager::drawPolygon(const sf::Vector2f *points, std::size_t count, sf::Color color) {
  if (!p_window)
    return -1;
  if (canvas_frame && p_canvas->addPolygon(points, count, color, *p_window))
    return 0;
  drawFrameInWindow();
  if (batch_drawing && isStarted() && p_batch) {
    p_batch->addPolygon(points, count, color);
    return 0;
  }
  flushBatch();
  std::vector<sf::Vertex> triangles;
  for (std::size_t i = 2; i < count; i++) {
    triangles.push_back(sf::Vertex(points[0], color));
    triangles.push_back(sf::Vertex(points[i - 1], color));
    triangles.push_back(sf::Vertex(points[i], color));
  }
  if (triangles.empty())
    return 0;
  p_window->draw(triangles.data(), triangles.size(), sf::Triangles);
  if (p_batch)
    p_batch->countDraw(triangles.size());
  return 0;
}

bool DisplayManager::composesShapes() const {
  return p_canvas && retained_drawing && batch_drawing && isStarted() && p_batch &&
         CellCanvas::getWays().compose_shapes;
}

namespace {

// Where a text of length cells starts so that the position is its left end, middle or right end.
Vector justifiedStart(Vector world_pos, int length, Justification justification) {
  Vector start = world_pos;
  if (justification == JUSTIFY_CENTER)
    start.setX(world_pos.getX() - (float)(length / 2));
  else if (justification == JUSTIFY_RIGHT)
    start.setX(world_pos.getX() - (float)length);
  return start;
}

}  // namespace

int DisplayManager::drawString(Vector world_pos, std::string text, Justification justification,
                               Color color) {
  if (notStarted())
    return -1;
  if (isHeadless())
    return -1;

  std::u32string cells = utf8ToCodePoints(text);
  int length = (int)cells.size();
  Vector start = justifiedStart(world_pos, length, justification);

  for (int i = 0; i < length; i++)
    drawChar(Vector(start.getX() + (float)i, start.getY()), cells[(size_t)i], color);
  return 0;
}

int DisplayManager::drawString(Vector world_pos, std::string text, Justification justification,
                               Rgb fg, Rgb bg) {
  sf::Color background(bg.r, bg.g, bg.b, 255);
  return drawCells(world_pos, text, justification, fg, &background);
}

int DisplayManager::drawString(Vector world_pos, std::string text, Justification justification,
                               Rgb fg) {
  if (cannotDraw())
    return -1;
  sf::Color background = p_rectangle->getFillColor();
  return drawCells(world_pos, text, justification, fg, &background);
}

int DisplayManager::drawCells(Vector world_pos, const std::string &text,
                              Justification justification, Rgb fg, const sf::Color *background) {
  if (cannotDraw())
    return -1;
  std::u32string cells = utf8ToCodePoints(text);
  int length = (int)cells.size();
  Vector start = justifiedStart(world_pos, length, justification);
  for (int i = 0; i < length; i++)
    drawCodePoint(Vector(start.getX() + (float)i, start.getY()), cells[(size_t)i], fg, background);
  return 0;
}

int DisplayManager::drawFrame(Vector world_pos, Frame frame, Color color, char32_t transparency) {
  return frame.draw(world_pos, color, transparency);
}

// One of the 2 * severity + 1 ... odd offsets from severity + 1 down, counted
// in 64 bits so that no severity overflows.
int DisplayManager::shakeOffset(int severity) const {
  long long range = (long long)severity + 1;
  return (int)(range - 2 * (std::rand() % range));
}

int DisplayManager::swapBuffers() {
  if (notStarted())
    return -1;
  if (isHeadless() || !p_window)
    return -1;

  if (canvas_frame && !p_canvas->fits(*p_window))
    drawFrameInWindow();  // Letterboxed or seen through a view of the window's own.
  if (canvas_frame && p_canvas->hasPendingShapes() && !p_canvas->isPendingComposable())
    drawFrameInWindow();  // Shapes among cells off whole pixels: as the batch draws them.
  // Cells off whole pixels, redrawn in the canvas's render texture, come out a
  // shade off the batch in a few edge pixels: by default such a frame goes to
  // the window as the batch draws it, so that every frame is the batch's.
  int shown_already = 0;  // Draw calls spent showing a frame the window has, or 0.
  bool drawn_again = true;
  if (canvas_frame && !retained_fractional && !p_canvas->isPendingComposable())
    drawn_again = drawFractionalFrame(&shown_already);
  bool stats_drawn = false;
  bool tiles_shown = false;
  if (p_tiles && p_tiles->isKeepingFrame()) {
    stats_drawn = show_frame_stats;
    if (show_frame_stats)
      drawFrameStats();  // In the title: nothing is drawn over the frame.
    const int calls = p_tiles->present(*p_window, frame_clear_color);
    tiles_shown = calls >= 0;
    if (tiles_shown) {
      frame_draw_calls = calls;
      frame_vertices = 0;  // A copy of the composed frame, or nothing at all.
    } else {
      drawFrameInWindow();  // The window does not show the grid at a whole scale.
    }
  }
  if (canvas_frame) {
    stats_drawn = show_frame_stats;
    if (show_frame_stats)
      drawFrameStats();  // On top of the frame.
    frame_draw_calls = p_canvas->present(*p_window, frame_clear_color);
    frame_vertices = 0;  // A copy of the canvas, or nothing at all.
    if (frame_draw_calls < 0)
      drawFrameInWindow();  // The canvas could not be made.
  }
  if (!drawn_again) {
    frame_draw_calls = shown_already;
    frame_vertices = 0;
    if (show_frame_stats)
      drawFrameStats();
  } else if (!canvas_frame && !tiles_shown) {
    flushBatch();
    frame_draw_calls = p_batch->takeDrawCalls();
    frame_vertices = p_batch->takeVertices();
    if (show_frame_stats && !stats_drawn) {
      // On top of the frame, and left out of its counts.
      drawFrameStats();
      flushBatch();
      p_batch->takeDrawCalls();
      p_batch->takeVertices();
    }
    if (p_canvas)
      p_canvas->copyWindowIfWanted(*p_window);
    p_window->display();
  }
  // A retained frame overwrites the whole window, and one drawn in the window
  // clears it first (drawFrameInWindow): only the other modes clear here.
  if (!p_canvas && !(p_tiles && p_tiles->isRetained()))
    p_window->clear(background_color);
  frame_clear_color = background_color;
  canvas_frame = p_canvas != nullptr;
  if (p_canvas)
    p_canvas->startRecalling();
  if (p_tiles)
    p_tiles->beginFrame();

  if (shake_duration > 0) {
    shake_x = shakeOffset(shake_x_severity);
    shake_y = shakeOffset(shake_y_severity);
    shake_duration--;
  } else {
    shake_x = 0;
    shake_y = 0;
  }
  return 0;
}

bool DisplayManager::setBackgroundColor(Color color) {
  if (isHeadless())
    return false;
  sf::Color named = colorToSFML(color);
  return setBackgroundColor(Rgb{named.r, named.g, named.b});
}

Rgb DisplayManager::getBackgroundColor() const {
  return Rgb{background_color.r, background_color.g, background_color.b};
}

bool DisplayManager::setBackgroundColor(Rgb color) {
  if (isHeadless())
    return false;
  background_color = sf::Color(color.r, color.g, color.b);
  // Before start-up there is no rectangle yet: start-up sets it from the colour.
  if (p_rectangle)
    p_rectangle->setFillColor(background_color);
  return true;
}

namespace {

// Shake values stay within 0 ... INT_MAX: a negative severity would make the
// offset divide by zero, and sums of large ones must not overflow.
int clampShake(long long value) {
  if (value < 0)
    return 0;
  return value > INT_MAX ? INT_MAX : (int)value;
}

}  // namespace

void DisplayManager::shake(int x_severity, int y_severity, int duration, bool add) {
  long long x = x_severity, y = y_severity, d = duration;
  if (add) {
    x += shake_x_severity;
    y += shake_y_severity;
    d += shake_duration;
  }
  shake_x_severity = clampShake(x);
  shake_y_severity = clampShake(y);
  shake_duration = clampShake(d);
}

int DisplayManager::getHorizontalChars() const { return window_horizontal_chars; }
int DisplayManager::getVerticalChars() const { return window_vertical_chars; }
int DisplayManager::getHorizontalPixels() const { return window_horizontal_pixels; }
int DisplayManager::getVerticalPixels() const { return window_vertical_pixels; }
unsigned int DisplayManager::getGlyphSize() const { return p_text ? glyph_size : 0; }

sf::RenderWindow *DisplayManager::getWindow() const {
  drawFrameInWindow();
  flushBatch();
  return p_window;
}

sf::RenderWindow *DisplayManager::getEventWindow() const { return p_window; }

// The frame so far goes into the window after all, as the batch draws it, and
// the rest of it follows there: something is drawn (or read) in the window
// directly, or the frame holds what the canvas cannot compose exactly.
void DisplayManager::drawFrameInWindow() const {
  if (p_tiles && p_tiles->isKeepingFrame()) {
    if (!p_window || !p_batch)
      return;
    p_window->clear(frame_clear_color);
    std::vector<sf::Vertex> vertices;
    p_tiles->abandonFrame(vertices);
    p_batch->addVertices(vertices);
  }
  if (!canvas_frame)
    return;
  canvas_frame = false;
  if (!p_window || !p_batch)
    return;
  p_window->clear(frame_clear_color);
  p_canvas->addPendingTo(*p_batch);
  p_canvas->abandonFrame();
}

// A frame of cells off whole pixels goes to the window as the batch draws it,
// unless the window shows that very frame already (kept by the canvas when it
// was drawn): then it is left out, or, once in a while, shown again from a
// copy of the window's pixels. False when not drawn, with the draw calls
// spent showing it in p_shown_calls.
bool DisplayManager::drawFractionalFrame(int *p_shown_calls) {
  if (skip_shown_frames && p_canvas->dropIfShownInWindow(frame_clear_color)) {
    canvas_frame = false;
    *p_shown_calls = 0;
    return false;
  }
  if (skip_shown_frames && p_canvas->showWindowCopy(*p_window, frame_clear_color)) {
    canvas_frame = false;
    *p_shown_calls = 1;
    return false;
  }
  drawFrameInWindow();
  p_canvas->keepAbandonedAsShown(frame_clear_color);
  return true;
}

void DisplayManager::setSkipShownFrames(bool new_skip_shown_frames) {
  skip_shown_frames = new_skip_shown_frames;
}

bool DisplayManager::getSkipShownFrames() const { return skip_shown_frames; }

long DisplayManager::getFrameComposedPixels() const {
  if (p_tiles)
    return p_tiles->getComposedPixels();
  return p_canvas ? p_canvas->getComposedPixels() : 0;
}

long DisplayManager::getFrameRedrawnPixels() const {
  return p_canvas ? p_canvas->getRedrawnPixels() : 0;
}

bool DisplayManager::hasWindow() const { return p_window != nullptr; }

// Const because what the frame will show does not change, only when it is drawn.
void DisplayManager::flushBatch() const {
  if (p_window && p_batch)
    p_batch->flush(*p_window);
}

int DisplayManager::getFrameDrawCalls() const { return frame_draw_calls; }
long DisplayManager::getFrameVertices() const { return frame_vertices; }
void DisplayManager::setFrameWorkTime(long long microseconds) { frame_work_time = microseconds; }
void DisplayManager::setViewCorner(Vector corner) { view_corner = corner; }
Vector DisplayManager::getViewCorner() const { return view_corner; }
void DisplayManager::setObjectCount(int count) { object_count = count; }
void DisplayManager::setKeyRepeat(bool new_key_repeat) { key_repeat = new_key_repeat; }

// The frame's work time, draw calls and the objects in the world, in the
// window's title.
void DisplayManager::drawFrameStats() {
  if (p_window)  // In the title: nothing drawn, so the frame measured is the game's alone.
    showFrameStatsInTitle(*p_window, Config::getInstance().getWindowTitle(), frame_work_time,
                          frame_draw_calls, object_count);
}

}  // namespace ov
