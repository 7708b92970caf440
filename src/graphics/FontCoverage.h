#ifndef OV_FONT_COVERAGE_H
#define OV_FONT_COVERAGE_H

#include <string>

namespace ov {

// Which code points a font file has glyphs for, asked of the font's own
// character map. The window library draws the font's replacement glyph for
// the others without saying so; the display uses this to say it once. Also
// the font's ascent and descent, which the window library does not give.
class FontCoverage {
 public:
  FontCoverage();
  ~FontCoverage();

  // false when the file cannot be read as a font: then every code point counts as covered.
  bool open(const std::string &font_file);
  void close();
  bool has(char32_t code) const;
  // The font's ascent and descent (both positive, whole pixels rounded up) at
  // a character size in pixels. False when the font is not open.
  bool verticalMetrics(unsigned int character_size, int &ascent, int &descent) const;

 private:
  FontCoverage(const FontCoverage &) = delete;
  FontCoverage &operator=(const FontCoverage &) = delete;

  void *p_library;  // FT_Library and FT_Face, kept out of the header.
  void *p_face;
};

}  // namespace ov

#endif
