#ifndef OV_DISPLAY_MANAGER_H
#define OV_DISPLAY_MANAGER_H

#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <orvane/core/Manager.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Rgb.h>

namespace ov {

class CellCanvas;
class DrawBatch;
struct CellBox;
struct CellDraw;
struct CellFit;
class FontCoverage;
class TileDrawing;

/// Where drawString() puts its text relative to the position.
enum Justification : int {
  JUSTIFY_LEFT = 0,    ///< The text starts at the position.
  JUSTIFY_CENTER = 1,  ///< The text is centred on the position.
  JUSTIFY_RIGHT = 2,   ///< The text ends at the position.
};

/// Owns the window and draws the world as characters, one per cell. Callers
/// draw during a loop iteration; swapBuffers shows the result and clears.
///
/// With "batch_drawing" on (the default) the frame's cells and shapes are
/// gathered into one list and drawn in one call, in the order they came, when
/// the frame is shown or when anything reaches for the window (getWindow), so
/// that what is drawn straight into the window keeps its place in the order.
/// The pixels are those of drawing every cell on its own.
///
/// With "retained_drawing" on as well (the default), a frame of cells on whole
/// pixels is composed in memory instead, only where it differs from the last
/// such frame, and copied into the window in one call; a frame that did not
/// change is not drawn or shown again. Anything else in a frame (a shape, a
/// cell off whole pixels, a view of the window's own, a reach for getWindow)
/// sends that frame to the window as the batch draws it. Same pixels again.
/// A frame of cells alone off whole pixels that is the very frame the window
/// shows already is not drawn again either (setSkipShownFrames()).
/// "retained_fractional" (off by default) keeps frames of cells off whole
/// pixels in the canvas too, redrawn only where they changed; those come out a
/// shade off the batch in a few edge pixels.
class DisplayManager : public Manager {
 public:
  /// The one display manager, made on first use.
  static DisplayManager &getInstance();
  /// Frees the window and what it drew with, if shutDown() did not.
  ~DisplayManager();

  /// Opens the window (the window_* settings), centred on the screen and shrunk to fit a
  /// smaller screen, and loads the font (font_file). 0, or -1 (logged) when the window or the
  /// font cannot be had. Headless, it opens nothing and returns 0.
  ///
  /// A font_file naming a PNG or BMP image is a tileset (cut as the tile_* settings say): a
  /// cell is then exactly a tile times tile_scale pixels and the window the cells times that
  /// (window_horizontal_pixels and window_vertical_pixels give way; the log says so), each
  /// cell draws its tile coloured by its foreground over its background, and a code point
  /// the tileset lacks comes from font_fallback, fitted to the cell (logged once each).
  /// Retained drawing does not apply: such frames are drawn by the batch.
  int startUp() override;
  /// Closes the window and frees the font, text and rectangle.
  void shutDown() override;

