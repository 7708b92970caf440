#ifndef OV_COLOR_H
#define OV_COLOR_H

#include <string>

namespace ov {

// The eight colours a character can be drawn in, plus CUSTOM for callers that
// set the red, green and blue components themselves. The underlying type is
// int because values outside the list reach the conversions (and are refused
// there), so loading one must stay defined behaviour.
enum Color : int {
  BLACK = 0,
  RED,
  GREEN,
  YELLOW,
  BLUE,
  MAGENTA,
  CYAN,
  WHITE,
  CUSTOM,
};

// The names text files use: "black" ... "white", and "default" for white.
// False (the colour untouched) for any other text; names are lower case.
bool colorFromName(const std::string &name, Color &color);
// "#rrggbb", two hexadecimal digits per component in either case. False (the
// components untouched) for any other text.
bool colorFromHex(const std::string &text, unsigned char &r, unsigned char &g, unsigned char &b);

}  // namespace ov

#endif
