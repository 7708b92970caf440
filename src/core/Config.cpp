/*
 * Holds the engine's settings in one shared instance, starting from the defaults the constructor
 * sets. loadConfig takes a "key:value," text, or reads it from the configuration file when given
 * none, parses it with AttributeText and applies each key it knows. An absent or empty value keeps
 * the current setting. The window style, background colour and tile values are checked, and
 * refused values are logged, with the file line when the colour came from a file. The two
 * background setters keep the palette number and the RGB value in step; every other getter and
 * setter reads or writes its field directly.
 */
#include <orvane/core/Config.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <orvane/core/AttributeText.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>

namespace ov {

namespace {

// loadConfig sets window_style only to these two values; writeToLog prints any value other than
// STYLE_DEFAULT as fullscreen.
const int STYLE_DEFAULT = 5;  // Title bar and close button.
const int STYLE_FULLSCREEN = 8;

// Index i here is the palette number stored in window_background_color, and COLOR_RGB[i] is its
// RGB; both lists have eight entries in the same order.
const char *const COLOR_NAMES[] = {"black", "red",     "green", "yellow",
                                   "blue",  "magenta", "cyan",  "white"};
// The names' true colours, 0xRRGGBB, as the display draws them.
const int COLOR_RGB[] = {0x000000, 0xff0000, 0x00ff00, 0xffff00,
                         0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};
// One past the eight names, this marks a background given as #rrggbb, whose colour is held only in
// window_background_rgb.
const int CUSTOM_COLOR = 8;

// The number of the first line holding the key as an item (at the line's
// start or after a comma, blanks removed); 0 when no line does.
int lineOfKey(const std::vector<std::pair<int, std::string>> &lines, const std::string &key) {
  // The colon and the comma test together keep other keys from matching: neither
  // "window_background_colorx:" nor "my_window_background_color:" counts.
  std::string item = key + ":";
  for (const auto &numbered : lines) {
    std::string text;
    for (char c : numbered.second)
      if (!std::isspace((unsigned char)c))
        text += c;
    // Every occurrence is tried, not only the first: in "a:x,mykey:1,key:2" the search for "key:"
    // skips the one after "my" and returns at the one after the comma.
    for (size_t at = text.find(item); at != std::string::npos; at = text.find(item, at + 1))
      if (at == 0 || text[at - 1] == ',')
        return numbered.first;
  }
  return 0;
}

const char *boolText(bool b) { return b ? "true" : "false"; }

}  // namespace

// These defaults stand until loadConfig or a setter changes them.
Config::Config()
    : window_horizontal_pixels(1024),
      window_vertical_pixels(768),
      window_horizontal_chars(80),
      window_vertical_chars(24),
      window_style(STYLE_DEFAULT),
      window_background_color(0),
      window_background_rgb(0x000000),
      frame_time(33),
      font_scale(2.0f),
      window_title("Orvane"),
      show_mouse(false),
      headless(false),
      font_file("ov-font.ttf"),
      logfile("orvane.log"),
      random_seed(0),
      networking(false),
      quadtree_threshold(1),
      quadtree_depth(10),
      grid_width(20),
      grid_height(8),
      batch_drawing(true),
      retained_drawing(true),
      retained_fractional(false),
      show_frame_stats(false),
      tile_layout("cp437"),
      tile_width(0),
      tile_height(0),
      tile_scale(1),
      tile_first(0),
      tile_columns(0),
      font_fallback("ov-font.ttf") {}

// A function-local static, built with the defaults on the first call; no file or text applies
// until loadConfig is called.
Config &Config::getInstance() {
  static Config config;
  return config;
}

// Lines are numbered from 1 as they stand in the file, even though empty lines and those starting
// with '#' are skipped, so a logged number points at the right line.
Config::NumberedLines Config::readConfigLines(std::string &file_name) const {
  const char *env_name = std::getenv("ORVANE_CONFIG");
  // ORVANE_CONFIG, when set, replaces the default name. If that file cannot be opened, the result
  // is empty and every setting keeps its value. file_name is set either way, so callers can name
  // the file.
  file_name = env_name ? env_name : "ov-config.txt";
  std::ifstream file(file_name);
  if (!file.is_open()) {
    LogManager::getInstance().writeLog(
        1, "Config::readConfig(): Cannot open Orvane configuration file '%s'.", file_name.c_str());
    return NumberedLines();
  }
  NumberedLines lines;
  std::string line;
  for (int number = 1; file.good() && std::getline(file, line); number++) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // '#' marks a comment only in the first column: " #x" is kept and parsed.
    if (line.empty() || line[0] == '#')
      continue;
    lines.emplace_back(number, line);
  }
  return lines;
}