  /// Draws one character in the cell at world_pos (world cells), in the colour, over a
  /// cell-sized rectangle of the background colour. 0, or -1 when nothing could be drawn
  /// (before start-up, headless, or without a window).
  ///
  /// A cell holds one Unicode code point. A code point the font has no glyph for draws the
  /// font's replacement glyph, and is logged the first time it is drawn. A char is the code
  /// point the global locale gives it (the same for ASCII), drawn as it always was and never
  /// logged.
  int drawChar(Vector world_pos, char ch, Color color);
  /// As drawChar(Vector, char, Color), in the colour r, g, b (each 0 to 255).
  int drawChar(Vector world_pos, char ch, unsigned char r, unsigned char g, unsigned char b);
  /// As drawChar(Vector, char, Color), for a code point.
  int drawChar(Vector world_pos, char32_t ch, Color color);
  /// As drawChar(Vector, char, Color), for a code point in the colour r, g, b (each 0 to 255).
  int drawChar(Vector world_pos, char32_t ch, unsigned char r, unsigned char g, unsigned char b);
  ///@{
  /// As the char32_t forms: an int ('a' + i, a promoted char16_t or unsigned char) is the code
  /// point it holds; a negative one is the char it came from.
  int drawChar(Vector world_pos, int ch, Color color);
  int drawChar(Vector world_pos, int ch, unsigned char r, unsigned char g, unsigned char b);
  ///@}
  /// Draws one code point in the cell at world_pos (world cells) in the true colour fg, over the
  /// cell painted in bg. 0, or -1 when nothing could be drawn (before start-up, headless, or
  /// without a window). A code point the font lacks is logged as for drawChar(Vector, char32_t,
  /// Color).
  int drawChar(Vector world_pos, char32_t ch, Rgb fg, Rgb bg);
  /// As drawChar(Vector, char32_t, Rgb, Rgb), over the window's background colour.
  int drawChar(Vector world_pos, char32_t ch, Rgb fg);
  ///@{
  /// As the char32_t forms with true colours: a char is the code point the global locale gives
  /// it, as in drawChar(Vector, char, Color); an int ('a' + i) is the code point it holds, a
  /// negative one the char it came from.
  int drawChar(Vector world_pos, char ch, Rgb fg, Rgb bg);
  int drawChar(Vector world_pos, char ch, Rgb fg);
  int drawChar(Vector world_pos, int ch, Rgb fg, Rgb bg);
  int drawChar(Vector world_pos, int ch, Rgb fg);
  ///@}
  /// Draws only the glyph of a code point in the colour fg: the cell keeps what was drawn under
  /// it (a sprite cell without a background). 0, or -1 when nothing could be drawn.
  int drawGlyph(Vector world_pos, char32_t ch, Rgb fg);
  /// As drawString(Vector, std::string, Justification, Color), in the true colour fg over cells
  /// painted in bg.
  int drawString(Vector world_pos, std::string text, Justification justification, Rgb fg, Rgb bg);
  /// As drawString(Vector, std::string, Justification, Color), in the true colour fg over the
  /// window's background colour.
  int drawString(Vector world_pos, std::string text, Justification justification, Rgb fg);
  /// Draws UTF-8 text from world_pos (world cells), one code point per cell, justified by its
  /// number of cells. A byte that is not part of a UTF-8 sequence draws U+FFFD. 0, or -1 when
  /// nothing could be drawn.
  int drawString(Vector world_pos, std::string text, Justification justification, Color color);
  /// Draws the frame centred on world_pos (world cells) in the colour, skipping cells that hold
  /// the transparent code point (0 for none): Frame::draw(). 0, or -1 at the first cell that
  /// could not be drawn.
  int drawFrame(Vector world_pos, Frame frame, Color color, char32_t transparency);
  /// Draws a shape given in window pixels, in order with the characters; the shape is copied as
  /// needed. 0 (also headless), or -1 when there is no window.
  int drawShape(const sf::Shape &shape);
  /// Draws a filled polygon given by its points in window pixels, in order with the
  /// characters, as the triangles from its first point (a convex polygon fills exactly its
  /// inside), blended by the colour's alpha. 0 (also headless), or -1 when there is no window.
  int drawPolygon(const sf::Vector2f *points, std::size_t count, sf::Color color);
  /// Whether shapes are filled into the retained picture in memory (retained drawing with
  /// its frames composed there): then drawShape() and drawPolygon() draw a shape's fill
  /// alike, as the triangles from its first point.
  bool composesShapes() const;

  /// Shows what was drawn since the last call, clears to the background colour and moves on the
  /// shake. The game loop calls it once per iteration. 0, or -1 before start-up or without a
  /// window.
  int swapBuffers();

  /// Sets the colour the window is cleared to and cells are drawn over. True, or false in
  /// headless mode.
  bool setBackgroundColor(Color color);
  /// As setBackgroundColor(Color), in a true colour.
  bool setBackgroundColor(Rgb color);
  /// The colour the window is cleared to and cells are drawn over.
  Rgb getBackgroundColor() const;

  /// Shifts every glyph by a random offset of up to the severity, in pixels, on each axis, for
  /// duration frames. With add set, the values are added to a shake already running. Negative
  /// values count as 0.
  void shake(int x_severity, int y_severity, int duration, bool add = false);

  /// The window's width, in cells.
  int getHorizontalChars() const;
  /// The window's height, in cells.
  int getVerticalChars() const;
  /// The window's width, in pixels.
  int getHorizontalPixels() const;
  /// The window's height, in pixels.
  int getVerticalPixels() const;
  /// The character size glyphs are drawn at, in pixels: font_scale times the cell's smaller
  /// side, truncated, but never larger than what fits the cell (docs/formats.md, font_scale).
  /// 0 before start-up and headless.
  unsigned int getGlyphSize() const;

  /// The window, or null (headless, or before start-up); the display manager owns it. Draws
  /// what is pending first, so that the window holds everything drawn so far (for a screenshot,
  /// a read-back, or a draw of one's own).
  sf::RenderWindow *getWindow() const;
  /// Whether there is a window, without drawing what is pending.
  bool hasWindow() const;
  /// The window for its events and the mouse (the input manager's), or null; owned by the
  /// display manager. Unlike getWindow() it leaves the frame being drawn as it is. Not for
  /// drawing.
  sf::RenderWindow *getEventWindow() const;

  /// The draw calls handed to the window for the frame last shown.
  int getFrameDrawCalls() const;
  /// The vertices handed to the window for the frame last shown.
  long getFrameVertices() const;
  /// With "retained_drawing": the pixels composed in memory again (cells on whole pixels) for
  /// the frame last shown. 0 when nothing changed, or when the frame was drawn in the window.
  long getFrameComposedPixels() const;
  /// With "retained_drawing": the pixels redrawn in the canvas's render texture (cells off
  /// whole pixels) for the frame last shown. 0 when nothing changed, or when the frame was
  /// drawn in the window.
  long getFrameRedrawnPixels() const;
  /// The work (without the sleep) of the loop iteration that drew the frame, in microseconds,
  /// shown with the frame's counts when "show_frame_stats" is on. The game loop sets it.
  void setFrameWorkTime(long long microseconds);

