#ifndef OV_SHAPE_H
#define OV_SHAPE_H

#include <string>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>

namespace ov {

/// The int base keeps a type read from text (any number) defined to load.
enum ShapeType : int {
  UNDEFINED_SHAPE = -1,
  CIRCLE = 0,
  SQUARE = 1,
  TRIANGLE = 2,
};

/// A filled geometric figure drawn in window pixels at an object's position,
/// in one of the named colours or in custom components, with an opacity.
class Shape {
 public:
  Shape();

  ShapeType getType() const;
  /// Other values than the four types are refused with a warning.
  void setType(ShapeType new_type);
  Color getColor() const;
  void setColor(Color new_color);
  /// Switches the colour to CUSTOM with these components.
  void setColor(unsigned char r, unsigned char g, unsigned char b);
  float getSize() const;
  void setSize(float new_size);  ///< In pixels.
  unsigned char getOpacity() const;
  void setOpacity(unsigned char new_opacity);  ///< 0 transparent ... 255 opaque.

  /// Draws into the display manager's window at the world position.
  void draw(Vector world_pos);

 private:
  Color color;
  unsigned char red;
  unsigned char green;
  unsigned char blue;
  ShapeType type;
  float size;
  unsigned char opacity;
};

/// "circle", "square", "triangle", or "undefined" for anything else.
std::string toString(Shape shape);

}  // namespace ov

#endif
