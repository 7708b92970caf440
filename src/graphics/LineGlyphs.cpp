#include "graphics/LineGlyphs.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

enum Weight { NONE = 0, LIGHT = 1, HEAVY = 2, DOUBLE = 3 };

// The arms of each box-drawing character from U+2500, as the weights of its
// left, right, up and down arm. Dashed lines are solid lines cut into dashes
// (dashCount); rounded corners are corners with the corner left out; the
// diagonals have no arms.
const char *const ARMS[128] = {
    "1100", "2200", "0011", "0022",                                  // ─ ━ │ ┃
    "1100", "2200", "0011", "0022",                                  // ┄ ┅ ┆ ┇
    "1100", "2200", "0011", "0022",                                  // ┈ ┉ ┊ ┋
    "0101", "0201", "0102", "0202",                                  // ┌ ┍ ┎ ┏
    "1001", "2001", "1002", "2002",                                  // ┐ ┑ ┒ ┓
    "0110", "0210", "0120", "0220",                                  // └ ┕ ┖ ┗
    "1010", "2010", "1020", "2020",                                  // ┘ ┙ ┚ ┛
    "0111", "0211", "0121", "0112", "0122", "0221", "0212", "0222",  // ├ ┝ ┞ ┟ ┠ ┡ ┢ ┣
    "1011", "2011", "1021", "1012", "1022", "2021", "2012", "2022",  // ┤ ┥ ┦ ┧ ┨ ┩ ┪ ┫
    "1101", "2101", "1201", "2201", "1102", "2102", "1202", "2202",  // ┬ ┭ ┮ ┯ ┰ ┱ ┲ ┳
    "1110", "2110", "1210", "2210", "1120", "2120", "1220", "2220",  // ┴ ┵ ┶ ┷ ┸ ┹ ┺ ┻
    "1111", "2111", "1211", "2211", "1121", "1112", "1122", "2121",  // ┼ ┽ ┾ ┿ ╀ ╁ ╂ ╃
    "1221", "2112", "1212", "2212", "2221", "2122", "1222", "2222",  // ╄ ╅ ╆ ╇ ╈ ╉ ╊ ╋
    "1100", "2200", "0011", "0022",                                  // ╌ ╍ ╎ ╏
    "3300", "0033", "0301", "0103", "0303", "3001", "1003", "3003",  // ═ ║ ╒ ╓ ╔ ╕ ╖ ╗
    "0310", "0130", "0330", "3010", "1030", "3030",                  // ╘ ╙ ╚ ╛ ╜ ╝
    "0311", "0133", "0333", "3011", "1033", "3033",                  // ╞ ╟ ╠ ╡ ╢ ╣
    "3301", "1103", "3303", "3310", "1130", "3330", "3311", "1133",  // ╤ ╥ ╦ ╧ ╨ ╩ ╪ ╫
    "3333",                                                          // ╬
    "0101", "1001", "1010", "0110",                                  // ╭ ╮ ╯ ╰
    "0000", "0000", "0000",                                          // ╱ ╲ ╳
    "1000", "0010", "0100", "0001", "2000", "0020", "0200", "0002",  // ╴ ╵ ╶ ╷ ╸ ╹ ╺ ╻
    "1200", "0012", "2100", "0021",                                  // ╼ ╽ ╾ ╿
};

int dashCount(char32_t code) {
  if (code >= 0x2504 && code <= 0x2507)
    return 3;
  if (code >= 0x2508 && code <= 0x250B)
    return 4;
  if (code >= 0x254C && code <= 0x254F)
    return 2;
  return 1;
}

// Builds pieces in "along" and "across" coordinates of one arm's axis, and
// turns them into the cell's x and y.
struct Builder {
  int width, height, t;
  std::vector<LinePiece> &out;
  bool rounded;  // Arms stop a line short of the corner they would share.

