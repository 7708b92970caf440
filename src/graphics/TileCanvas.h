#ifndef OV_GRAPHICS_TILE_CANVAS_H
#define OV_GRAPHICS_TILE_CANVAS_H

// Frames of tileset cells composed in memory and shown with one copy.

#include <cstdint>
#include <memory>
#include <vector>

#include <SFML/Graphics.hpp>

namespace ov {

/// What a code point leaves in one cell: its tile (or fallback glyph) at the cell's size, each
/// image pixel already widened to a scale x scale block, in RGBA rows of the cell's width.
struct TileStamp {
  std::vector<std::uint8_t> rgba;
  /// Per row, the first column with any coverage and the one after the last (equal when none):
  /// what blending has to look at. Made by findSpans(), with `white`.
  std::vector<int> spans;
  /// Every pixel with any coverage is white: the foreground alone gives the colour.
  bool white = false;

  /// Finds the spans, and whether the stamp is white, from the pixels of a stamp `width` wide.
  void findSpans(int width);
};

/// One cell of the frame: its grid cell, then what is drawn there, in order: the background
/// unless its alpha is 0, then the stamp (none for a blank tile) in the foreground colour.
struct TileCell {
  int cell;  ///< Row by row from the top left.
  char32_t code;
  const TileStamp *p_stamp;
  sf::Color fg;
  sf::Color bg;
};

bool operator==(const TileCell &a, const TileCell &b);

/// A frame of tileset cells kept as a picture of the grid's pixels.
///
/// Tiles sit on whole pixels, so a frame whose cells each fill one grid cell exactly is made in
/// memory with the window's own arithmetic: a background fills its cell, a stamp's colour is
/// multiplied by the foreground and laid over what is there by its alpha, both as the software
/// rasteriser does it in 8 bits. Only the cells that differ from the picture held are composed
/// again and only their rows uploaded; the texture then goes to the window in one copy, scaled
/// by a whole number when the window is letterboxed. A frame with no change is not shown again
/// (at least one frame in 30 is, so that a window the screen lost gets its picture back).
class TileCanvas {
 public:
  TileCanvas();
  ~TileCanvas();

  /// For a new grid: columns x rows cells of cell_width x cell_height pixels. Forgets the picture.
  void reset(int columns, int rows, int cell_width, int cell_height);

  /// The grid cell a rectangle covers exactly, in pixels; -1 when it covers no single cell
  /// (off whole pixels, another size, or outside the grid).
  int cellAt(float left, float top, float right, float bottom) const;
  /// The grid's width in pixels.
  int getWidth() const { return width; }
  /// The grid's height in pixels.
  int getHeight() const { return height; }
  /// The rectangle of grid cell `cell`, in pixels.
  sf::IntRect cellRect(int cell) const;

  /// Adds a cell to the frame being drawn.
  void add(const TileCell &cell) { pending.push_back(cell); }
  /// The frame's cells so far, in the order they were drawn.
  const std::vector<TileCell> &getPending() const { return pending; }
  /// The frame goes to the window another way: its cells are dropped, and the next frame is
  /// shown even when it matches the picture.
  void abandonFrame();

  /// Whether the window can show the picture: its view is the grid's, on whole pixels, at a
  /// whole-number scale (letterboxed or not).
  bool fits(const sf::RenderWindow &window) const;
  /// Composes what changed, started on clear_color, copies the picture into the window and
  /// shows it. Returns the draw calls handed to the window (0 when nothing changed and the
  /// window already shows the picture), or -1 (nothing done, the frame kept) when the window
  /// does not fit or the texture cannot be made.
  int present(sf::RenderWindow &window, sf::Color clear_color);

  /// Pixels composed in memory for the last frame presented.
  long getComposedPixels() const { return composed_pixels; }
  /// The picture held, top row first (grid pixels wide), four bytes a pixel: blue, green, red,
  /// alpha when isWindowOrder(), else red, green, blue, alpha; for tests.
  const std::vector<std::uint8_t> &getPixels() const { return pixels; }
  /// Whether the picture is kept blue first, the window's own order, so that the renderer copies
  /// it as plain memory. The way is chosen by CanvasWays::window_order (see CellCanvas::setWays)
  /// and needs the texture calls SFML does not offer; without them the picture is red first.
  bool isWindowOrder() const { return window_order; }

 private:
  void sortByCell(const std::vector<TileCell> &cells, std::vector<TileCell> &sorted,
                  std::vector<int> &first) const;
  void composeCell(int cell, const TileCell *begin, const TileCell *end, sf::Color clear);
  void blendStamp(const sf::IntRect &rect, const TileStamp &stamp, sf::Color fg);
  static void blendWhiteRow(const std::uint8_t *s, std::uint8_t *d, int count, sf::Color fg);
  void fill(const sf::IntRect &rect, sf::Color color);
  std::uint8_t firstByte(sf::Color c) const { return window_order ? c.b : c.r; }
  std::uint8_t thirdByte(sf::Color c) const { return window_order ? c.r : c.b; }
  bool wantWindowOrder(sf::RenderWindow &window);
  bool makeTexture(sf::RenderWindow &window);
  void upload(int top, int bottom);
  int copyToWindow(sf::RenderWindow &window, sf::Color clear_color);

  int columns, rows, cell_width, cell_height;
  int width, height;                 // The grid's pixels.
  std::vector<std::uint8_t> pixels;  // Top row first; BGRA in window order, else RGBA.
  std::unique_ptr<sf::Texture> p_texture;
  std::vector<TileCell> pending;  // In the order drawn.
  std::vector<TileCell> shown;    // The picture's cells, by cell (see sortByCell).
  std::vector<int> shown_first;   // shown[shown_first[c] .. shown_first[c + 1]) is cell c's.
  std::vector<TileCell> sorted;   // The pending cells by cell; reused.
  std::vector<int> sorted_first;
  sf::Color shown_clear;
  bool picture_valid;
  bool window_order;              // The picture and its texture are blue first.
  sf::WindowHandle shown_window;  // The window showing the picture, if any.
  sf::IntRect shown_viewport;
  int unshown_frames;
  long composed_pixels;
};

}  // namespace ov

#endif
