#ifndef OV_SHAPE_H
#define OV_SHAPE_H

#include <memory>
#include <string>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/Rgb.h>

namespace ov {

/// The figures a Shape draws. The int base keeps a type read from text (any number)
/// defined to load.
enum ShapeType : int {
  UNDEFINED_SHAPE = -1,  ///< No figure: nothing is drawn.
  CIRCLE = 0,            ///< A filled circle.
  SQUARE = 1,            ///< A filled square.
  TRIANGLE = 2,          ///< A filled triangle.
};

/// A filled geometric figure drawn in window pixels at an object's position,
/// in one of the named colours or in a true colour, with an opacity.
class Shape {
 public:
  /// An opaque white circle as large as a glyph (the cell's smaller side times the font
  /// scale, in pixels).
  Shape();

  ///@{
  /// The figure. Other values than the four types are refused with a warning in the log.
  ShapeType getType() const;
  void setType(ShapeType new_type);
  ///@}
  ///@{
  /// The colour: one of the named colours, or CUSTOM for the components set below.
  Color getColor() const;
  void setColor(Color new_color);
  ///@}
  /// Switches the colour to CUSTOM with these components, 0 to 255.
  void setColor(unsigned char r, unsigned char g, unsigned char b);
  /// Switches the colour to CUSTOM with this true colour; as setColor(r, g, b).
  void setColor(Rgb new_color);
  /// The true colour the figure is drawn in: a named colour's, or CUSTOM's own.
  Rgb getRgb() const;
  ///@{
  /// The figure's size, in pixels (a circle's radius, a square's or triangle's extent).
  float getSize() const;
  void setSize(float new_size);
  ///@}
  ///@{
  /// The opacity, from 0 (transparent) to 255 (opaque).
  unsigned char getOpacity() const;
  void setOpacity(unsigned char new_opacity);
  ///@}

  /// Draws the figure into the display manager's window at the world position (cells),
  /// through the view. Without a window (headless) it draws nothing.
  void draw(Vector world_pos);

 private:
  Color color;
  unsigned char red;
  unsigned char green;
  unsigned char blue;
  ShapeType type;
  float size;
  unsigned char opacity;
  // The figure's points around its corner, kept while its type and size stay
  // (shared by copies).
  struct Outline;
  std::shared_ptr<const Outline> p_outline;
};

/// "circle", "square", "triangle", or "undefined" for anything else.
std::string toString(Shape shape);

}  // namespace ov

#endif
