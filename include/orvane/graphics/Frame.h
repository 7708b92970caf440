#ifndef OV_FRAME_H
#define OV_FRAME_H

#include <string>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>

namespace ov {

// One picture of width x height cells, each one Unicode code point, stored
// row by row: row i, column j is cell i * width + j. A frame without cells is
// empty.
class Frame {
 public:
  Frame();
  // The string is UTF-8: one code point per cell (a byte that is not UTF-8
  // becomes U+FFFD).
  Frame(int new_width, int new_height, std::string frame_str);
  Frame(int new_width, int new_height, std::u32string new_cells);

  int getWidth() const;
  void setWidth(int new_width);
  int getHeight() const;
  void setHeight(int new_height);

  // The cells as UTF-8. For an ASCII frame that is one char per cell, so
  // character i * width + j is row i, column j; a frame with other code points
  // has more bytes than cells (use getCells to index those).
  std::string getString() const;
  void setString(std::string new_frame_str);
  // The cells as code points, one per cell.
  std::u32string getCells() const;
  void setCells(std::u32string new_cells);
  // The code point in row y, column x; 0 outside the frame.
  char32_t getCell(int x, int y) const;

  // Draws the frame centred on the position, skipping cells that hold the
  // transparent code point (0 for none). -1 at the first cell that could not
  // be drawn.
  int draw(Vector position, Color color, char32_t transparency) const;
  int draw(Vector position, unsigned char r, unsigned char g, unsigned char b,
           char32_t transparency) const;

 private:
  int width;
  int height;
  std::u32string cells;
};

}  // namespace ov

#endif
