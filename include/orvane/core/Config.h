#ifndef OV_CONFIG_H
#define OV_CONFIG_H

#include <string>
#include <utility>
#include <vector>

namespace ov {

class AttributeText;

/// The engine's settings: built-in defaults, overridden by "ov-config.txt" (or
/// the file named by ORVANE_CONFIG), read once at start-up.
class Config {
 public:
  /// The one configuration, with the built-in defaults until loadConfig() runs.
  static Config &getInstance();

  /// The file's lines without comments and blank lines, joined; empty when missing.
  std::string readConfig() const;

  /// Applies "key:value," items; an empty text reads the file.
  void loadConfig(std::string config = "");

  /// Writes the settings to the log at level 1 (batch_drawing, retained_drawing,
  /// retained_fractional and show_frame_stats left out).
  void writeToLog() const;

  ///@{
  /// The text the settings were last read from.
  std::string getConfig() const;
  void setConfig(std::string new_config);
  ///@}
  ///@{
  /// The window's width in pixels (window_horizontal_pixels, 1024).
  int getWindowHorizontalPixels() const;
  void setWindowHorizontalPixels(int value);
  ///@}
  ///@{
  /// The window's height in pixels (window_vertical_pixels, 768).
  int getWindowVerticalPixels() const;
  void setWindowVerticalPixels(int value);
  ///@}
  ///@{
  /// The window's width in cells (window_horizontal_chars, 80).
  int getWindowHorizontalChars() const;
  void setWindowHorizontalChars(int value);
  ///@}
  ///@{
  /// The window's height in cells (window_vertical_chars, 24).
  int getWindowVerticalChars() const;
  void setWindowVerticalChars(int value);
  ///@}
  ///@{
  /// The window's style as SFML's style bits (window_style): 5, a title bar and a close button
  /// ("default"), or 8, full screen ("fullscreen").
  int getWindowStyle() const;
  void setWindowStyle(int value);
  ///@}
  ///@{
  /// The background colour, a Color value (window_background_color, black): 0 to 7 for the
  /// colour names, 8 (CUSTOM) for a colour given as "#rrggbb". Setting a name's value sets its
  /// true colour too.
  int getWindowBackgroundColor() const;
  void setWindowBackgroundColor(int value);
  ///@}
  ///@{
  /// The background colour as a true colour packed as 0xRRGGBB (red in bits 16 to 23, green in
  /// 8 to 15, blue in 0 to 7), for a colour name too (black, 0x000000, by default). Setting it
  /// makes getWindowBackgroundColor() 8 (CUSTOM); bits above the 24 are dropped.
  int getWindowBackgroundRgb() const;
  void setWindowBackgroundRgb(int value);
  ///@}
  ///@{
  /// The target length of one game-loop iteration, in milliseconds (frame_time, 33).
  int getFrameTime() const;
  void setFrameTime(int value);
  ///@}
  ///@{
  /// The glyph size relative to the cell's smaller side (font_scale, 2.0).
  float getFontScale() const;
  void setFontScale(float value);
  ///@}
  ///@{
  /// The window's title (window_title, "Orvane").
  std::string getWindowTitle() const;
  void setWindowTitle(std::string value);
  ///@}
  ///@{
  /// Whether the mouse cursor shows over the window (show_mouse, false).
  bool getShowMouse() const;
  void setShowMouse(bool value);
  ///@}
  ///@{
  /// Whether the engine runs without a window (headless, false).
  bool getHeadless() const;
  void setHeadless(bool value);
  ///@}
  ///@{
  /// The TrueType font file (font_file, "ov-font.ttf").
  std::string getFontFile() const;
  void setFontFile(std::string value);
  ///@}
  ///@{
  /// The log file (logfile, "orvane.log"); the environment variable ORVANE_LOG overrides it.
  std::string getLogfile() const;
  void setLogfile(std::string value);
  ///@}
  ///@{
  /// The random seed (random_seed, 0): 0 seeds from the clock, -1 leaves the generator
  /// unseeded, anything else is the seed.
  int getRandomSeed() const;
  void setRandomSeed(int value);
  ///@}
  ///@{
  /// Whether the network manager starts and is polled every frame (networking, false).
  bool getNetworking() const;
  void setNetworking(bool value);
  ///@}
  ///@{
  /// Written to the log only (quadtree_threshold, 1).
  int getQuadtreeThreshold() const;
  void setQuadtreeThreshold(int value);
  ///@}
  ///@{
  /// Written to the log only (quadtree_depth, 10).
  int getQuadtreeDepth() const;
  void setQuadtreeDepth(int value);
  ///@}
  ///@{
  /// The width in cells of the buckets of the world's place index (grid_width, 20).
  int getGridWidth() const;
  void setGridWidth(int value);
  ///@}
  ///@{
  /// The height in cells of the buckets of the world's place index (grid_height, 8).
  int getGridHeight() const;
  void setGridHeight(int value);
  ///@}
  ///@{
  /// Whether a frame's cells and shapes are drawn in one draw call (batch_drawing, true); false
  /// draws them one by one. Not written to the log.
  bool getBatchDrawing() const;
  void setBatchDrawing(bool value);
  ///@}
  ///@{
  /// Whether, with batch_drawing, a frame of cells on whole pixels is composed in memory where
  /// it changed and a frame that did not change is not drawn again (retained_drawing, true).
  /// Not written to the log.
  bool getRetainedDrawing() const;
  void setRetainedDrawing(bool value);
  ///@}
  ///@{
  /// Whether, with retained_drawing, frames of cells off whole pixels are kept in the canvas
  /// too and redrawn only where they changed, a shade off the batch in a few edge pixels
  /// (retained_fractional, false). Not written to the log.
  bool getRetainedFractional() const;
  void setRetainedFractional(bool value);
  ///@}
  ///@{
  /// Whether the frame's work time, draw calls and object count show in the window's title
  /// (show_frame_stats, false). Not written to the log.
  bool getShowFrameStats() const;
  void setShowFrameStats(bool value);
  ///@}

