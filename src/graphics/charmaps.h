#ifndef OV_GRAPHICS_CHARMAPS_H
#define OV_GRAPHICS_CHARMAPS_H

// The character orders that bitmap tilesets and REXPaint pictures are written in.

namespace ov {

/// Code page 437 index (0-255) to its Unicode code point.
extern const char32_t CP437_TO_UNICODE[256];

/// Tile k of a 32 x 8 libtcod sheet to its code point; 0 for a tile that holds none.
extern const char32_t TCOD_LAYOUT_TO_UNICODE[256];

/// The code page 437 index of a code point, or -1 when code page 437 has none.
int unicodeToCp437(char32_t code_point);

}  // namespace ov

#endif
