#ifndef OV_CELL_CANVAS_H
#define OV_CELL_CANVAS_H

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics.hpp>

#include "graphics/DrawBatch.h"
#include "graphics/Rasteriser.h"

namespace ov {

class FontCoverage;
class HelperThread;

// One cell as the display draws it: a background, then a glyph or lines.
typedef CellDraw CanvasCell;

// What one glyph does to the pixels around its text origin: for each pixel the
// coverage the window's own rasteriser gives it, read back from the window
// once per glyph (a glyph drawn in white on black leaves its coverage in every
// channel). A glyph moved by whole pixels covers the same pixels the same way.
struct GlyphStamp {
  int left, top, width, height;  // Relative to the origin; empty when it covers nothing.
  std::vector<std::uint8_t> coverage;
};

// The faster ways of making the picture, each of which can be turned off so
// that the plain way stays reachable (tests compare the two, benchmarks time
// them). All on by default.
struct CanvasWays {
  // The picture is kept in the window's pixel order (blue first) and copied
  // into the window as it is, instead of red first and converted on the way.
  bool window_order = true;
  // A cell asked for just as it was at the same point of an earlier frame
  // (the same recipe) is taken whole from then instead of worked out again.
  bool recall_cells = true;
  // Shapes drawn among the cells (particles, say) are filled into the picture
  // in memory too, once the window has shown that its rasteriser fills them
  // just so (the canvas checks it once), instead of the frame going to the
  // window as the batch draws it.
  bool compose_shapes = true;
  // A convex shape is filled as one polygon rather than triangle by triangle
  // (the same pixels: see fillPolygon()).
  bool polygons_whole = true;
  // A large part of a frame with shapes is composed on two threads.
  bool helper_thread = true;
  // For tests: the helper is waited for until it has begun, so that it
  // surely composes some of the bands.
  bool helper_waited = false;
};

// A filled shape among the cells of a frame.
struct CanvasShape {
  std::size_t after;  // The frame's cells drawn before it.
  std::size_t first;  // Its points, from here in the frame's lists of points.
  std::size_t count;
  sf::Color color;
  PixelBox box;  // The pixels it may draw on, within the canvas.
};

// All that a cell drawn on the canvas follows from, besides the canvas's own
// font, glyph size and grid: where it is asked for and how it looks.
struct CellRecipe {
  float x, y;                // The place in the world, in cells.
  float corner_x, corner_y;  // The view's corner.
  float shake_x, shake_y;    // The glyph's shake, in pixels.
  char32_t code;
  sf::Color color, background;
};
static_assert(sizeof(CellRecipe) == 6 * sizeof(float) + sizeof(char32_t) + 2 * sizeof(sf::Color),
              "a recipe's bytes are its fields' alone, with no padding to compare");

// A frame of cells kept as a picture of its own and shown with one copy into
// the window.
//
// The canvas keeps the picture it last made and the cells it came from. A new
// frame's cells are compared with those: only the pixels that a changed cell
// touches (before or after the change) are drawn again, and a frame with no
// change is not shown again at all, since the window already shows it.
//
// A frame whose cells all sit on whole pixels is composed in memory: a
// rectangle covers the pixels whose centres lie inside it, a glyph leaves its
// stamp, and blending is Mesa's 8-bit arithmetic (blendOver); the changed rows
// are then uploaded. Any other frame of
// cells (the world's view at a fraction of a pixel, say) is drawn as the batch
// draws it, into a render texture, only within the changed rows. The owner
// draws a frame with anything but cells (a shape, a draw of its own) in the
// window as before, and the canvas stays as it was.
class CellCanvas {
 public:
  CellCanvas();
  ~CellCanvas();

  // For a new font, glyph size, window or grid size: forgets the picture and
  // the stamps. Call release() first while the old window is still open.
  void reset(const sf::Font *p_new_font, unsigned int new_character_size,
             const FontCoverage *p_coverage, const CellFit &fit, int new_width, int new_height);
  // Frees what the canvas made in the window's context.
  void release(sf::RenderWindow &window);

  // Whether the window shows the canvas's pixels one for one: its size and
  // its view are the grid's.
  bool fits(const sf::RenderWindow &window) const;