  void add(bool horizontal, int along0, int along1, int across0, int across1,
           unsigned char alpha = 255) {
    LinePiece p = horizontal ? LinePiece{along0, across0, along1, across1, alpha}
                             : LinePiece{across0, along0, across1, along1, alpha};
    p.left = std::max(p.left, 0);
    p.top = std::max(p.top, 0);
    p.right = std::min(p.right, width);
    p.bottom = std::min(p.bottom, height);
    if (p.left < p.right && p.top < p.bottom)
      out.push_back(p);
  }

  // Where a stroke of the weight starts across an axis of that length, so
  // that it sits on the middle: the same in every cell of a row or column.
  int strokeStart(int length, int weight) const { return (length - strokeWidth(weight)) / 2; }
  int strokeWidth(int weight) const { return (weight == DOUBLE ? 3 : weight) * t; }

  // One arm, from the cell's edge (left or up when !positive) to the middle,
  // where it meets the strokes across it (before and after: up and down for
  // a horizontal arm, left and right for a vertical one).
  void arm(bool horizontal, bool positive, int weight, int across_before, int across_after) {
    if (weight == NONE)
      return;
    int along = horizontal ? width : height, across = horizontal ? height : width;
    int start = strokeStart(across, weight);
    int crossing = std::max(across_before, across_after);
    if (weight != DOUBLE || crossing != DOUBLE) {
      // Into the strokes across, or to the middle when there are none.
      int joint_weight = crossing == NONE ? LIGHT : crossing;
      int joint = strokeStart(along, joint_weight);
      int from = positive ? joint : 0;
      int to = positive ? along : joint + strokeWidth(joint_weight);
      if (rounded) {
        from += positive ? t : 0;
        to -= positive ? 0 : t;
      }
      if (weight == DOUBLE) {
        add(horizontal, from, to, start, start + t);
        add(horizontal, from, to, start + 2 * t, start + 3 * t);
      } else {
        add(horizontal, from, to, start, start + strokeWidth(weight));
      }
      return;
    }
    // Double lines meeting double lines: each line turns into the nearer of
    // the crossing pair where an arm goes that way, and runs on to the
    // farther one where none does.
    int joint = strokeStart(along, DOUBLE);
    const int sides[2] = {across_before, across_after};
    for (int line = 0; line < 2; line++) {
      bool turns = sides[line] == DOUBLE;
      int from = positive ? (turns ? joint + 2 * t : joint) : 0;
      int to = positive ? along : (turns ? joint + t : joint + 3 * t);
      int line_start = start + 2 * t * line;
      add(horizontal, from, to, line_start, line_start + t);
    }
  }

  // Cuts the straight line built so far into dashes along its axis.
  void dash(bool horizontal, int count) {
    std::vector<LinePiece> whole;
    whole.swap(out);
    int along = horizontal ? width : height;
    int gap = std::max(1, along / count / 3);
    for (const LinePiece &p : whole)
      for (int k = 0; k < count; k++) {
        int from = along * k / count, to = along * (k + 1) / count - gap;
        if (horizontal)
          add(true, from, to, p.top, p.bottom);
        else
          add(false, from, to, p.left, p.right);
      }
  }

  // A diagonal as a run of short pieces, one per pixel row.
  void diagonal(bool rising) {
    for (int y = 0; y < height; y++) {
      int row = rising ? height - 1 - y : y;
      int x0 = width * row / height, x1 = (width * (row + 1) + height - 1) / height;
      int left = x0 - (t - 1) / 2, right = std::max(x1, x0 + 1) + t / 2;
      add(true, left, right, y, y + 1);
    }
  }