  /// The world cell drawn at the window's top-left corner: every draw taking a world
  /// position draws it this far up and left. The world manager sets it, on the pixel grid,
  /// whenever its view moves and before each frame is drawn. (0, 0) until then.
  void setViewCorner(Vector corner);
  /// The view corner set last, in world cells.
  Vector getViewCorner() const;
  /// The number of objects in the world, shown with the frame's counts when
  /// "show_frame_stats" is on. The world manager sets it as objects come and go.
  void setObjectCount(int count);
  /// Whether a window keeps the keys' repeat on: a window made anew (full screen and
  /// back) gets it. The input manager sets it while it runs; on (SFML's default) until then.
  void setKeyRepeat(bool key_repeat);

  /// Switches between the configured window and full screen. The cell grid keeps its
  /// proportions either way (see letterbox()). 0, or -1 without a window.
  int toggleFullScreen();
  /// True while the window is full screen.
  bool isFullScreen() const;

  /// Fits the cell grid into a window of this many pixels: as large as it goes
  /// with its proportions kept, centred, bars on the other axis. With a tileset
  /// (font_file naming a PNG or BMP image) the grid is shown at a whole-number
  /// scale, on whole pixels, wherever the window holds it once or more. The input
  /// manager calls it when the window is resized.
  void letterbox(int width, int height);

  /// Saves the frame last shown as a PNG file; with no name given, as
  /// "screenshot-<date>-<time>.png" in the working directory. The window's pixels are read
  /// from the X server and the file written on a thread of the engine's own, an instant later,
  /// so the game loop does not wait for them; the log names the file once it is complete
  /// ("Saved screenshot ...") or says why it could not be made. GameManager::shutDown() waits
  /// for shots still being written. 0, or -1 without a window.
  int saveScreenshot(std::string filename = "");

  ///@{
  /// Whether a frame of cells off whole pixels (drawn in the window as the batch draws it,
  /// "retained_fractional" off) that is the very frame the window shows already is left
  /// out, as retained drawing leaves out an unchanged frame: not drawn, not shown, and
  /// shown again at least once in 30 frames (from a copy of the window's pixels taken the
  /// first time it is shown again). On by default; off, every such frame is drawn and
  /// shown (the same pixels, slower).
  void setSkipShownFrames(bool new_skip_shown_frames);
  bool getSkipShownFrames() const;
  ///@}

 private:
  DisplayManager();
  DisplayManager(const DisplayManager &) = delete;
  void operator=(const DisplayManager &) = delete;

  bool isHeadless() const;
  bool notStarted() const;
  bool cannotDraw() const;
  int drawCell(Vector world_pos, char32_t code, unsigned char r, unsigned char g, unsigned char b);
  // The cell's rectangle is painted in background unless it is null (the glyph alone).
  int drawCell(Vector world_pos, char32_t code, sf::Color color, const sf::Color *background);
  CellBox cellBox(Vector view) const;
  void drawCellInWindow(const CellDraw &cell);
  CellFit fitGlyphs();
  int drawCodePoint(Vector world_pos, char32_t ch, Rgb fg, const sf::Color *background);
  int drawCells(Vector world_pos, const std::string &text, Justification justification, Rgb fg,
                const sf::Color *background);
  int openWindow();
  int createWindow(bool want_full_screen, const sf::VideoMode &desktop);
  void fitDesktop(int desktop_width, int desktop_height);
  int createTextAndRectangle();
  int useTileset();
  std::string textFontFile() const;
  void releaseAll();
  int shakeOffset(int severity) const;
  void flushBatch() const;
  void drawFrameInWindow() const;
  bool drawFractionalFrame(int *p_shown_calls);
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
  unsigned int glyph_size;          // The glyphs' character size, fitted to the cell.
  std::vector<float> column_edges;  // The first pixel of each view column, and the last's end.
  std::vector<float> row_edges;
  int shake_duration;
  int shake_x_severity;
  int shake_y_severity;
  int shake_x;
  int shake_y;
  bool full_screen;
  std::unique_ptr<DrawBatch> p_batch;
  std::unique_ptr<FontCoverage> p_coverage;
  bool batch_drawing;
  std::unique_ptr<CellCanvas> p_canvas;   // With "retained_drawing" on.
  std::unique_ptr<TileDrawing> p_tiles;   // With font_file naming a tileset image.
  std::vector<sf::Vertex> tile_vertices;  // One cell's, reused.
  bool retained_drawing;
  bool retained_fractional;  // Frames off whole pixels kept too, not exactly the batch.
  bool skip_shown_frames;    // A frame off whole pixels the window shows is left out.
  // Whether the frame being drawn still goes to the canvas, and the colour it
  // started on (the window's clear colour when the frame began).
  mutable bool canvas_frame;
  sf::Color frame_clear_color;
  bool show_frame_stats;
  long long frame_work_time;
  int frame_draw_calls;
  long frame_vertices;
  Vector view_corner;  // World cells; set by the world manager.
  int object_count;    // Set by the world manager.
  bool key_repeat;     // Set by the input manager.
};

}  // namespace ov

#endif
