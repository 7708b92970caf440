#ifndef OV_FRAME_H
#define OV_FRAME_H

#include <optional>
#include <string>
#include <vector>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/Rgb.h>

namespace ov {

/// The colours of a frame's cells, one entry per cell, row by row; an entry without a value is a
/// cell without a colour of its own.
typedef std::vector<std::optional<Rgb>> CellColors;

/// One picture of width x height cells, each one Unicode code point, stored
/// row by row: row i, column j is cell i * width + j. A frame without cells is
/// empty.
///
/// A frame may colour its cells itself. With foregrounds, a cell that has one is
/// drawn in it, the others in the colour the frame is drawn in. With
/// backgrounds, a cell that has one is painted in it and a cell that has none
/// keeps what was drawn below it (only its glyph is drawn). A frame without
/// backgrounds paints every cell in the window's background colour, and a frame
/// without any cell colours draws exactly as the named-colour calls always have.
class Frame {
 public:
  /// An empty frame: 0 x 0 cells.
  Frame();
  /// A frame of new_width x new_height cells from UTF-8 text, one code point per cell, row by
  /// row (a byte that is not UTF-8 becomes U+FFFD). The sizes are taken as given: the text
  /// should hold width x height code points.
  Frame(int new_width, int new_height, std::string frame_str);
  /// A frame of new_width x new_height cells from code points, one per cell, row by row.
  Frame(int new_width, int new_height, std::u32string new_cells);

  ///@{
  /// The width, in cells.
  int getWidth() const;
  void setWidth(int new_width);
  ///@}
  ///@{
  /// The height, in cells.
  int getHeight() const;
  void setHeight(int new_height);
  ///@}

  ///@{
  /// The cells as UTF-8 text, row by row. For an ASCII frame that is one char per cell, so
  /// character i * width + j is row i, column j; a frame with other code points has more bytes
  /// than cells (use getCells() to index those). Setting it keeps the size.
  std::string getString() const;
  void setString(std::string new_frame_str);
  ///@}
  ///@{
  /// The cells as code points, one per cell, row by row. Setting them keeps the size.
  std::u32string getCells() const;
  void setCells(std::u32string new_cells);
  ///@}
  /// The code point in row y, column x; 0 outside the frame.
  char32_t getCell(int x, int y) const;

  ///@{
  /// The cells' own foregrounds, one per cell, row by row; empty (the default) when every cell
  /// is drawn in the frame's colour. A cell past the end of the list has none.
  CellColors getForegrounds() const;
  void setForegrounds(CellColors colors);
  ///@}
  ///@{
  /// The cells' own backgrounds, one per cell, row by row; empty (the default) when every cell
  /// is painted in the window's background colour. With backgrounds set, a cell without one
  /// (or past the end of the list) keeps what is below it.
  CellColors getBackgrounds() const;
  void setBackgrounds(CellColors colors);
  ///@}
  /// Whether any cell colours are set (foregrounds or backgrounds).
  bool hasCellColors() const;

  /// Draws the frame centred on the position (world cells) in the colour, skipping cells that
  /// hold the transparent code point (0 for none). Cells with a foreground or background of
  /// their own are drawn in it (see the class). 0 (also for an empty frame), or -1 at the
  /// first cell that could not be drawn (before start-up, or headless).
  int draw(Vector position, Color color, char32_t transparency) const;
  /// As draw(Vector, Color, char32_t), in the colour r, g, b (each 0 to 255).
  int draw(Vector position, unsigned char r, unsigned char g, unsigned char b,
           char32_t transparency) const;
  /// As draw(Vector, Color, char32_t), in the true colour color.
  int draw(Vector position, Rgb color, char32_t transparency) const;

 private:
  int width;
  int height;
  std::u32string cells;
  CellColors foregrounds;
  CellColors backgrounds;
};

}  // namespace ov

#endif
