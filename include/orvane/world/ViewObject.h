#ifndef OV_VIEW_OBJECT_H
#define OV_VIEW_OBJECT_H

#include <string>

#include <orvane/core/Event.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/Rgb.h>
#include <orvane/world/Object.h>

namespace ov {

/// The nine screen places a view object can sit at.
enum ViewObjectLocation : int {
  UNDEFINED_LOCATION = -1,  ///< Placed by setPosition instead.
  TOP_LEFT,
  TOP_CENTER,
  TOP_RIGHT,
  CENTER_LEFT,
  CENTER_CENTER,
  CENTER_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_CENTER,
  BOTTOM_RIGHT,
};

/// How the frame around a view object is drawn: dashes and bars (corners left
/// empty), or box-drawing lines, single, double or with rounded corners.
enum BorderStyle : int {
  BORDER_ASCII = 0,
  BORDER_SINGLE,
  BORDER_DOUBLE,
  BORDER_ROUNDED,
};

/// Index of each view attribute's modified flag; they follow the object's own.
enum ViewObjectAttribute : int {
  VIEW_STRING,
  VALUE,
  BORDER,
  COLOR,
  LOCATION,
  DRAW_VALUE,
};
/// The number of view attributes, and of their modified flags.
const int VIEW_ATTRIBUTE_COUNT = 6;

/// A heads-up display item: a label and an optional value, drawn at a fixed
/// place on the screen whatever the view shows, optionally framed, and updated
/// by view events whose tag is its label. Its position is in view cells.
class ViewObject : public Object {
 public:
  /// A SPECTRAL view object at the top altitude, of type "ViewObject", at TOP_CENTER, framed in
  /// BORDER_ASCII, white, showing its value (0) after an empty label; registered for view
  /// events. Make it with new: the world owns it.
  ViewObject();

  /// In view cells; detaches the object from its location.
  int setPosition(Vector new_position) override;
  /// Takes view events tagged with the label; anything else goes to Object.
  int eventHandler(const Event *p_event) override;
  /// Draws the text centred on the position, with its frame when bordered.
  int draw() override;
  /// The object's items, then the view attributes' ("VIEW_STRING," ... "DRAW_VALUE,").
  std::string serialize(std::string attr) override;
  /// Applies the object's items, then the view attributes'. Always 0; items it cannot read are
  /// logged and skipped.
  int deserialize(std::string text) override;

  using Object::isModified;
  /// True when any attribute, the object's or the view's, is modified.
  bool isModified() const override;
  /// True when the view attribute is modified; false for a number outside them.
  virtual bool isModified(ViewObjectAttribute attribute) const;

  /// Moves the object to one of the nine screen places (a ViewObjectLocation), one row further
  /// in when it is framed; other values are logged and ignored.
  void setLocation(int new_location);
  /// The screen place, or UNDEFINED_LOCATION once setPosition() placed the object.
  int getLocation() const;

  ///@{
  /// The label shown, and the tag of the view events the object takes.
  void setViewString(std::string new_view_string);
  std::string getViewString() const;
  ///@}
  ///@{
  /// The value shown after the label; view events set it or add to it.
  void setValue(int new_value);
  int getValue() const;
  ///@}
  ///@{
  /// Whether the value is shown after the label.
  void setDrawValue(bool new_draw_value = true);
  bool getDrawValue() const;
  ///@}
  ///@{
  /// Whether a frame is drawn around the text.
  void setBorder(bool new_border);
  bool getBorder() const;
  ///@}
  ///@{
  /// How the frame is drawn: BORDER_ASCII by default; values outside the list are ignored.
  /// Written with the border ("view_border_style") when it is not the default.
  void setBorderStyle(BorderStyle new_border_style);
  BorderStyle getBorderStyle() const;
  ///@}
  ///@{
  /// The colour of the text, and of the frame unless it has a colour of its own
  /// (setBorderColor). CUSTOM after setColor(Rgb).
  void setColor(Color new_color);
  Color getColor() const;
  ///@}
  /// Draws the text (and the frame, unless it has a colour of its own) in this true colour;
  /// getColor() becomes CUSTOM. Written as "view_rgb" with "view_color".
  void setColor(Rgb new_color);
  /// The true colour the text is drawn in: a named colour's, or the one setColor(Rgb) gave.
  Rgb getRgb() const;
  /// Draws the frame in this true colour whatever the text's colour. Written as
  /// "view_border_rgb" with the border.
  void setBorderColor(Rgb new_color);
  /// The true colour the frame is drawn in: its own, or the text's.
  Rgb getBorderColor() const;

 protected:
  using Object::setModified;
  /// Sets or clears the view attribute's modified flag.
  void setModified(ViewObjectAttribute attribute, bool value = true);
  /// Frames the width x height cells whose top-left cell is at the world
  /// position, in the border style and the object's colour; the sum of the
  /// drawing calls' results.
  int drawBorder(Vector top_left, int width, int height) const;

 private:
  std::string text() const;
  int drawFrameString(Vector world_pos, const std::string &row) const;
  int drawFrameChar(Vector world_pos, char32_t glyph) const;
  // Whether serialize(attr) writes the view attribute; clears its flag if so.
  bool writes(const std::string &attr, ViewObjectAttribute attribute);

  std::string view_string;
  int value;
  bool draw_value;
  bool border;
  BorderStyle border_style;
  Color color;
  Rgb rgb;  // The text's colour when color is CUSTOM.
  bool own_border_color;
  Rgb border_rgb;
  int location;
  bool modified[VIEW_ATTRIBUTE_COUNT];
};

}  // namespace ov

#endif
