#ifndef OV_CONFIG_H
#define OV_CONFIG_H

#include <string>

namespace ov {

// The engine's settings: built-in defaults, overridden by "ov-config.txt" (or
// the file named by ORVANE_CONFIG), read once at start-up.
class Config {
 public:
  static Config &getInstance();

  // The file's lines without comments and blank lines, joined; empty when missing.
  std::string readConfig() const;

  // Applies "key:value," items; an empty text reads the file.
  void loadConfig(std::string config = "");

  void writeToLog() const;

  std::string getConfig() const;
  void setConfig(std::string new_config);
  int getWindowHorizontalPixels() const;
  void setWindowHorizontalPixels(int value);
  int getWindowVerticalPixels() const;
  void setWindowVerticalPixels(int value);
  int getWindowHorizontalChars() const;
  void setWindowHorizontalChars(int value);
  int getWindowVerticalChars() const;
  void setWindowVerticalChars(int value);
  int getWindowStyle() const;
  void setWindowStyle(int value);
  int getWindowBackgroundColor() const;  // A Color value.
  void setWindowBackgroundColor(int value);
  int getFrameTime() const;
  void setFrameTime(int value);
  float getFontScale() const;
  void setFontScale(float value);
  std::string getWindowTitle() const;
  void setWindowTitle(std::string value);
  bool getShowMouse() const;
  void setShowMouse(bool value);
  bool getHeadless() const;
  void setHeadless(bool value);
  std::string getFontFile() const;
  void setFontFile(std::string value);
  std::string getLogfile() const;
  void setLogfile(std::string value);
  int getRandomSeed() const;
  void setRandomSeed(int value);
  bool getNetworking() const;
  void setNetworking(bool value);
  int getQuadtreeThreshold() const;
  void setQuadtreeThreshold(int value);
  int getQuadtreeDepth() const;
  void setQuadtreeDepth(int value);
  int getGridWidth() const;
  void setGridWidth(int value);
  int getGridHeight() const;
  void setGridHeight(int value);
  // Not written to the log with the others.
  bool getBatchDrawing() const;
  void setBatchDrawing(bool value);
  bool getRetainedDrawing() const;
  void setRetainedDrawing(bool value);
  bool getRetainedFractional() const;
  void setRetainedFractional(bool value);
  bool getShowFrameStats() const;
  void setShowFrameStats(bool value);

 private:
  Config();
  Config(const Config &) = delete;
  void operator=(const Config &) = delete;

  std::string config;
  int window_horizontal_pixels;
  int window_vertical_pixels;
  int window_horizontal_chars;
  int window_vertical_chars;
  int window_style;
  int window_background_color;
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
};

}  // namespace ov

#endif