  // A tileset (font_file naming a PNG or BMP image) and how it is cut. None of these is
  // written to the log; a value out of range is refused with a line and keeps the setting.
  ///@{
  /// The order of a tileset's tiles (tile_layout, "cp437"): "cp437" (16 x 16 tiles in code
  /// page 437 order), "tcod" (32 x 8 in libtcod's order) or "unicode" (consecutive code points
  /// from tile_first, tile_columns to a row).
  std::string getTileLayout() const;
  void setTileLayout(std::string value);
  ///@}
  ///@{
  /// A tile's width in the image's pixels (tile_width); 0, the default, for the image's width
  /// divided by the layout's columns.
  int getTileWidth() const;
  void setTileWidth(int value);
  ///@}
  ///@{
  /// A tile's height in the image's pixels (tile_height); 0, the default, for the image's
  /// height divided by the layout's rows (16 for "cp437" and "unicode", 8 for "tcod").
  int getTileHeight() const;
  void setTileHeight(int value);
  ///@}
  ///@{
  /// The whole number of window pixels an image pixel becomes each way (tile_scale, 1).
  int getTileScale() const;
  void setTileScale(int value);
  ///@}
  ///@{
  /// With "unicode": the code point of the first tile (tile_first, 0), written in decimal, as
  /// 0x2500 or as U+2500.
  int getTileFirst() const;
  void setTileFirst(int value);
  ///@}
  ///@{
  /// With "unicode": tiles to a row (tile_columns); 0, the default, for the image's width
  /// divided by tile_width, or 16 when tile_width is not set either.
  int getTileColumns() const;
  void setTileColumns(int value);
  ///@}
  ///@{
  /// The TrueType font that draws what a tileset lacks (font_fallback, "ov-font.ttf").
  std::string getFontFallback() const;
  void setFontFallback(std::string value);
  ///@}

 private:
  Config();
  Config(const Config &) = delete;
  void loadTileSettings(const AttributeText &settings);
  void operator=(const Config &) = delete;

  // The file's kept lines with their numbers (from 1), and the file's name.
  typedef std::vector<std::pair<int, std::string>> NumberedLines;
  NumberedLines readConfigLines(std::string &file_name) const;
  void readBackgroundColor(const std::string &value, const NumberedLines &lines,
                           const std::string &file_name);

  std::string config;
  int window_horizontal_pixels;
  int window_vertical_pixels;
  int window_horizontal_chars;
  int window_vertical_chars;
  int window_style;
  int window_background_color;
  int window_background_rgb;
  int frame_time;
  float font_scale;
  std::string window_title;
  bool show_mouse;
  bool headless;
  std::string font_file;
  std::string logfile;
  int random_seed;
  bool networking;
  int quadtree_threshold;
  int quadtree_depth;
  int grid_width;
  int grid_height;
  bool batch_drawing;
  bool retained_drawing;
  bool retained_fractional;
  bool show_frame_stats;
  std::string tile_layout;
  int tile_width;
  int tile_height;
  int tile_scale;
  int tile_first;
  int tile_columns;
  std::string font_fallback;
};

}  // namespace ov

#endif
