#include <orvane/resources/ResourceManager.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <vector>

#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/core/utf8.h>
#include <orvane/graphics/Animation.h>
#include <orvane/graphics/Rgb.h>
#include "resources/RexSprite.h"

namespace ov {

namespace {

typedef std::vector<std::string> Lines;

// The sprite file's line being read, kept only for messages. See loadSprite
// for how each step moves it.
int line_number = 0;
// Lines read from the file so far, and whether one of them was not UTF-8:
// that line's number is the one to give, whatever line_number says.
int lines_read = 0;
bool bad_utf8 = false;

LogManager &logger() { return LogManager::getInstance(); }

// One line without its line break (and the carriage return of a CR-LF file).
// A line that does not end in a line break reads as empty, like the end of
// the file, which ends any section as an error.
// A line that is not UTF-8 is reported with its number and read as empty,
// which fails the load like any broken section.
std::string getLine(std::ifstream &file) {
  std::string line;
  std::getline(file, line);
  if (!file.good()) {
    logger().writeLog("getLine(): Error! Unexpected end of file.");
    return "";
  }
  lines_read++;
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  char32_t code;
  for (size_t pos = 0; pos < line.size();) {
    size_t start = pos;
    Utf8Error error = decodeUtf8(line, pos, code);
    if (error != UTF8_OK) {
      logger().writeLog("getLine(): Error! Line %d: not UTF-8 (%s at byte %d).", lines_read,
                        utf8ErrorText(error), (int)start + 1);
      bad_utf8 = true;
      return "";
    }
  }
  return line;
}

// The lines between "<tag>" and "</tag>"; empty when the section is broken.
Lines readData(std::ifstream &file, std::string tag) {
  std::string opening = "<" + tag + ">";
  std::string closing = "</" + tag + ">";
  Lines lines;

  std::string line = getLine(file);
  line_number++;
  if (bad_utf8)
    return Lines();  // Reported by getLine.
  if (line != opening) {
    logger().writeLog("readData(): Error line %d! Expected '%s', have '%s'.", line_number,
                      opening.c_str(), line.c_str());
    return Lines();
  }
  line = getLine(file);
  while (line != closing && !line.empty()) {
    lines.push_back(line);
    line = getLine(file);
  }
  if (line.empty()) {
    if (!bad_utf8)
      logger().writeLog("readData(): Error! Never encountered '%s'.", closing.c_str());
    return Lines();
  }
  line_number++;
  return lines;
}

bool startsWith(const std::string &line, const char *key) {
  return line.compare(0, std::string(key).size(), key) == 0;
}

// The value of a "key value" line: what follows the key and one separator. A
// line holding the key alone has an empty value.
std::string valueOf(const std::string &line, const char *key) {
  size_t start = std::string(key).size() + 1;
  return start < line.size() ? line.substr(start) : "";
}

// Takes every line that starts with the key out of the list, handing each to
// use() in order.
template <typename Use>
void takeLines(Lines &lines, const char *key, Use use) {
  for (size_t i = 0; i < lines.size();) {
    if (!startsWith(lines[i], key)) {
      i++;
      continue;
    }
    use(lines[i]);
    lines.erase(lines.begin() + (long)i);
    line_number++;
  }
}

// The last matching line's value; -1 when no line holds the key.
int matchLineInt(Lines &lines, const char *key) {
  int result = -1;
  takeLines(lines, key, [&](const std::string &line) {
    if (result != -1)
      logger().writeLog(1, "matchLineInt(): Warning! '%s' matches multiple lines.", line.c_str());
    result = toInt(valueOf(line, key));
  });
  return result;
}

// The last matching line's value; empty when no line holds the key.
std::string matchLineStr(Lines &lines, const char *key) {
  std::string result;
  takeLines(lines, key, [&](const std::string &line) {
    if (!result.empty())
      logger().writeLog(1, "matchLineStr(): Warning! '%s' matches multiple lines.", line.c_str());
    result = valueOf(line, key);
  });
  return result;
}

// Takes the next line of a frame off the list; false when the body ran out.
bool takeFrameLine(Lines &lines, std::string &line) {
  if (lines.empty()) {
    logger().writeLog("\tError! Line %d: No more frame data.", line_number + 1);
    return false;
  }
  line = lines.front();
  lines.erase(lines.begin());
  line_number++;
  return true;
}

// The letters of a sprite's palette and their colours. In a colour map '.'
// is a cell without a colour of its own.
typedef std::map<char32_t, Rgb> Palette;
const char32_t NO_COLOR = U'.';

// Takes one row of width code points off the list into row; false (with the
// message written) when the body ran out or the row has another length.
bool takeRow(Lines &lines, int width, std::string &line, std::u32string &row) {
  if (!takeFrameLine(lines, line))
    return false;
  row = utf8ToCodePoints(line);  // getLine let only UTF-8 through.
  if ((long long)row.size() != width) {
    logger().writeLog("\tError! Line %d: Line length is %d (frame width is %d).", line_number,
                      (int)row.size(), width);
    logger().writeLog("\tLine %d: '%s'", line_number, line.c_str());
    return false;
  }
  return true;
}

// Takes a colour map of height rows of palette letters off the list, one
// colour per cell; false (with the message written) on a bad row or letter.
bool readColorMap(Lines &lines, int width, int height, const Palette &palette, CellColors &colors) {
  std::string line;
  std::u32string row;
  for (int i = 0; i < height; i++) {
    if (!takeRow(lines, width, line, row))
      return false;
    for (size_t j = 0; j < row.size(); j++) {
      if (row[j] == NO_COLOR) {
        colors.push_back(std::nullopt);
        continue;
      }
      auto found = palette.find(row[j]);
      if (found == palette.end()) {
        logger().writeLog("\tError! Line %d: Unknown palette letter '%s' (column %d).", line_number,
                          codePointsToUtf8({row[j]}).c_str(), (int)j + 1);
        logger().writeLog("\tLine %d: '%s'", line_number, line.c_str());
        return false;
      }
      colors.push_back(found->second);
    }
  }
  return true;
}

// Reads the colour map the next line announces with the keyword, if it does;
// line then holds the line after the map. False (with the message written)
// when the map is broken.
bool readOptionalMap(Lines &lines, const char *keyword, int width, int height,
                     const Palette &palette, std::string &line, CellColors &colors) {
  if (line != keyword)
    return true;
  return readColorMap(lines, width, height, palette, colors) && takeFrameLine(lines, line);
}

// Takes one frame (height rows of width code points, then optionally an "fg"
// and a "bg" colour map, then "end") off the front of the list. An empty frame
// on error.
Frame readFrame(Lines &lines, int width, int height, const Palette &palette) {
  std::u32string cells, row;
  std::string line;
  for (int i = 0; i < height; i++) {
    if (!takeRow(lines, width, line, row))
      return Frame();
    cells += row;
  }
  CellColors foregrounds, backgrounds;
  if (!takeFrameLine(lines, line) ||
      !readOptionalMap(lines, "fg", width, height, palette, line, foregrounds) ||
      !readOptionalMap(lines, "bg", width, height, palette, line, backgrounds))
    return Frame();
  if (line != "end") {
    logger().writeLog("\tError! Line %d: Expected '%s'.", line_number, "end");
    logger().writeLog("\tLine %d: '%s'", line_number, line.c_str());
    return Frame();
  }
  Frame frame(width, height, cells);
  frame.setForegrounds(foregrounds);
  frame.setBackgrounds(backgrounds);
  return frame;
}

// What the header says about the sprite.
struct SpriteHeader {
  int frames;
  int width;
  int height;
  std::string color;
  char32_t transparency;
  int slowdown;
  Palette palette;
};

// Reads one "palette <letter> <colour>" line into the palette; false (with the
// message written, numbered file_line) when it is malformed.
bool readPaletteLine(const std::string &line, int file_line, Palette &palette) {
  std::u32string value = utf8ToCodePoints(valueOf(line, "palette"));
  char32_t letter = value.empty() ? 0 : value[0];
  std::string color_text = value.size() > 2 ? codePointsToUtf8(value.substr(2)) : "";
  if (line.compare(0, 8, "palette ") != 0 || value.size() < 3 || value[1] != U' ' ||
      letter == U' ') {
    logger().writeLog("\tError! Line %d: Expected 'palette <letter> <color>', have '%s'.",
                      file_line, line.c_str());
    return false;
  }
  std::string letter_text = codePointsToUtf8({letter});
  if (letter == NO_COLOR) {
    logger().writeLog(
        "\tError! Line %d: '.' is no palette letter (it marks a cell without a "
        "color).",
        file_line);
    return false;
  }
  if (palette.count(letter)) {
    logger().writeLog("\tError! Line %d: Palette letter '%s' is given twice.", file_line,
                      letter_text.c_str());
    return false;
  }
  Rgb color;
  if (!rgbFromText(color_text, color)) {
    logger().writeLog(
        "\tError! Line %d: Unrecognized color '%s' for palette letter '%s' (a "
        "color name or #rrggbb).",
        file_line, color_text.c_str(), letter_text.c_str());
    return false;
  }
  palette[letter] = color;
  return true;
}

// Takes the "palette" lines out of the header into the palette; false (with
// the messages written) at the first malformed one. Header line i is line
// i + 2 of the file, after "<HEADER>".
bool readPalette(Lines &header, Palette &palette) {
  int file_line = 2;
  for (size_t i = 0; i < header.size(); file_line++) {
    if (!startsWith(header[i], "palette")) {
      i++;
      continue;
    }
    if (!readPaletteLine(header[i], file_line, palette)) {
      logger().writeLog("ResourceManager::loadSprite(): Error! Bad palette in header.");
      return false;
    }
    header.erase(header.begin() + (long)i);
    line_number++;
  }
  return true;
}

// Fills the header from its lines; false (with the message written) when a
// required key is missing or a size cannot make a picture.
bool readHeader(Lines &header, SpriteHeader &h) {
  if (!readPalette(header, h.palette))
    return false;
  const char *const sizes[] = {"frames", "width", "height"};
  int *const values[] = {&h.frames, &h.width, &h.height};
  for (int i = 0; i < 3; i++) {
    *values[i] = matchLineInt(header, sizes[i]);
    if (*values[i] == -1) {
      logger().writeLog("ResourceManager::loadSprite(): Error! Missing '%s' in header.", sizes[i]);
      return false;
    }
  }
  // No picture has fewer than one frame, column or row.
  for (int i = 0; i < 3; i++) {
    if (*values[i] < 1) {
      logger().writeLog(
          "ResourceManager::loadSprite(): Error! '%s' is %d in header (must be 1 or more).",
          sizes[i], *values[i]);
      return false;
    }
  }

  h.color = matchLineStr(header, "color");
  if (h.color.empty()) {
    logger().writeLog(5, "ResourceManager::loadSprite(): Warning! No '%s' in header.", "color");
    h.color = "default";
  }
  std::string transparency = matchLineStr(header, "transparency");
  h.transparency = transparency.empty() ? 0 : utf8ToCodePoints(transparency)[0];
  if (transparency.empty())
    logger().writeLog(5, "ResourceManager::loadSprite(): Warning! No '%s' in header.",
                      "transparency");
  h.slowdown = matchLineInt(header, "slowdown");
  if (h.slowdown == -1) {
    logger().writeLog(5, "ResourceManager::loadSprite(): Warning! No '%s' in header.", "slowdown");
    h.slowdown = 0;
  }

  if (!header.empty()) {
    logger().writeLog(1, "ResourceManager::loadSprite(): Warning! Unused HEADER lines:");
    for (const std::string &line : header)
      logger().writeLog(1, "\t'%s'", line.c_str());
    line_number += (int)header.size();
  }

  logger().writeLog(5, "\t      Frames: %d", h.frames);
  logger().writeLog(5, "\t       Width: %d", h.width);
  logger().writeLog(5, "\t      Height: %d", h.height);
  logger().writeLog(5, "\t    Slowdown: %d", h.slowdown);
  if (h.transparency)
    logger().writeLog(5, "\tTransparency: %s", codePointsToUtf8({h.transparency}).c_str());
  else
    logger().writeLog(5, "\tTransparency: (none)");
  logger().writeLog(5, "\t       Color: %s", h.color.c_str());
  if (!h.palette.empty())
    logger().writeLog(5, "\t     Palette: %d colors", (int)h.palette.size());
  return true;
}

// Reads every frame of the body into the sprite; false (with the message
// written) on the first bad frame or on lines left over.
bool readFrames(Lines &body, Sprite *p_sprite, const SpriteHeader &h) {
  line_number--;
  for (int i = 0; i < h.frames; i++) {
    Frame frame = readFrame(body, h.width, h.height, h.palette);
    if (frame.getCells().empty()) {
      logger().writeLog("ResourceManager::loadSprite(): Error! No frame data to add.");
      return false;
    }
    if (p_sprite->addFrame(frame) != 0) {
      logger().writeLog("ResourceManager::loadSprite(): Error! Cannot add Frame.");
      logger().writeLog("\tFramecount is %d, max is %d", p_sprite->getFrameCount() + 1, h.frames);
      return false;
    }
  }
  line_number++;
  if (!body.empty()) {
    logger().writeLog(1, "ResourceManager::loadSprite(): Error! Extra BODY:");
    for (const std::string &line : body) {
      logger().writeLog(1, "\tline %d: %s", line_number, line.c_str());
      line_number++;
    }
    return false;
  }
  return true;
}

bool readFooter(std::ifstream &file) {
  Lines footer = readData(file, "FOOTER");
  if (footer.empty())
    return false;
  if (matchLineStr(footer, "version").empty()) {
    logger().writeLog("ResourceManager::loadSprite(): Error! Missing '%s' in FOOTER (line %d).",
                      "version", line_number);
    return false;
  }
  if (!footer.empty()) {
    logger().writeLog(1, "ResourceManager::loadSprite(): Warning! Unused FOOTER lines:");
    for (const std::string &line : footer)
      logger().writeLog(1, "\t'%s'", line.c_str());
  }
  return true;
}

void logFrames(const Sprite *p_sprite) {
  if (logger().getLogLevel() < 15)
    return;
  logger().writeLog(15, "Sprite '%s' frames:", p_sprite->getLabel().c_str());
  for (int i = 0; i < p_sprite->getFrameCount(); i++) {
    Frame frame = p_sprite->getFrame(i);
    logger().writeLog(15, "Frame %d:", i + 1);
    std::u32string picture = frame.getCells();
    for (int row = 0; row < frame.getHeight(); row++) {
      std::u32string cells =
          picture.substr((size_t)row * (size_t)frame.getWidth(), (size_t)frame.getWidth());
      logger().writeLog(15, "\t%s", codePointsToUtf8(cells).c_str());
    }
  }
}

// A colour name, or "#rrggbb" for any other colour; false (with the message
// written) for anything else.
bool setSpriteColor(Sprite *p_sprite, const std::string &text) {
  Color color = WHITE;
  unsigned char r, g, b;
  if (colorFromName(text, color)) {
    p_sprite->setColor(color);
    return true;
  }
  if (colorFromHex(text, r, g, b)) {
    p_sprite->setRGB(r, g, b);
    return true;
  }
  logger().writeLog("ResourceManager::loadSprite(): Error! Unrecognized color '%s'.", text.c_str());
  logger().writeLog("  Valid colors are: black, red, green, yellow,");
  logger().writeLog("                    blue, magenta, cyan and white.");
  logger().writeLog("  or any colour as #rrggbb (red, green, blue in hexadecimal).");
  return false;
}

// Reads the whole file into a new sprite; nullptr (with the messages written)
// when anything is wrong with it.
Sprite *readSprite(std::ifstream &file) {
  Lines header = readData(file, "HEADER");
  if (header.empty())
    return nullptr;
  SpriteHeader h;
  if (!readHeader(header, h))
    return nullptr;

  Lines body = readData(file, "BODY");
  if (body.empty())
    return nullptr;

  Sprite *p_sprite = new (std::nothrow) Sprite(h.frames);
  if (!p_sprite) {
    logger().writeLog("ResourceManager::loadSprite(): Error! Unable to create Sprite.");
    return nullptr;
  }
  p_sprite->setWidth(h.width);
  p_sprite->setHeight(h.height);
  p_sprite->setSlowdown(h.slowdown);
  p_sprite->setTransparency(h.transparency);

  bool ok = setSpriteColor(p_sprite, h.color);

  if (!ok || !readFrames(body, p_sprite, h) || !readFooter(file)) {
    delete p_sprite;
    return nullptr;
  }
  return p_sprite;
}

}  // namespace

ResourceManager::ResourceManager() : sprite_count(0), sound_count(0), music_count(0) {
  setType("ResourceManager");
  for (Sprite *&p : p_sprite)
    p = nullptr;
}

ResourceManager::~ResourceManager() { unloadAllSprites(); }

ResourceManager &ResourceManager::getInstance() {
  static ResourceManager resource_manager;
  return resource_manager;
}

int ResourceManager::startUp() {
  if (isStarted()) {
    logger().writeLog("ResourceManager::startUp(): Already started.");
    return 0;
  }
  // Sprites still held from an earlier run were freed by its shut-down;
  // sounds and music left in their entries are overwritten by later loads.
  sprite_count = 0;
  sound_count = 0;
  music_count = 0;
  Manager::startUp();
  // An animation read from text with no finder of its own looks here.
  Animation::setDefaultSpriteFinder(
      [](std::string label) { return ResourceManager::getInstance().getSprite(label); });
  logger().writeLog(5, "ResourceManager::startUp(): successfully started.");
  return 0;
}

bool ResourceManager::checkStarted() const {
  if (!isStarted())
    logger().writeLog("%s not started!", getType().c_str());
  return isStarted();
}

void ResourceManager::unloadAllSprites() {
  for (int i = 0; i < sprite_count; i++) {
    delete p_sprite[i];
    p_sprite[i] = nullptr;
  }
  sprite_count = 0;
}

void ResourceManager::shutDown() {
  unloadAllSprites();
  for (int i = 0; i < sound_count; i++)
    sound[i].stop();
  for (int i = 0; i < music_count; i++)
    music[i].stop();
  Animation::setDefaultSpriteFinder(nullptr);
  Manager::shutDown();
  logger().writeLog(5, "ResourceManager::shutDown(): successfully stopped.");
}

int ResourceManager::loadSprite(std::string filename, std::string label) {
  if (!checkStarted())
    return -1;
  Sprite *p_new = nullptr;
  if (sprite_count == MAX_SPRITES) {
    logger().writeLog("ResourceManager::loadSprite(): Error! Cannot add more Sprites (max is %d).",
                      MAX_SPRITES);
  } else if (isRexPaintFile(filename)) {
    // A REXPaint picture: one frame whose cells carry their own colours.
    logger().writeLog("ResourceManager::loadSprite(): Loading sprite '%s'.", filename.c_str());
    p_new = loadRexPaintSprite(filename);
  } else {
    logger().writeLog("ResourceManager::loadSprite(): Loading sprite '%s'.", filename.c_str());
    std::ifstream file(filename);
    if (!file.is_open()) {
      logger().writeLog("ResourceManager::loadSprite(): Error! Cannot open file '%s'.",
                        filename.c_str());
    } else {
      logger().writeLog(1, "ResourceManager::loadSprite(): Opened file '%s'.", filename.c_str());
      line_number = 0;
      lines_read = 0;
      bad_utf8 = false;
      p_new = readSprite(file);
    }
  }
  if (!p_new) {
    logger().writeLog("ResourceManager::loadSprite(): Sprite '%s' not loaded.", label.c_str());
    return -1;
  }

  p_new->setLabel(label);
  p_sprite[sprite_count++] = p_new;
  logFrames(p_new);
  logger().writeLog("ResourceManager::loadSprite(): Sprite '%s' loaded.", label.c_str());
  return 0;
}

int ResourceManager::unloadSprite(std::string label) {
  if (!checkStarted())
    return -1;
  for (int i = 0; i < sprite_count; i++) {
    if (p_sprite[i]->getLabel() != label)
      continue;
    delete p_sprite[i];
    for (int j = i; j < sprite_count - 1; j++)
      p_sprite[j] = p_sprite[j + 1];
    sprite_count--;
    p_sprite[sprite_count] = nullptr;
    return 0;
  }
  return -1;
}

Sprite *ResourceManager::getSprite(std::string label) const {
  logger().writeLog(5, "ResourceManager::getSprite(): Looking for sprite '%s'.", label.c_str());
  for (int i = 0; i < sprite_count; i++)
    if (p_sprite[i]->getLabel() == label)
      return p_sprite[i];
  logger().writeLog("ResourceManager::getSprite(): Warning! Sprite '%s' not found.", label.c_str());
  return nullptr;
}

int ResourceManager::loadSound(std::string filename, std::string label) {
  if (!checkStarted())
    return -1;
  if (sound_count == MAX_SOUNDS) {
    logger().writeLog("ResourceManager::loadSound(): Error! Unable to add more sounds (max is %d).",
                      MAX_SOUNDS);
    return -1;
  }
  if (sound[sound_count].loadSound(filename) != 0) {
    logger().writeLog("ResourceManager::loadSound(): Error! Cannot load sound from file '%s'.",
                      filename.c_str());
    return -1;
  }
  sound[sound_count].setLabel(label);
  logger().writeLog(1, "ResourceManager::loadSound(): Sound '%s' successfully loaded.",
                    label.c_str());
  sound_count++;
  return 0;
}

int ResourceManager::unloadSound(std::string label) {
  if (!checkStarted())
    return -1;
  for (int i = 0; i < sound_count; i++) {
    if (sound[i].getLabel() != label)
      continue;
    for (int j = i; j < sound_count - 1; j++)
      sound[j] = sound[j + 1];
    sound_count--;
    // The entry left behind is out of reach of getSound and of shut-down: a
    // sound still looping there could never be stopped. Emptying it stops it
    // and gives its audio resources back.
    sound[sound_count] = Sound();
    return 0;
  }
  return -1;
}

Sound *ResourceManager::getSound(std::string label) {
  logger().writeLog(5, "ResourceManager::getSound(): Looking for sound '%s'.", label.c_str());
  for (int i = 0; i < sound_count; i++)
    if (sound[i].getLabel() == label)
      return &sound[i];
  logger().writeLog("ResourceManager::getSound(): Warning! Sound '%s' not found.", label.c_str());
  return nullptr;
}

int ResourceManager::loadMusic(std::string filename, std::string label) {
  if (!checkStarted())
    return -1;
  if (music_count == MAX_MUSICS) {
    logger().writeLog("ResourceManager::loadMusic(): Error! Unable to add more musics (max is %d).",
                      MAX_MUSICS);
    return -1;
  }
  // An unloaded music keeps its entry under the empty label.
  if (label.empty()) {
    logger().writeLog("ResourceManager::loadMusic(): Error! Must provide label for music.");
    return -1;
  }
  if (music[music_count].loadMusic(filename) != 0) {
    logger().writeLog("ResourceManager::loadmusic(): Error! Cannot load music from file '%s'.",
                      filename.c_str());
    return -1;
  }
  music[music_count].setLabel(label);
  logger().writeLog(1, "ResourceManager::loadMusic(): Music '%s' successfully loaded.",
                    label.c_str());
  music_count++;
  return 0;
}

int ResourceManager::unloadMusic(std::string label) {
  if (!checkStarted())
    return -1;
  for (int i = 0; i < music_count; i++) {
    if (music[i].getLabel() == label) {
      music[i].setLabel("");
      return 0;
    }
  }
  return -1;
}

Music *ResourceManager::getMusic(std::string label) {
  logger().writeLog(5, "ResourceManager::getMusic(): Looking for music '%s'.", label.c_str());
  for (int i = 0; i < music_count; i++)
    if (music[i].getLabel() == label)
      return &music[i];
  logger().writeLog("ResourceManager::getMusic(): Warning! Music '%s' not found.", label.c_str());
  return nullptr;
}

}  // namespace ov