std::string Config::readConfig() const {
  std::string file_name, joined;
  // Lines are joined with nothing between them, so each line needs its own trailing comma: "a:1"
  // followed by "b:2" joins to "a:1b:2", read as key "a" with value "1b".
  for (const auto &numbered : readConfigLines(file_name))
    joined += numbered.second;
  return joined;
}

void Config::loadConfig(std::string new_config) {
  // The file's lines are kept to say on which line a refused value stands.
  NumberedLines lines;
  std::string file_name;
  // Given text is used as it stands and lines stays empty, so a refused colour is then logged
  // without a line number.
  if (new_config.empty()) {
    lines = readConfigLines(file_name);
    for (const auto &numbered : lines)
      new_config += numbered.second;
  }
  // Kept so that getConfig returns the text applied, which is the joined file lines when the file
  // was read.
  config = new_config;
  const AttributeText settings(config);

  // Each lookup: an empty value (absent, or written empty) keeps the setting.
  auto readInt = [&settings](const char *key, int &setting) {
    // Whatever toInt returns is stored, with no range check here, unlike the tile keys.
    std::string value = settings.get(key);
    if (!value.empty())
      setting = toInt(value);
  };
  auto readBool = [&settings](const char *key, bool &setting) {
    // Only the exact text "true" sets true; any other non-empty value, "TRUE" and "1" included,
    // sets false.
    std::string value = settings.get(key);
    if (!value.empty())
      setting = (value == "true");
  };
  auto readString = [&settings](const char *key, std::string &setting) {
    std::string value = settings.get(key);
    if (!value.empty())
      setting = value;
  };

  readInt("frame_time", frame_time);
  std::string value = settings.get("font_scale");
  if (!value.empty())
    font_scale = toFloat(value);
  readInt("window_horizontal_pixels", window_horizontal_pixels);
  readInt("window_vertical_pixels", window_vertical_pixels);
  readInt("window_horizontal_chars", window_horizontal_chars);
  readInt("window_vertical_chars", window_vertical_chars);

  // The value may be empty; the lines and the file name are passed only for the refusal message.
  readBackgroundColor(settings.get("window_background_color"), lines, file_name);

  value = settings.get("window_style");
  // Matched exactly and case-sensitively; any other non-empty value is logged and the style stays.
  if (value == "fullscreen")
    window_style = STYLE_FULLSCREEN;
  else if (value == "default")
    window_style = STYLE_DEFAULT;
  else if (!value.empty())
    LogManager::getInstance().writeLog("loadConfig(): Unsupported window style '%s'",
                                       value.c_str());

  readString("window_title", window_title);
  readBool("show_mouse", show_mouse);
  readBool("headless", headless);
  readString("font_file", font_file);
  readString("logfile", logfile);
  readInt("random_seed", random_seed);
  readBool("networking", networking);
  readInt("grid_width", grid_width);
  readInt("grid_height", grid_height);
  readInt("quadtree_depth", quadtree_depth);
  readInt("quadtree_threshold", quadtree_threshold);
  readBool("batch_drawing", batch_drawing);
  readBool("retained_drawing", retained_drawing);
  readBool("retained_fractional", retained_fractional);
  readBool("show_frame_stats", show_frame_stats);
  loadTileSettings(settings);
}

namespace {

// A whole number in digits only, no sign: decimal, or, where `hex` allows it,
// hexadecimal after "0x" or "U+" (code points are written so). False for
// anything else, and for a number above `most`.
bool readWhole(const std::string &text, bool hex, long most, int &value) {
  // With hex allowed, "0x41" and "U+41" both read as 65; without it, the 'x' or '+' fails the
  // digit test. A prefix with no digit after it is not taken as hex, so "0x" alone fails.
  int base = 10;
  size_t start = 0;
  if (hex && text.size() > 2 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "U+") == 0)) {
    base = 16;
    start = 2;
  }
  const char *digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
  // A sign fails the digit test, so "-1" is refused whatever least is. Nine decimal digits always
  // fit an int; nine hex digits may not, but every caller's most is below INT_MAX, so the most
  // test refuses them before the cast.
  if (start >= text.size() || text.size() - start > 9 ||
      text.find_first_not_of(digits, start) != std::string::npos)
    return false;
  long number = std::strtol(text.c_str() + start, nullptr, base);
  if (number > most)
    return false;
  value = (int)number;
  return true;
}

// A whole-number key that must lie in least..most; anything else is refused
// with a line and leaves the setting.
void readWholeKey(const AttributeText &settings, const char *key, bool hex, int least, long most,
                  int &setting) {
  // least is checked here and most inside readWhole: tile_scale "0" reads as 0 but is below 1, and
  // tile_width "5000" is above 4096; both are logged and the setting stays.
  std::string value = settings.get(key);
  int number;
  if (value.empty())
    return;
  if (readWhole(value, hex, most, number) && number >= least)
    setting = number;
  else
    LogManager::getInstance().writeLog(
        "loadConfig(): Unsupported %s '%s' (a whole number, %d to %ld)", key, value.c_str(), least,
        most);
}

}  // namespace

