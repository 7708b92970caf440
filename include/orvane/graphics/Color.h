#ifndef OV_COLOR_H
#define OV_COLOR_H

#include <string>

namespace ov {

/// The eight colours a character can be drawn in, plus CUSTOM for callers that set the red,
/// green and blue components themselves. The underlying type is int because values outside the
/// list reach the conversions (and are refused there), so loading one must stay defined
/// behaviour.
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

/// The colour a text file names: "black" ... "white", and "default" for white; names are lower
/// case. True with the colour set; false (the colour untouched) for any other text.
bool colorFromName(const std::string &name, Color &color);
/// The components of "#rrggbb", two hexadecimal digits each (0 to 255) in either case. True
/// with r, g and b set; false (the components untouched) for any other text.
bool colorFromHex(const std::string &text, unsigned char &r, unsigned char &g, unsigned char &b);

}  // namespace ov

#endif
