#include <orvane/graphics/Frame.h>

#include <orvane/core/utf8.h>
#include <orvane/graphics/DisplayManager.h>

namespace ov {

Frame::Frame() : width(0), height(0) {}

Frame::Frame(int new_width, int new_height, std::string new_frame_str)
    : width(new_width), height(new_height), cells(utf8ToCodePoints(new_frame_str)) {}

Frame::Frame(int new_width, int new_height, std::u32string new_cells)
    : width(new_width), height(new_height), cells(new_cells) {}

int Frame::getWidth() const { return width; }
void Frame::setWidth(int new_width) { width = new_width; }
int Frame::getHeight() const { return height; }
void Frame::setHeight(int new_height) { height = new_height; }
std::string Frame::getString() const { return codePointsToUtf8(cells); }
void Frame::setString(std::string new_frame_str) { cells = utf8ToCodePoints(new_frame_str); }
std::u32string Frame::getCells() const { return cells; }
void Frame::setCells(std::u32string new_cells) { cells = new_cells; }

char32_t Frame::getCell(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return 0;
  size_t index = (size_t)y * (size_t)width + (size_t)x;
  return index < cells.size() ? cells[index] : 0;
}

CellColors Frame::getForegrounds() const { return foregrounds; }
void Frame::setForegrounds(CellColors colors) { foregrounds = colors; }
CellColors Frame::getBackgrounds() const { return backgrounds; }
void Frame::setBackgrounds(CellColors colors) { backgrounds = colors; }
bool Frame::hasCellColors() const { return !foregrounds.empty() || !backgrounds.empty(); }

namespace {

// The cell's own colour, if the list gives it one.
const std::optional<Rgb> &colorAt(const CellColors &colors, size_t index) {
  static const std::optional<Rgb> NONE;
  return index < colors.size() ? colors[index] : NONE;
}

// Calls draw_cell for every cell but the transparent ones, the frame centred
// on the position; -1 at the first cell it fails on.
template <typename DrawCell>
int drawCells(const std::u32string &cells, int width, int height, Vector position,
              char32_t transparency, DrawCell draw_cell) {
  if (cells.empty())
    return 0;
  // Centre on the position: a width of 4 puts it between the middle cells.
  float x_offset = (float)(width - 1) / 2;
  float y_offset = (float)(height - 1) / 2;
  for (int i = 0; i < height; i++) {
    for (int j = 0; j < width; j++) {
      // The setters let size and cells disagree; cells past the end have
      // nothing to draw.
      size_t index = (size_t)i * (size_t)width + (size_t)j;
      if (index >= cells.size())
        return 0;
      char32_t c = cells[index];
      if (transparency != 0 && c == transparency)
        continue;
      Vector cell(position.getX() + (float)j - x_offset, position.getY() + (float)i - y_offset);
      if (draw_cell(cell, c, index) != 0)
        return -1;
    }
  }
  return 0;
}

}  // namespace

// A frame without cell colours goes through the calls it always went
// through, so that its pixels stay what they were.
int Frame::draw(Vector position, Color color, char32_t transparency) const {
  if (hasCellColors())
    return draw(position, toRgb(color), transparency);
  DisplayManager &display = DisplayManager::getInstance();
  return drawCells(
      cells, width, height, position, transparency,
      [&](Vector cell, char32_t c, size_t) { return display.drawChar(cell, c, color); });
}

int Frame::draw(Vector position, unsigned char r, unsigned char g, unsigned char b,
                char32_t transparency) const {
  if (hasCellColors())
    return draw(position, Rgb{r, g, b}, transparency);
  DisplayManager &display = DisplayManager::getInstance();
  return drawCells(
      cells, width, height, position, transparency,
      [&](Vector cell, char32_t c, size_t) { return display.drawChar(cell, c, r, g, b); });
}

int Frame::draw(Vector position, Rgb color, char32_t transparency) const {
  DisplayManager &display = DisplayManager::getInstance();
  bool own_backgrounds = !backgrounds.empty();
  return drawCells(
      cells, width, height, position, transparency, [&](Vector cell, char32_t c, size_t index) {
        Rgb fg = colorAt(foregrounds, index).value_or(color);
        if (!own_backgrounds)
          return display.drawChar(cell, c, fg);
        const std::optional<Rgb> &bg = colorAt(backgrounds, index);
        return bg ? display.drawChar(cell, c, fg, *bg) : display.drawGlyph(cell, c, fg);
      });
}

}  // namespace ov
