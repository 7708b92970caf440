#ifndef OV_RGB_H
#define OV_RGB_H

#include <string>

#include <orvane/graphics/Color.h>

namespace ov {

/// A true colour: 8-bit red, green and blue. An aggregate, so `ov::Rgb{255, 136, 0}` works;
/// `ov::Rgb{}` is black.
struct Rgb {
  unsigned char r = 0;  ///< Red, 0 to 255.
  unsigned char g = 0;  ///< Green, 0 to 255.
  unsigned char b = 0;  ///< Blue, 0 to 255.
};

/// True when every component is the same.
constexpr bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
/// True when any component differs.
constexpr bool operator!=(Rgb a, Rgb b) { return !(a == b); }

/// The eight named colours as true colours, the very values the named-colour calls draw.
namespace rgb {
constexpr Rgb BLACK{0, 0, 0};        ///< ov::BLACK.
constexpr Rgb RED{255, 0, 0};        ///< ov::RED.
constexpr Rgb GREEN{0, 255, 0};      ///< ov::GREEN.
constexpr Rgb YELLOW{255, 255, 0};   ///< ov::YELLOW.
constexpr Rgb BLUE{0, 0, 255};       ///< ov::BLUE.
constexpr Rgb MAGENTA{255, 0, 255};  ///< ov::MAGENTA.
constexpr Rgb CYAN{0, 255, 255};     ///< ov::CYAN.
constexpr Rgb WHITE{255, 255, 255};  ///< ov::WHITE.
}  // namespace rgb

/// The true colour of a named colour, BLACK to WHITE. CUSTOM and values outside the list give
/// white, as drawing them always has.
constexpr Rgb toRgb(Color color) {
  switch (color) {
    case BLACK: return rgb::BLACK;
    case RED: return rgb::RED;
    case GREEN: return rgb::GREEN;
    case YELLOW: return rgb::YELLOW;
    case BLUE: return rgb::BLUE;
    case MAGENTA: return rgb::MAGENTA;
    case CYAN: return rgb::CYAN;
    default: return rgb::WHITE;
  }
}

/// A colour as text files write it: "#rrggbb" (either case) or a colour name colorFromName()
/// knows ("black" ... "white", "default"). True with the colour set; false (the colour
/// untouched) for any other text, such as "#12345", "#gg0000" or an unknown name.
bool rgbFromText(const std::string &text, Rgb &color);

/// The colour as "#rrggbb", lower case.
std::string toHex(Rgb color);

}  // namespace ov

#endif