  // The cells of the frame being drawn, in order.
  void add(const CanvasCell &cell) {
    pending.push_back(cell);
    if (pending_composable && !composable(cell))
      pending_composable = false;
  }
  // The same, with the recipe the cell was made from, for recalling it.
  void add(const CanvasCell &cell, const CellRecipe &recipe);
  // Takes the shape into the frame, after the cells so far, when it can be
  // filled in memory exactly as the batch would draw it in the window (see
  // CanvasWays::compose_shapes); false, taking nothing, when it cannot: then
  // the frame goes to the window another way.
  bool addShape(const sf::Shape &shape, sf::RenderWindow &window);
  // The same for a polygon given by its points where the window puts them,
  // drawn as the triangles from its first point.
  bool addPolygon(const sf::Vector2f *polygon, std::size_t count, sf::Color color,
                  sf::RenderWindow &window);
  bool hasPendingShapes() const { return !pending_shapes.empty(); }
  // The frame's cells and shapes so far, in their order, for the batch.
  void addPendingTo(DrawBatch &to) const;
  // Adds the cell the recipe made when it was last asked for at this point of
  // a frame; false, adding nothing, when it was not.
  bool addRecalled(const CellRecipe &recipe);
  // The cells asked for next are the first of a frame.
  void startRecalling() { recall_next = 0; }
  const std::vector<CanvasCell> &getPending() const { return pending; }
  // Whether every cell of the frame so far sits on whole pixels (and so can be
  // composed in memory, with its shapes).
  bool isPendingComposable() const { return pending_composable; }
  // The frame goes to the window another way: its cells are dropped, and the
  // next frame is shown even when it matches the canvas.
  void abandonFrame();

  // Frames of cells off whole pixels drawn in the window as the batch draws
  // them, outside the canvas. The cells last abandoned are what the window
  // shows on clear_color, drawn in the window by the batch and nothing else.
  void keepAbandonedAsShown(sf::Color clear_color);
  // Whether the window shows the pending frame already (kept as above, the
  // same cells on the same colour, and shown again less than REFRESH_FRAMES
  // frames ago): then the frame is dropped, and need not be drawn or shown.
  bool dropIfShownInWindow(sf::Color clear_color);
  // A frame that the window shows already but that is due to be shown again
  // (dropIfShownInWindow() said no only for that): shown from the copy of the
  // window's pixels taken the last time it was drawn, when there is one. True
  // when shown so (the frame is dropped); false when it must be drawn again,
  // and then the window's pixels are copied once drawn (copyWindowIfWanted()).
  bool showWindowCopy(sf::RenderWindow &window, sf::Color clear_color);
  // With the frame drawn in the window and not yet shown: keeps its pixels
  // when showWindowCopy() asked for them.
  void copyWindowIfWanted(sf::RenderWindow &window);

  // Composes what changed, copies the canvas into the window and shows it,
  // with the frame started on clear_color. Returns the draw calls handed to
  // the window: 0 when nothing changed and the window already shows it.
  int present(sf::RenderWindow &window, sf::Color clear_color);

  // Pixels composed in memory for the last frame presented (all of them for
  // a new picture), and pixels drawn again in the render texture.
  long getComposedPixels() const { return composed_pixels; }
  long getRedrawnPixels() const { return redrawn_pixels; }

  // The ways every canvas uses from its next frame on (a test hook).
  static void setWays(const CanvasWays &new_ways);
  static CanvasWays getWays();

 private:
  void forgetPending();
  void clearPending();
  Texel texel(sf::Color color) const;
  bool framebufferOver(sf::RenderWindow &window, const sf::Texture &texture);
  bool copyWindowTopRowFirst(sf::RenderWindow &window, const sf::Texture &texture);
  bool makePictureTexture(sf::RenderWindow &window);
  bool composable(const CanvasCell &cell) const;
  const GlyphStamp &stamp(char32_t code) const;
  const PixelBox &extent(char32_t code);
  void captureStamps(sf::RenderWindow &window, const std::vector<char32_t> &codes);
  void captureNewStamps(sf::RenderWindow &window);
  bool farOutside(sf::Vector2f point) const;
  PixelBox rectangleBox(const CanvasCell &cell) const;
  PixelBox glyphBox(const CanvasCell &cell) const;
  void drawLines(const CanvasCell &cell, const PixelBox &clip);
  const std::vector<LinePiece> &linesOf(const CanvasCell &cell);
  PixelBox bounds(const CanvasCell &cell);
  template <typename Mark>
  void matchInOrder(Mark &mark) const;
  std::vector<PixelBox> changedBands();
  const std::vector<PixelBox> &pendingBounds();
  bool shapesFillAsWindow(sf::RenderWindow &window);
  bool sameShapePlaces() const;
  void compose(const PixelBox &clip);
  void sortIntoBands();
  void composeInBands(const PixelBox &clip);
  void composeBands(const PixelBox &clip, std::atomic<int> &next, int past);
  HelperThread *helperFor(int bands);
  void drawShape(const FixedPoint *points, std::size_t count, sf::Color color, const PixelBox &box,
                 const PixelBox &clip);
  void drawCell(const CanvasCell &cell, const PixelBox &clip);
  void upload(int top, int bottom);
  bool makeRenderTexture();
  void redraw(const std::vector<PixelBox> &boxes);
  int copyToWindow(sf::RenderWindow &window, const sf::Texture &source, bool top_row_first);
  void freeIdleWay(sf::RenderWindow &window, bool composing);