  void box(char32_t code) {
    const char *arms = ARMS[code - 0x2500];
    int l = arms[0] - '0', r = arms[1] - '0', u = arms[2] - '0', d = arms[3] - '0';
    if (code >= 0x2571 && code <= 0x2573) {
      if (code != 0x2572)
        diagonal(true);
      if (code != 0x2571)
        diagonal(false);
      return;
    }
    rounded = code >= 0x256D && code <= 0x2570;
    arm(true, false, l, u, d);
    arm(true, true, r, u, d);
    arm(false, false, u, l, r);
    arm(false, true, d, l, r);
    int dashes = dashCount(code);
    if (dashes > 1)
      dash(l != NONE, dashes);
  }

  // k eighths of a length, rounded: the same split for a piece and its complement.
  static int eighths(int length, int k) { return (length * k + 4) / 8; }

  void quadrants(bool upper_left, bool upper_right, bool lower_left, bool lower_right) {
    int x = eighths(width, 4), y = eighths(height, 4);
    if (upper_left)
      add(true, 0, x, 0, y);
    if (upper_right)
      add(true, x, width, 0, y);
    if (lower_left)
      add(true, 0, x, y, height);
    if (lower_right)
      add(true, x, width, y, height);
  }

  void block(char32_t code) {
    int w = width, h = height;
    if (code == 0x2580)
      add(true, 0, w, 0, eighths(h, 4));        // ▀
    else if (code >= 0x2581 && code <= 0x2588)  // ▁ ... █: lower eighths
      add(true, 0, w, eighths(h, 8 - (int)(code - 0x2580)), h);
    else if (code >= 0x2589 && code <= 0x258F)  // ▉ ... ▏: left eighths
      add(true, 0, eighths(w, 8 - (int)(code - 0x2588)), 0, h);
    else if (code == 0x2590)
      add(true, eighths(w, 4), w, 0, h);        // ▐
    else if (code >= 0x2591 && code <= 0x2593)  // ░ ▒ ▓: 25, 50, 75 % of the colour
      add(true, 0, w, 0, h, (unsigned char)(code == 0x2591 ? 64 : code == 0x2592 ? 128 : 191));
    else if (code == 0x2594)
      add(true, 0, w, 0, eighths(h, 1));  // ▔
    else if (code == 0x2595)
      add(true, eighths(w, 7), w, 0, h);  // ▕
    else {
      // ▖ ▗ ▘ ▙ ▚ ▛ ▜ ▝ ▞ ▟, as upper left, upper right, lower left, lower right.
      static const char *const QUADRANTS[10] = {"0010", "0001", "1000", "1011", "1001",
                                                "1110", "1101", "0100", "0110", "0111"};
      const char *q = QUADRANTS[code - 0x2596];
      quadrants(q[0] == '1', q[1] == '1', q[2] == '1', q[3] == '1');
    }
  }
};

}  // namespace

int lineThickness(float cw, float ch) {
  float smaller = cw < ch ? cw : ch;
  int t = (int)std::lround(smaller / 8);
  return t < 1 ? 1 : t;
}

void linePieces(char32_t code, int width, int height, int thickness,
                std::vector<LinePiece> &pieces) {
  pieces.clear();
  if (!isLineGlyph(code) || width <= 0 || height <= 0)
    return;
  Builder builder{width, height, thickness < 1 ? 1 : thickness, pieces, false};
  if (code < 0x2580)
    builder.box(code);
  else
    builder.block(code);
}

LineGlyphs::LineGlyphs() : thickness(1) {}

void LineGlyphs::reset(int new_thickness) {
  thickness = new_thickness;
  cache.clear();
}

const std::vector<LinePiece> &LineGlyphs::get(char32_t code, int width, int height) {
  // Cells are at most a few sizes (12.8-pixel cells come 12 and 13 wide).
  std::uint64_t key = ((std::uint64_t)code << 40) | ((std::uint64_t)(width & 0xFFFFF) << 20) |
                      (std::uint64_t)(height & 0xFFFFF);
  auto found = cache.find(key);
  if (found != cache.end())
    return found->second;
  std::vector<LinePiece> &pieces = cache[key];
  linePieces(code, width, height, thickness, pieces);
  return pieces;
}

}  // namespace ov
