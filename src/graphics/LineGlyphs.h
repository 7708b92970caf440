#ifndef OV_LINE_GLYPHS_H
#define OV_LINE_GLYPHS_H

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ov {

// One rectangle of a line or block character, in pixels from the cell's
// top-left corner, [left, right) x [top, bottom). Alpha 255 is solid; the
// shades are one rectangle blended over the cell at 25, 50 or 75 %.
struct LinePiece {
  int left, top, right, bottom;
  unsigned char alpha;
};

// Box drawing (U+2500 to U+257F) and block elements (U+2580 to U+259F): drawn
// as rectangles on the cell's own pixels instead of the font's glyphs, so that
// neighbouring cells join without a gap whatever the font and the cell size.
inline bool isLineGlyph(char32_t code) { return code >= 0x2500 && code <= 0x259F; }

// The thickness of a light line in cells of cw x ch pixels: an eighth of the
// cell's smaller side, at least one pixel. Heavy lines are twice as thick;
// double lines are two light lines a light line apart.
int lineThickness(float cw, float ch);

// The pieces of a line or block character in a cell of width x height pixels.
void linePieces(char32_t code, int width, int height, int thickness,
                std::vector<LinePiece> &pieces);

// The pieces worked out once per character and cell size.
class LineGlyphs {
 public:
  LineGlyphs();
  // For a new cell size: forgets what was worked out.
  void reset(int new_thickness);
  const std::vector<LinePiece> &get(char32_t code, int width, int height);

 private:
  int thickness;
  std::unordered_map<std::uint64_t, std::vector<LinePiece>> cache;
};

}  // namespace ov

#endif