void Config::loadTileSettings(const AttributeText &settings) {
  // Only the three names are taken, matched case-sensitively.
  std::string value = settings.get("tile_layout");
  if (value == "cp437" || value == "tcod" || value == "unicode")
    tile_layout = value;
  else if (!value.empty())
    LogManager::getInstance().writeLog(
        "loadConfig(): Unsupported tile_layout '%s' (cp437, tcod or unicode)", value.c_str());
  readWholeKey(settings, "tile_width", false, 0, 4096, tile_width);
  readWholeKey(settings, "tile_height", false, 0, 4096, tile_height);
  readWholeKey(settings, "tile_scale", false, 1, 64, tile_scale);
  // The only key read with hex, so "U+2500" sets 9472; 0x10FFFF is the highest Unicode code point.
  readWholeKey(settings, "tile_first", true, 0, 0x10FFFF, tile_first);
  readWholeKey(settings, "tile_columns", false, 0, 4096, tile_columns);
  value = settings.get("font_fallback");
  if (!value.empty())
    font_fallback = value;
}

// A colour name or "#rrggbb"; anything else is reported, with its line when it
// came from a file, and the colour stays.
void Config::readBackgroundColor(const std::string &value, const NumberedLines &lines,
                                 const std::string &file_name) {
  if (value.empty())
    return;
  // Names are tried before #rrggbb, so "red" sets palette 1, with RGB 0xff0000.
  for (int i = 0; i < 8; i++) {
    if (value == COLOR_NAMES[i]) {
      setWindowBackgroundColor(i);
      return;
    }
  }
  // A non-negative result is taken as the colour, which the setter stores as CUSTOM_COLOR.
  int rgb = hexColorToInt(value);
  if (rgb >= 0) {
    setWindowBackgroundRgb(rgb);
    return;
  }
  LogManager &log = LogManager::getInstance();
  // The parse keeps no positions, so the raw lines are searched again for the key.
  int line = lineOfKey(lines, "window_background_color");
  if (line > 0)
    log.writeLog(
        "loadConfig(): Unsupported window color '%s' (line %d of '%s'); use a color name "
        "or #rrggbb",
        value.c_str(), line, file_name.c_str());
  else
    log.writeLog("loadConfig(): Unsupported window color '%s'; use a color name or #rrggbb",
                 value.c_str());
}

void Config::writeToLog() const {
  LogManager &log = LogManager::getInstance();
  log.writeLog(1, "-----------------------------------");
  log.writeLog(1, "Orvane configuration:");
  log.writeLog(1, "  Window horizontal pixels: %d", window_horizontal_pixels);
  log.writeLog(1, "  Window vertical pixels: %d", window_vertical_pixels);
  log.writeLog(1, "  Window horizontal characters: %d", window_horizontal_chars);
  log.writeLog(1, "  Window vertical characters: %d", window_vertical_chars);
  // Only a custom background has its RGB added; a named one is shown by its palette number alone.
  if (window_background_color == CUSTOM_COLOR)
    log.writeLog(1, "  Window background color: %d (#%06x)", window_background_color,
                 window_background_rgb);
  else
    log.writeLog(1, "  Window background color: %d", window_background_color);
  log.writeLog(1, "  Frame time: %d", frame_time);
  log.writeLog(1, "  Window style: %s", window_style == STYLE_DEFAULT ? "default" : "fullscreen");
  log.writeLog(1, "  Window title: %s", window_title.c_str());
  log.writeLog(1, "  Show mouse: %s", boolText(show_mouse));
  log.writeLog(1, "  Headless: %s", boolText(headless));
  log.writeLog(1, "  Font file: %s", font_file.c_str());
  log.writeLog(1, "  Log file: %s", logfile.c_str());
  log.writeLog(1, "  Random seed: %d", random_seed);
  log.writeLog(1, "  Networking: %s", boolText(networking));
  log.writeLog(1, "  Grid width: %d", grid_width);
  log.writeLog(1, "  Grid height: %d", grid_height);
  log.writeLog(1, "  Quadtree threshold: %d", quadtree_threshold);
  log.writeLog(1, "  Quadtree depth: %d", quadtree_depth);
  log.writeLog(1, "-----------------------------------");
}

