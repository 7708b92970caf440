#ifndef OV_UTILITY_H
#define OV_UTILITY_H

// The engine's free functions: geometry tests, text helpers, colour
// conversions, the cell size on screen, and the helpers that place objects in
// the world and the view.

#include <string>

#include <SFML/Graphics/Color.hpp>

#include <orvane/geometry/Box.h>
#include <orvane/geometry/Circle.h>
#include <orvane/geometry/Line.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>

namespace ov {

class Object;

// Geometry. Every range is closed: edges belong to their boxes.
bool valueInRange(float value, float min, float max);
bool boxContainsPosition(Box box, Vector position);
bool boxContainsBox(Box outer, Box inner);
bool boxIntersectsBox(Box a, Box b);
bool lineIntersectsLine(Line line1, Line line2);
bool lineIntersectsBox(Line line, Box box);
bool circleIntersectsBox(Circle circle, Box box);  // Only the box's corners count.
float distance(Vector a, Vector b);

// Objects in the world.
Box getWorldBox(const Object *p_o);
Box getWorldBox(const Object *p_o, Vector where);
float distance(const Object *p_o1, const Object *p_o2);  // -1 when either is missing.
Vector getNormal(const Object *p_o, const Object *p_other);

// World and view coordinates.
Vector worldToView(Vector world_pos);
Vector viewToWorld(Vector view_pos);

// Colours. colorToRGB leaves r, g and b untouched for CUSTOM and for values
// outside the list; colorToSFML gives white for those.
void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b);
sf::Color colorToSFML(Color color);

// One character cell in window pixels, from the display manager's window size.
// 0 while that size is unknown (before start-up) or has no cells.
float charWidth();
float charHeight();
// Cells to pixels and back. An axis whose cell size is 0 converts to 0.
Vector spacesToPixels(Vector spaces);
Vector pixelsToSpaces(Vector pixels);

// Text helpers. match() keeps one parse between calls: call it with the text and
// an empty key to parse, then with an empty text and each key to look up.
std::string match(std::string text, std::string key);
std::string toString(int i);
std::string toString(float f);
std::string toString(bool b);
std::string toString(char c);

// The atoi and atof rules (leading digits; 0 for text that is no number), but a
// value past the int range is held at its nearest end, and one past float's range
// becomes an infinity of its sign, instead of being undefined.
int toInt(std::string text);
float toFloat(std::string text);
// (int) of a real, truncating toward zero, with the same clamping: a value
// past the int range is held at its nearest end, and NaN gives 0.
int toInt(double value);

}  // namespace ov

#endif