  const sf::Font *p_font;
  unsigned int character_size;
  int width, height;
  std::vector<std::uint8_t> pixels;        // RGBA, top row first.
  std::unique_ptr<sf::Texture> p_texture;  // The composed picture, uploaded.
  bool window_order;                       // The picture in memory and its texture hold blue first.
  std::unique_ptr<sf::RenderTexture> p_render_texture;  // For frames of cells off whole pixels.
  int idle_frames;  // Frames the other way of making pictures has gone unused.
  bool render_texture_failed;
  DrawBatch batch;
  unsigned int framebuffer;  // Reads the texture shown, in the window's context; 0 until made.
  unsigned int framebuffer_texture;
  bool framebuffer_failed;
  std::vector<CanvasCell> pending;
  struct Recalled {
    CellRecipe recipe;
    CanvasCell cell;
    bool composable;
  };
  std::vector<Recalled> recalled;        // The cells made at each point of recent frames.
  std::size_t recall_next;               // The point of the frame reached.
  std::vector<PixelBox> pending_bounds;  // Found when first needed.
  bool pending_composable;
  std::vector<CanvasShape> pending_shapes;
  std::vector<sf::Vector2f> pending_points;  // As handed to the batch.
  std::vector<FixedPoint> pending_fixed;     // Where the rasteriser takes them.
  WindowMapping mapping;
  int shape_probe;  // Whether the window fills shapes as the canvas does: -1 until checked.
  // The frame's cells and shapes by band of rows (sortIntoBands()).
  struct BandShape {
    static const std::size_t HELD = 6;
    std::size_t after;
    sf::Color color;
    PixelBox box;
    std::size_t count;
    const FixedPoint *p_points;  // In the frame's list, or null for those held here.
    FixedPoint points[HELD];
  };
  std::vector<std::vector<std::uint32_t>> band_cells;
  std::vector<std::vector<BandShape>> band_shapes;
  std::unique_ptr<HelperThread> p_helper_thread;  // Made at the first large part with shapes.
  std::vector<CanvasCell> shown;                  // The cells of the picture the canvas holds.
  std::vector<CanvasShape> shown_shapes;
  std::vector<FixedPoint> shown_fixed;
  sf::Color shown_clear;
  bool picture_valid;
  bool picture_composed;  // Held in memory (and the texture), else in the render texture.
  bool window_shows_canvas;
  int unshown_frames;
  long composed_pixels;
  long redrawn_pixels;
  std::unordered_map<char32_t, GlyphStamp> stamps;
  std::unordered_map<char32_t, PixelBox> extents;
  // The first code points' entries, found without hashing.
  mutable std::array<const GlyphStamp *, 128> ascii_stamps;
  std::array<const PixelBox *, 128> ascii_extents;
  std::vector<CanvasCell> abandoned;  // The cells of the frame last abandoned.
  sf::Color abandoned_clear;
  bool window_shows_abandoned;  // Drawn alone in the window, and shown there since.
  int abandoned_unshown_frames;
  // The window's pixels for the frame last abandoned, to show it again with
  // one copy instead of drawing its cells again.
  std::unique_ptr<sf::Texture> p_window_copy;
  bool window_copy_valid;
  bool window_copy_wanted;
  bool window_copy_window_order;  // The copy's texture holds blue first.
  bool window_copy_top_first;     // The copy's first row is the window's top one.
};

}  // namespace ov

#endif