// setConfig only replaces the stored text; nothing is parsed or applied until loadConfig is
// called.
std::string Config::getConfig() const { return config; }
void Config::setConfig(std::string value) { config = value; }
int Config::getWindowHorizontalPixels() const { return window_horizontal_pixels; }
void Config::setWindowHorizontalPixels(int value) { window_horizontal_pixels = value; }
int Config::getWindowVerticalPixels() const { return window_vertical_pixels; }
void Config::setWindowVerticalPixels(int value) { window_vertical_pixels = value; }
int Config::getWindowHorizontalChars() const { return window_horizontal_chars; }
void Config::setWindowHorizontalChars(int value) { window_horizontal_chars = value; }
int Config::getWindowVerticalChars() const { return window_vertical_chars; }
void Config::setWindowVerticalChars(int value) { window_vertical_chars = value; }
int Config::getWindowStyle() const { return window_style; }
void Config::setWindowStyle(int value) { window_style = value; }
int Config::getWindowBackgroundColor() const { return window_background_color; }
// For example, 3 sets 0xffff00, 8 leaves the RGB as it was, and -1 or 12 set 0xffffff.
void Config::setWindowBackgroundColor(int value) {
  window_background_color = value;
  // Other values than the names draw white, as a colour outside the list
  // always has; CUSTOM keeps the true colour there is.
  if (value >= 0 && value < 8)
    window_background_rgb = COLOR_RGB[value];
  else if (value != CUSTOM_COLOR)
    window_background_rgb = 0xffffff;
}
int Config::getWindowBackgroundRgb() const { return window_background_rgb; }
// Always marks the background as custom and keeps only the low 24 bits: 0x1ff0000 stores 0xff0000,
// and -1 stores 0xffffff.
void Config::setWindowBackgroundRgb(int value) {
  window_background_color = CUSTOM_COLOR;
  window_background_rgb = value & 0xffffff;
}
int Config::getFrameTime() const { return frame_time; }
void Config::setFrameTime(int value) { frame_time = value; }
float Config::getFontScale() const { return font_scale; }
void Config::setFontScale(float value) { font_scale = value; }
std::string Config::getWindowTitle() const { return window_title; }
void Config::setWindowTitle(std::string value) { window_title = value; }
bool Config::getShowMouse() const { return show_mouse; }
void Config::setShowMouse(bool value) { show_mouse = value; }
bool Config::getHeadless() const { return headless; }
void Config::setHeadless(bool value) { headless = value; }
std::string Config::getFontFile() const { return font_file; }
void Config::setFontFile(std::string value) { font_file = value; }
std::string Config::getLogfile() const { return logfile; }
void Config::setLogfile(std::string value) { logfile = value; }
int Config::getRandomSeed() const { return random_seed; }
void Config::setRandomSeed(int value) { random_seed = value; }
bool Config::getNetworking() const { return networking; }
void Config::setNetworking(bool value) { networking = value; }
int Config::getQuadtreeThreshold() const { return quadtree_threshold; }
void Config::setQuadtreeThreshold(int value) { quadtree_threshold = value; }
int Config::getQuadtreeDepth() const { return quadtree_depth; }
void Config::setQuadtreeDepth(int value) { quadtree_depth = value; }
int Config::getGridWidth() const { return grid_width; }
void Config::setGridWidth(int value) { grid_width = value; }
int Config::getGridHeight() const { return grid_height; }
void Config::setGridHeight(int value) { grid_height = value; }
bool Config::getBatchDrawing() const { return batch_drawing; }
void Config::setBatchDrawing(bool value) { batch_drawing = value; }
bool Config::getRetainedDrawing() const { return retained_drawing; }
void Config::setRetainedDrawing(bool value) { retained_drawing = value; }
bool Config::getRetainedFractional() const { return retained_fractional; }
void Config::setRetainedFractional(bool value) { retained_fractional = value; }
bool Config::getShowFrameStats() const { return show_frame_stats; }
void Config::setShowFrameStats(bool value) { show_frame_stats = value; }
std::string Config::getTileLayout() const { return tile_layout; }
void Config::setTileLayout(std::string value) { tile_layout = value; }
int Config::getTileWidth() const { return tile_width; }
void Config::setTileWidth(int value) { tile_width = value; }
int Config::getTileHeight() const { return tile_height; }
void Config::setTileHeight(int value) { tile_height = value; }
int Config::getTileScale() const { return tile_scale; }
void Config::setTileScale(int value) { tile_scale = value; }
int Config::getTileFirst() const { return tile_first; }
void Config::setTileFirst(int value) { tile_first = value; }
int Config::getTileColumns() const { return tile_columns; }
void Config::setTileColumns(int value) { tile_columns = value; }
std::string Config::getFontFallback() const { return font_fallback; }
void Config::setFontFallback(std::string value) { font_fallback = value; }

}  // namespace ov
