#ifndef OV_VIEW_OBJECT_H
#define OV_VIEW_OBJECT_H

#include <string>

#include <orvane/events/Event.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/world/Object.h>

namespace ov {

// The nine screen places a view object can sit at.
enum ViewObjectLocation : int {
  UNDEFINED_LOCATION = -1,  // Placed by setPosition instead.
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

// How the frame around a view object is drawn: dashes and bars (corners left
// empty), or box-drawing lines, single, double or with rounded corners.
enum BorderStyle : int {
  BORDER_ASCII = 0,
  BORDER_SINGLE,
  BORDER_DOUBLE,
  BORDER_ROUNDED,
};

// Index of each view attribute's modified flag; they follow the object's own.
enum ViewObjectAttribute : int {
  VIEW_STRING,
  VALUE,
  BORDER,
  COLOR,
  LOCATION,
  DRAW_VALUE,
};
const int VIEW_ATTRIBUTE_COUNT = 6;

// A heads-up display item: a label and an optional value, drawn at a fixed
// place on the screen whatever the view shows, optionally framed, and updated
// by view events whose tag is its label. Its position is in view cells.
class ViewObject : public Object {
 public:
  ViewObject();

  // In view cells; detaches the object from its location.
  int setPosition(Vector new_position) override;
  // Takes view events tagged with the label; anything else goes to Object.
  int eventHandler(const Event *p_event) override;
  // Draws the text centred on the position, with its frame when bordered.
  int draw() override;
  // The object's items, then the view attributes' ("VIEW_STRING," ... "DRAW_VALUE,").
  std::string serialize(std::string attr) override;
  int deserialize(std::string text) override;

  using Object::isModified;
  bool isModified() const override;
  virtual bool isModified(ViewObjectAttribute attribute) const;

  // Moves the object to one of the nine screen places; others are ignored.
  void setLocation(int new_location);
  int getLocation() const;

  void setViewString(std::string new_view_string);
  std::string getViewString() const;
  void setValue(int new_value);
  int getValue() const;
  void setDrawValue(bool new_draw_value = true);
  bool getDrawValue() const;
  void setBorder(bool new_border);
  bool getBorder() const;
  // BORDER_ASCII by default; others outside the list are ignored. Written
  // with the border ("view_border_style") when it is not the default.
  void setBorderStyle(BorderStyle new_border_style);
  BorderStyle getBorderStyle() const;
  void setColor(Color new_color);
  Color getColor() const;

 protected:
  using Object::setModified;
  void setModified(ViewObjectAttribute attribute, bool value = true);
  // Frames the width x height cells whose top-left cell is at the world
  // position, in the border style and the object's colour; the sum of the
  // drawing calls' results.
  int drawBorder(Vector top_left, int width, int height) const;

 private:
  std::string text() const;
  // Whether serialize(attr) writes the view attribute; clears its flag if so.
  bool writes(const std::string &attr, ViewObjectAttribute attribute);

  std::string view_string;
  int value;
  bool draw_value;
  bool border;
  BorderStyle border_style;
  Color color;
  int location;
  bool modified[VIEW_ATTRIBUTE_COUNT];
};

}  // namespace ov

#endif
