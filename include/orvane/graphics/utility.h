#ifndef OV_GRAPHICS_UTILITY_H
#define OV_GRAPHICS_UTILITY_H

// Colours in the window library's terms, and the size of one character cell.

#include <SFML/Graphics/Color.hpp>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>

namespace ov {

/// The named colour's red, green and blue, 0 to 255. Leaves r, g and b untouched for
/// CUSTOM and for values outside the list.
void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b);
/// The named colour as the window library's colour; white for CUSTOM and for values
/// outside the list.
sf::Color colorToSFML(Color color);
/// The width of one character cell in window pixels, from the display manager's window
/// size. 0 while that size is unknown (before start-up) or has no cells.
float charWidth();
/// The height of one character cell in window pixels; 0 as for charWidth().
float charHeight();
/// Cells to pixels. An axis whose cell size is 0 converts to 0.
Vector spacesToPixels(Vector spaces);
/// Pixels to cells. An axis whose cell size is 0 converts to 0.
Vector pixelsToSpaces(Vector pixels);

}  // namespace ov

#endif
