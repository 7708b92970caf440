/*
 * Converts between REXPaint pictures and sprites. Loading reads the file through readRexPaint,
 * which merges its layers, and copies the glyphs and colours cell by cell into a one-frame sprite.
 * Saving does the reverse with the sprite's first frame, building a RexImage for writeRexPaint. A
 * cell with no background leaves the frame's background empty on load. On save, a transparent
 * glyph or an empty background becomes the magenta transparent background.
 */
#include "resources/RexSprite.h"

#include <algorithm>
#include <cctype>
#include <new>

#include <orvane/core/LogManager.h>
#include <orvane/graphics/Frame.h>
#include <orvane/resources/RexPaint.h>
#include "resources/RexImage.h"

namespace ov {

bool isRexPaintFile(const std::string &file) {
  if (file.size() < 3)
    return false;
  // Compares the last three characters lowercased, so ".XP" and ".Xp" match too; a name shorter
  // than three characters is refused first, since substr would otherwise start before the string.
  std::string end = file.substr(file.size() - 3);
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return (char)std::tolower(c); });
  return end == ".xp";
}

Sprite *loadRexPaintSprite(const std::string &file) {
  RexImage image;
  // readRexPaint has already logged the file and the reason.
  if (readRexPaint(file, image) != 0)
    return nullptr;
  const size_t count = image.cells.size();
  std::u32string glyphs(count, U' ');
  CellColors foregrounds(count), backgrounds(count);
  for (size_t i = 0; i < count; i++) {
    const RexCell &cell = image.cells[i];
    // Code page 437's character 0 is REXPaint's empty cell: a blank here.
    glyphs[i] = cell.glyph == 0 ? U' ' : cell.glyph;
    foregrounds[i] = cell.foreground;
    // A cell that no layer coloured keeps an empty background entry, so the frame shows what lies
    // beneath it.
    if (cell.has_background)
      backgrounds[i] = cell.background;
  }
  Frame frame(image.width, image.height, glyphs);
  frame.setForegrounds(foregrounds);
  frame.setBackgrounds(backgrounds);  // Set even when all are empty: those cells show below.
  // The nothrow form yields null instead of throwing when memory runs out, which the check below
  // turns into a logged failure.
  Sprite *p_sprite = new (std::nothrow) Sprite(1);
  if (!p_sprite) {
    LogManager::getInstance().writeLog("loadRexPaintSprite(): Error! Unable to create Sprite.");
    return nullptr;
  }
  p_sprite->setWidth(image.width);
  p_sprite->setHeight(image.height);
  p_sprite->addFrame(frame);
  LogManager::getInstance().writeLog(5, "loadRexPaintSprite(): '%s': %d x %d cells.", file.c_str(),
                                     image.width, image.height);
  return p_sprite;
}

int saveRexPaint(std::string path, const Sprite &sprite) {
  LogManager &log = LogManager::getInstance();
  if (sprite.getFrameCount() < 1) {
    log.writeLog("saveRexPaint(): Error! Sprite '%s' has no frame to write to '%s'.",
                 sprite.getLabel().c_str(), path.c_str());
    return -1;
  }
  // Only frame 0 is written, because the file holds a single layer.
  const Frame frame = sprite.getFrame(0);
  const std::u32string cells = frame.getCells();
  const CellColors foregrounds = frame.getForegrounds(), backgrounds = frame.getBackgrounds();
  const char32_t transparency = sprite.getTransparency();
  RexImage image;
  image.width = frame.getWidth();
  image.height = frame.getHeight();
  image.cells.resize(cells.size());
  for (size_t i = 0; i < cells.size(); i++) {
    RexCell &cell = image.cells[i];
    // A transparency of 0 makes no glyph transparent; otherwise cells holding it become blanks
    // with no background, which the file marks as transparent.
    const bool transparent = transparency != 0 && cells[i] == transparency;
    cell.glyph = transparent ? U' ' : cells[i];
    // A cell without its own foreground takes the sprite's colour; the size check covers colour
    // lists shorter than the cells.
    cell.foreground = i < foregrounds.size() && foregrounds[i] ? *foregrounds[i] : sprite.getRgb();
    cell.has_background = !transparent && i < backgrounds.size() && backgrounds[i];
    cell.background = cell.has_background ? *backgrounds[i] : REX_TRANSPARENT;
  }
  // writeRexPaint checks the size against the cell count and logs its own faults.
  return writeRexPaint(path, image);
}

}  // namespace ov
