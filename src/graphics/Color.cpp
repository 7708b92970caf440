/*
 * Converts colour text to values and back: a hex colour or a basic colour name parses to Rgb, and
 * toHex writes six lowercase hex digits after '#'.
 */
#include <orvane/graphics/Color.h>

#include <cstdio>

#include <orvane/core/text.h>
#include <orvane/graphics/Rgb.h>

namespace ov {

bool colorFromName(const std::string &name, Color &color) {
  const char *const names[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan"};
  for (int i = BLACK; i <= CYAN; i++) {
    if (name == names[i]) {
      color = (Color)i;
      return true;
    }
  }
  // Both names give WHITE, which the table's loop stops short of.
  if (name == "white" || name == "default") {
    color = WHITE;
    return true;
  }
  return false;
}

bool colorFromHex(const std::string &text, unsigned char &r, unsigned char &g, unsigned char &b) {
  // A negative result is taken as failure; otherwise the value holds 0xRRGGBB, so 0x12ab34 gives r
  // 0x12, g 0xab, b 0x34.
  int rgb = hexColorToInt(text);
  if (rgb < 0)
    return false;
  r = (unsigned char)(rgb >> 16);
  g = (unsigned char)(rgb >> 8);
  b = (unsigned char)rgb;
  return true;
}

bool rgbFromText(const std::string &text, Rgb &color) {
  // Hex is tried before names, and color is left untouched when neither parses.
  Rgb parsed;
  if (colorFromHex(text, parsed.r, parsed.g, parsed.b)) {
    color = parsed;
    return true;
  }
  Color named;
  if (colorFromName(text, named)) {
    color = toRgb(named);
    return true;
  }
  return false;
}

std::string toHex(Rgb color) {
  // Seven characters plus the terminator.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r, color.g, color.b);
  return text;
}

}  // namespace ov
