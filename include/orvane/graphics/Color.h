#ifndef OV_COLOR_H
#define OV_COLOR_H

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

}  // namespace ov

#endif
