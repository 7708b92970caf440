#ifndef OV_RESOURCES_REX_IMAGE_H
#define OV_RESOURCES_REX_IMAGE_H

// REXPaint pictures (.xp): gzip of a version, a layer count and per layer its
// size and cells, column by column, each cell a code page 437 glyph index and
// foreground and background bytes, all little-endian. A magenta background
// marks a cell its layer leaves transparent.

#include <cstddef>
#include <string>
#include <vector>

#include <orvane/graphics/Rgb.h>

namespace ov {

/// One cell of a picture, its layers merged.
struct RexCell {
  char32_t glyph = ' ';         ///< The character as a Unicode code point.
  Rgb foreground;               ///< The glyph's colour.
  Rgb background;               ///< The cell's colour; magenta when it has none.
  bool has_background = false;  ///< False where every layer left the cell transparent.
};

/// A picture with its layers merged top over bottom, row by row.
struct RexImage {
  int width = 0;               ///< Cells across.
  int height = 0;              ///< Cells down.
  std::vector<RexCell> cells;  ///< width x height cells, row after row.

  /// The cell at column x, row y (both inside the picture).
  const RexCell &at(int x, int y) const { return cells[(size_t)y * width + x]; }
};

/// The largest picture the reader takes: cells a side, and layers.
const int REX_MAX_SIDE = 4096;
const int REX_MAX_LAYERS = 64;  ///< See REX_MAX_SIDE.

/// The background that marks a transparent cell.
constexpr Rgb REX_TRANSPARENT{255, 0, 255};

/// Reads a REXPaint file into image, its layers merged. 0; or -1 with a log line naming the file
/// and the fault (not gzip, cut short, damaged, an unknown version, no layers, too many layers,
/// a layer too large or of another size than the first, a glyph that is no character), image
/// untouched.
int readRexPaint(const std::string &file, RexImage &image);

/// The same for a file's bytes in memory; `name` stands for the file in log lines.
int readRexPaint(const unsigned char *data, std::size_t size, const std::string &name,
                 RexImage &image);

/// Writes image as a one-layer REXPaint file: glyphs as code page 437 indices (a code point
/// code page 437 lacks becomes '?', logged once per code point), a cell without background
/// magenta. 0, or -1 logged when the file cannot be written (no file is left then).
int writeRexPaint(const std::string &file, const RexImage &image);

}  // namespace ov

#endif
