/*
 * Opens a font file with FreeType and keeps the library and face handles as untyped pointers, so
 * the header needs no FreeType include. open() frees any earlier face first, and close() frees
 * both handles and nulls them; the destructor calls close(). has() asks the Unicode character map
 * for a glyph index, and verticalMetrics() sets the face's pixel size and reads ascent and descent
 * from it.
 */
#include "graphics/FontCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace ov {

FontCoverage::FontCoverage() : p_library(nullptr), p_face(nullptr) {}

FontCoverage::~FontCoverage() { close(); }

bool FontCoverage::open(const std::string &font_file) {
  close();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return false;
  FT_Face face = nullptr;
  if (FT_New_Face(library, font_file.c_str(), 0, &face) != 0 ||
      FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    if (face)
      FT_Done_Face(face);
    FT_Done_FreeType(library);
    return false;
  }
  p_library = library;
  p_face = face;
  return true;
}

void FontCoverage::close() {
  if (p_face)
    FT_Done_Face((FT_Face)p_face);
  if (p_library)
    FT_Done_FreeType((FT_Library)p_library);
  p_face = nullptr;
  p_library = nullptr;
}

bool FontCoverage::has(char32_t code) const {
  if (!p_face)
    return true;
  // Glyph index 0 is FreeType's missing glyph, so any other index means the font has the code
  // point.
  return FT_Get_Char_Index((FT_Face)p_face, (FT_ULong)code) != 0;
}

bool FontCoverage::verticalMetrics(unsigned int character_size, int &ascent, int &descent) const {
  FT_Face face = (FT_Face)p_face;
  if (!face || FT_Set_Pixel_Sizes(face, 0, character_size) != 0)
    return false;
  // 26.6 fixed point, already on whole pixels for a scalable font; rounded
  // up in case a font is not.
  ascent = (int)((face->size->metrics.ascender + 63) >> 6);
  // The descender is negative in FreeType, so it is negated; adding 63 before the shift rounds up,
  // e.g. 1000 (15.625 px) gives 1063 >> 6 = 16.
  descent = (int)((-face->size->metrics.descender + 63) >> 6);
  return true;
}

}  // namespace ov
