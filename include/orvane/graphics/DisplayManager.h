#ifndef OV_DISPLAY_MANAGER_H
#define OV_DISPLAY_MANAGER_H

#include <memory>
#include <string>

#include <SFML/Graphics.hpp>

#include <orvane/core/Manager.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/Frame.h>

namespace ov {

class CellCanvas;
class DrawBatch;
class FontCoverage;

enum Justification : int {
  JUSTIFY_LEFT = 0,
  JUSTIFY_CENTER = 1,
  JUSTIFY_RIGHT = 2,
};

// Owns the window and draws the world as characters, one per cell. Callers
// draw during a loop iteration; swapBuffers shows the result and clears.
//
// With "batch_drawing" on (the default) the frame's cells and shapes are
// gathered into one list and drawn in one call, in the order they came, when
// the frame is shown or when anything reaches for the window (getWindow), so
// that what is drawn straight into the window keeps its place in the order.
// The pixels are those of drawing every cell on its own.
//
// With "retained_drawing" on as well (the default), a frame of cells on whole
// pixels is composed in memory instead, only where it differs from the last
// such frame, and copied into the window in one call; a frame that did not
// change is not drawn or shown again. Anything else in a frame (a shape, a
// cell off whole pixels, a view of the window's own, a reach for getWindow)
// sends that frame to the window as the batch draws it. Same pixels again.
// "retained_fractional" (off by default) keeps frames of cells off whole
// pixels in the canvas too, redrawn only where they changed; those come out a
// shade off the batch in a few edge pixels.
class DisplayManager : public Manager {
 public:
  static DisplayManager &getInstance();
  ~DisplayManager();

  int startUp() override;
  void shutDown() override;

  // Positions are world cells. Each returns 0, or -1 when nothing could be drawn.
  //
  // A cell holds one Unicode code point. A code point the font has no glyph
  // for draws the font's replacement glyph, and is logged the first time it
  // is drawn (after each start-up). A char is the code point the global
  // locale gives it (the same for ASCII), drawn as it always was and never
  // logged.
  int drawChar(Vector world_pos, char ch, Color color);
  int drawChar(Vector world_pos, char ch, unsigned char r, unsigned char g, unsigned char b);
  int drawChar(Vector world_pos, char32_t ch, Color color);
  int drawChar(Vector world_pos, char32_t ch, unsigned char r, unsigned char g, unsigned char b);
  // An int ('a' + i, a promoted char16_t or unsigned char) is the code point
  // it holds; a negative one is the char it came from.
  int drawChar(Vector world_pos, int ch, Color color);
  int drawChar(Vector world_pos, int ch, unsigned char r, unsigned char g, unsigned char b);
  // UTF-8, one code point per cell (justified by the number of cells). A byte
  // that is not part of a UTF-8 sequence draws U+FFFD.
  int drawString(Vector world_pos, std::string text, Justification justification, Color color);
  int drawFrame(Vector world_pos, Frame frame, Color color, char32_t transparency);
  // Draws a shape given in window pixels, in order with the characters.
  // Returns -1 when there is no window.
  int drawShape(const sf::Shape &shape);

  // Shows what was drawn since the last call, clears to the background colour
  // and moves on the shake.
  int swapBuffers();

  // false in headless mode.
  bool setBackgroundColor(Color color);

  // Shifts every glyph by a random offset for a number of frames. With add set,
  // the values are added to a shake already running.
  void shake(int x_severity, int y_severity, int duration, bool add = false);

  int getHorizontalChars() const;
  int getVerticalChars() const;
  int getHorizontalPixels() const;
  int getVerticalPixels() const;

  // The window, or none. Draws what is pending first, so that the window holds
  // everything drawn so far (for a screenshot, a read-back, or a draw of one's own).
  sf::RenderWindow *getWindow() const;
  // Whether there is a window, without drawing what is pending.
  bool hasWindow() const;
  // The window for its events and the mouse (the input manager's): unlike
  // getWindow() it leaves the frame being drawn as it is. Not for drawing.
  sf::RenderWindow *getEventWindow() const;

  // Draw calls and vertices handed to the window for the frame last shown.
  int getFrameDrawCalls() const;
  long getFrameVertices() const;
  // With "retained_drawing": the pixels made again for the frame last shown,
  // composed in memory (cells on whole pixels) or redrawn in the canvas's
  // render texture (other cells). Both 0 when nothing changed, or when the
  // frame was drawn in the window.
  long getFrameComposedPixels() const;
  long getFrameRedrawnPixels() const;
  // The work (without the sleep) of the loop iteration that drew the frame,
  // shown with the frame's counts when "show_frame_stats" is on.
  void setFrameWorkTime(long long microseconds);

  // Switches between the configured window and full screen. The cell grid
  // keeps its proportions either way (see letterbox). 0, or -1 without a window.
  int toggleFullScreen();
  bool isFullScreen() const;

  // Fits the cell grid into a window of this many pixels: as large as it goes
  // with its proportions kept, centred, bars on the other axis. The input
  // manager calls it when the window is resized.
  void letterbox(int width, int height);

  // Saves the frame last shown as a PNG file; with no name given, as
  // "screenshot-<date>-<time>.png" in the working directory. Logs the name.
  int saveScreenshot(std::string filename = "");

 private:
  DisplayManager();
  DisplayManager(const DisplayManager &) = delete;
  void operator=(const DisplayManager &) = delete;

  bool isHeadless() const;
  bool notStarted() const;
  bool cannotDraw() const;
  int drawCell(Vector world_pos, char32_t code, unsigned char r, unsigned char g, unsigned char b);
  int openWindow();
  int createWindow(bool want_full_screen, const sf::VideoMode &desktop);
  void fitDesktop(int desktop_width, int desktop_height);
  int createTextAndRectangle();
  void releaseAll();
  int shakeOffset(int severity) const;
  void flushBatch() const;
  void drawFrameInWindow() const;
  void resetCanvas();
  void drawFrameStats();

  sf::Font font;
  sf::RenderWindow *p_window;
  int window_horizontal_pixels;
  int window_vertical_pixels;
  int window_horizontal_chars;
  int window_vertical_chars;
  sf::RectangleShape *p_rectangle;
  sf::Color background_color;
  sf::Text *p_text;
  int shake_duration;
  int shake_x_severity;
  int shake_y_severity;
  int shake_x;
  int shake_y;
  bool full_screen;
  std::unique_ptr<DrawBatch> p_batch;
  std::unique_ptr<FontCoverage> p_coverage;
  bool batch_drawing;
  std::unique_ptr<CellCanvas> p_canvas;  // With "retained_drawing" on.
  bool retained_drawing;
  bool retained_fractional;  // Frames off whole pixels kept too, not exactly the batch.
  // Whether the frame being drawn still goes to the canvas, and the colour it
  // started on (the window's clear colour when the frame began).
  mutable bool canvas_frame;
  sf::Color frame_clear_color;
  bool show_frame_stats;
  long long frame_work_time;
  int frame_draw_calls;
  long frame_vertices;
};

}  // namespace ov

#endif
