#ifndef OV_GRAPHICS_UTILITY_H
#define OV_GRAPHICS_UTILITY_H

// Colours in the window library's terms, and the size of one character cell.

#include <SFML/Graphics/Color.hpp>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>

namespace ov {

/// colorToRGB leaves r, g and b untouched for CUSTOM and for values outside the
/// list; colorToSFML gives white for those.
void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b);
sf::Color colorToSFML(Color color);

/// One character cell in window pixels, from the display manager's window size.
/// 0 while that size is unknown (before start-up) or has no cells.
float charWidth();
float charHeight();
/// Cells to pixels and back. An axis whose cell size is 0 converts to 0.
Vector spacesToPixels(Vector spaces);
Vector pixelsToSpaces(Vector pixels);

}  // namespace ov

#endif
