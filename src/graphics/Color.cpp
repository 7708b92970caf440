#include <orvane/graphics/Color.h>

#include <cstdio>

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
  if (name == "white" || name == "default") {
    color = WHITE;
    return true;
  }
  return false;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

bool colorFromHex(const std::string &text, unsigned char &r, unsigned char &g, unsigned char &b) {
  if (text.size() != 7 || text[0] != '#')
    return false;
  int values[3];
  for (int i = 0; i < 3; i++) {
    int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0)
      return false;
    values[i] = high * 16 + low;
  }
  r = (unsigned char)values[0];
  g = (unsigned char)values[1];
  b = (unsigned char)values[2];
  return true;
}

bool rgbFromText(const std::string &text, Rgb &color) {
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
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r, color.g, color.b);
  return text;
}

}  // namespace ov
