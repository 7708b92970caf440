/*
 * A label for the screen that shows a view string, optionally followed by an integer value,
 * centred at its position, with an optional frame in one of four glyph styles. Every setter
 * records which attribute changed in the modified flags. serialize writes an attribute when
 * serialSelects accepts it for the requested selection and that flag, then clears the flag.
 * deserialize replays stored items through the same setters, so the flags and the derived
 * placement follow. A named location becomes a position taken from the world view's size, and any
 * other position change forgets it.
 */
#include <orvane/world/ViewObject.h>

#include <climits>

#include <orvane/core/AttributeText.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/core/utf8.h>
#include <orvane/events/EventView.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/world/WorldManager.h>
#include <orvane/world/utility.h>

namespace ov {

namespace {

// a + b, held at the ends of the int range instead of overflowing.
int saturatingAdd(int a, int b) {
  // Every pair of ints sums exactly in long long, so the clamp sees the true sum: INT_MAX + 1
  // gives INT_MAX instead of wrapping to INT_MIN.
  long long sum = (long long)a + (long long)b;
  if (sum > INT_MAX)
    return INT_MAX;
  if (sum < INT_MIN)
    return INT_MIN;
  return (int)sum;
}

// What each border style draws: the rows above and below, the bars beside,
// and the corners top left, top right, bottom left, bottom right (none for
// the dashes and bars).
struct BorderGlyphs {
  char32_t horizontal, vertical;
  char32_t corners[4];
};
// drawBorder indexes this table by border_style directly, so each row's position must equal its
// BorderStyle value; setBorderStyle keeps the style within BORDER_ASCII .. BORDER_ROUNDED.
const BorderGlyphs BORDER_GLYPHS[] = {
    {U'-', U'|', {0, 0, 0, 0}},
    {U'─', U'│', {U'┌', U'┐', U'└', U'┘'}},
    {U'═', U'║', {U'╔', U'╗', U'╚', U'╝'}},
    {U'─', U'│', {U'╭', U'╮', U'╰', U'╯'}},
};

// Applies a "#rrggbb" item; anything else is logged and skipped.
template <typename Apply>
void readRgb(const std::string &item, const char *key, Apply apply) {
  Rgb color;
  // Callers pass only non-empty items, so item[0] is in range.
  if (item[0] == '#' && rgbFromText(item, color)) {
    LogManager::getInstance().writeLog(10, "ViewObject::deserialize(): %s is %s", key,
                                       item.c_str());
    apply(color);
    return;
  }
  LogManager::getInstance().writeLog(
      "ViewObject::deserialize(): Warning! %s '%s' is not a colour as #rrggbb. Ignored.", key,
      item.c_str());
}

// The selection token of each view attribute, in the order of ViewObjectAttribute.
const char *const VIEW_ATTRIBUTE_TOKEN[VIEW_ATTRIBUTE_COUNT] = {
    "VIEW_STRING,", "VALUE,", "BORDER,", "COLOR,", "LOCATION,", "DRAW_VALUE,"};

}  // namespace

// The object is spectral at the top altitude, so it sits above everything and collides with
// nothing.
ViewObject::ViewObject() {
  view_object = true;
  setSolidness(SPECTRAL);
  setAltitude(MAX_ALTITUDE);
  setType("ViewObject");
  border = true;
  border_style = BORDER_ASCII;
  value = 0;
  color = WHITE;
  rgb = rgb::WHITE;
  own_border_color = false;
  location = UNDEFINED_LOCATION;
  draw_value = true;
  // Runs after border is set because the chosen row depends on it; setPosition inside it clears
  // location, and setLocation then stores TOP_CENTER.
  setLocation(TOP_CENTER);
  // Set after setLocation, so every attribute, not only LOCATION, starts out as modified.
  for (bool &flag : modified)
    flag = true;
  registerInterest(VIEW_EVENT);
}

void ViewObject::setModified(ViewObjectAttribute attribute, bool flag) {
  modified[attribute] = flag;
}

bool ViewObject::isModified(ViewObjectAttribute attribute) const {
  // An attribute outside the flag array reads as unmodified instead of indexing past it.
  if (attribute < 0 || attribute >= VIEW_ATTRIBUTE_COUNT)
    return false;
  return modified[attribute];
}

bool ViewObject::isModified() const {
  for (int i = 0; i < VIEW_ATTRIBUTE_COUNT; i++) {
    LogManager::getInstance().writeLog(10, "ViewObject::isModified(): %d is %s", i,
                                       modified[i] ? "true" : "false");
    // Any set view flag answers true without consulting the base object's own state.
    if (modified[i])
      return true;
  }
  return Object::isModified();
}

void ViewObject::setLocation(int new_location) {
  if (new_location < TOP_LEFT || new_location > BOTTOM_RIGHT) {
    LogManager::getInstance().writeLog(
        "ViewObject::setLocation(): Warning! Location out of range (%d). Ignored.", new_location);
    return;
  }
  Box view = WorldManager::getInstance().getView();
  float h = view.getHorizontal();
  float v = view.getVertical();

  // Columns at one, three and five sixths of the view; rows at the top, the
  // middle and the bottom, one row further in when the frame needs room.
  const float sixths[] = {1, 3, 5};
  // location % 3 picks the column and location / 3 the row: in an 80 by 24 view, location 5 gives
  // x = 80 * 5 / 6 ≈ 66.7 and row 1, so y = 12 with a border and 11 without.
  float x = h * sixths[new_location % 3] / 6;
  if (new_location == CENTER_CENTER)
    x = h / 2;
  float y;
  switch (new_location / 3) {
    case 0: y = border ? 1 : 0; break;
    case 1: y = border ? v / 2 : v / 2 - 1; break;
    default: y = border ? v - 2 : v - 1; break;
  }
  // setPosition marks the location undefined, so location must be stored after it, or the named
  // place would be lost.
  setPosition(Vector(x, y));
  location = new_location;
  setModified(LOCATION);
}

int ViewObject::getLocation() const { return location; }

int ViewObject::setPosition(Vector new_position) {
  // Returning before location is cleared keeps a named location when the position is set to where
  // the object already is.
  if (new_position == getPosition())
    return 0;
  location = UNDEFINED_LOCATION;
  int result = Object::setPosition(new_position);
  setModified(LOCATION);
  return result;
}

void ViewObject::setViewString(std::string new_view_string) {
  // An unchanged string leaves VIEW_STRING unflagged; the same string is also the tag that
  // eventHandler matches.
  if (new_view_string == view_string)
    return;
  view_string = new_view_string;
  setModified(VIEW_STRING);
}

std::string ViewObject::getViewString() const { return view_string; }

void ViewObject::setValue(int new_value) {
  if (new_value == value)
    return;
  value = new_value;
  setModified(VALUE);
}

int ViewObject::getValue() const { return value; }

void ViewObject::setDrawValue(bool new_draw_value) {
  // Unlike the other setters, this one flags DRAW_VALUE even when the value is unchanged.
  draw_value = new_draw_value;
  setModified(DRAW_VALUE);
}

bool ViewObject::getDrawValue() const { return draw_value; }

void ViewObject::setBorder(bool new_border) {
  if (new_border == border)
    return;
  border = new_border;
  setModified(BORDER);
  // Every location's row depends on the border, so a placed object moves.
  if (location != UNDEFINED_LOCATION)
    setLocation(location);
}

bool ViewObject::getBorder() const { return border; }

void ViewObject::setBorderStyle(BorderStyle new_border_style) {
  if (new_border_style < BORDER_ASCII || new_border_style > BORDER_ROUNDED ||
      new_border_style == border_style)
    return;
  border_style = new_border_style;
  setModified(BORDER);
}

BorderStyle ViewObject::getBorderStyle() const { return border_style; }

void ViewObject::setColor(Color new_color) {
  if (new_color == color)
    return;
  color = new_color;
  setModified(COLOR);
}

Color ViewObject::getColor() const { return color; }

void ViewObject::setColor(Rgb new_color) {
  // The rgb is compared only when the colour is already CUSTOM, so switching from a named colour
  // always flags COLOR.
  if (color == CUSTOM && new_color == rgb)
    return;
  color = CUSTOM;
  rgb = new_color;
  setModified(COLOR);
}

// For a named colour the result is converted, so callers get concrete components either way.
Rgb ViewObject::getRgb() const { return color == CUSTOM ? rgb : toRgb(color); }

void ViewObject::setBorderColor(Rgb new_color) {
  if (own_border_color && new_color == border_rgb)
    return;
  own_border_color = true;
  border_rgb = new_color;
  setModified(BORDER);
}

// Without a colour of its own, the frame follows the text colour.
Rgb ViewObject::getBorderColor() const { return own_border_color ? border_rgb : getRgb(); }

std::string ViewObject::text() const {
  // With a border, a space on each side keeps the text off the bars: "HP" with value 7 gives " HP
  // 7 ", six cells.
  if (border && draw_value)
    return " " + view_string + " " + ov::toString(value) + " ";
  if (border)
    return " " + view_string + " ";
  if (draw_value)
    return view_string + " " + ov::toString(value);
  return view_string;
}

int ViewObject::draw() {
  DisplayManager &display = DisplayManager::getInstance();
  std::string shown = text();
  Vector p = viewToWorld(getPosition());
  int result = color == CUSTOM ? display.drawString(p, shown, JUSTIFY_CENTER, rgb)
                               : display.drawString(p, shown, JUSTIFY_CENTER, color);
  if (!border)
    return result;
  // The frame hugs the text, which drawString started n / 2 cells left of p.
  int n = (int)utf8Length(shown);
  // For " HP 7 ", n is 6, so the frame's inside starts at p.x − 3, and drawBorder puts the bars at
  // p.x − 4 and p.x + 3 and the rows at p.y − 1 and p.y + 1; the draw results are summed.
  return result + drawBorder(Vector(p.getX() - (float)(n / 2), p.getY()), n, 1);
}

int ViewObject::drawBorder(Vector top_left, int width, int height) const {
  const BorderGlyphs &glyphs = BORDER_GLYPHS[border_style];
  std::string row;
  for (int i = 0; i < width; i++)
    appendUtf8(row, glyphs.horizontal);
  float x = top_left.getX(), y = top_left.getY();
  // The frame lies wholly outside the box, so the rows cover only the width cells above and below
  // it, and the four corner cells are left for the corner glyphs.
  float left = x - 1, right = x + (float)width, top = y - 1, bottom = y + (float)height;
  int result = drawFrameString(Vector(x, top), row);
  result += drawFrameString(Vector(x, bottom), row);
  for (int i = 0; i < height; i++) {
    result += drawFrameChar(Vector(left, y + (float)i), glyphs.vertical);
    result += drawFrameChar(Vector(right, y + (float)i), glyphs.vertical);
  }
  // The ASCII style has zero corners and leaves the corner cells undrawn.
  if (glyphs.corners[0] == 0)
    return result;
  const Vector corners[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  for (int i = 0; i < 4; i++)
    result += drawFrameChar(corners[i], glyphs.corners[i]);
  return result;
}

// The frame in a named colour goes through the named-colour calls, as it
// always did; in a true colour through the true-colour ones.
int ViewObject::drawFrameString(Vector world_pos, const std::string &row) const {
  DisplayManager &display = DisplayManager::getInstance();
  // A frame colour of its own, or a CUSTOM text colour, goes through the true-colour call via
  // getBorderColor; otherwise the named colour is used.
  if (own_border_color || color == CUSTOM)
    return display.drawString(world_pos, row, JUSTIFY_LEFT, getBorderColor());
  return display.drawString(world_pos, row, JUSTIFY_LEFT, color);
}

int ViewObject::drawFrameChar(Vector world_pos, char32_t glyph) const {
  DisplayManager &display = DisplayManager::getInstance();
  if (own_border_color || color == CUSTOM)
    return display.drawChar(world_pos, glyph, getBorderColor());
  return display.drawChar(world_pos, glyph, color);
}

bool ViewObject::writes(const std::string &attr, ViewObjectAttribute attribute) {
  // Clearing the flag here means that an attribute, once written, is left out of later writes that
  // depend on its flag until a setter flags it again.
  if (!serialSelects(attr, VIEW_ATTRIBUTE_TOKEN[attribute], isModified(attribute)))
    return false;
  setModified(attribute, false);
  return true;
}

std::string ViewObject::serialize(std::string attr) {
  LogManager::getInstance().writeLog(25, "ViewObject::serialize(): attr is '%s'", attr.c_str());
  std::string text = Object::serialize(attr);
  if (writes(attr, VIEW_STRING))
    text += "view_string:" + view_string + ",";
  if (writes(attr, VALUE))
    text += "view_value:" + ov::toString(value) + ",";
  if (writes(attr, BORDER)) {
    text += "view_border:" + ov::toString(border) + ",";
    // Style and frame colour are written only when they differ from the defaults; their setters
    // flag BORDER, so they travel in that group.
    if (border_style != BORDER_ASCII)
      text += "view_border_style:" + ov::toString((int)border_style) + ",";
    if (own_border_color)
      text += "view_border_rgb:" + toHex(border_rgb) + ",";
  }
  if (writes(attr, COLOR)) {
    text += "view_color:" + ov::toString((int)color) + ",";
    if (color == CUSTOM)
      text += "view_rgb:" + toHex(rgb) + ",";
  }
  if (writes(attr, LOCATION))
    text += "view_location:" + ov::toString(location) + ",";
  if (writes(attr, DRAW_VALUE))
    text += "view_draw_value:" + ov::toString(draw_value) + ",";
  return text;
}

int ViewObject::deserialize(std::string text) {
  LogManager &log = LogManager::getInstance();
  const AttributeText attributes(text);
  // Base attributes are applied first; the view items below then go through the setters, so each
  // applied item flags its attribute.
  int result = applyAttributes(attributes, text);
  std::string item = attributes.get("view_string");
  if (!item.empty()) {
    log.writeLog(10, "ViewObject::deserialize(): view_string is %s", item.c_str());
    setViewString(item);
  }
  if (!(item = attributes.get("view_value")).empty()) {
    log.writeLog(10, "ViewObject::deserialize(): value is %d", toInt(item));
    setValue(toInt(item));
  }
  if (!(item = attributes.get("view_border")).empty()) {
    log.writeLog(10, "ViewObject::deserialize(): border is %s", item.c_str());
    // Anything but "true" turns the border off, and setBorder moves an object that has a named
    // location.
    setBorder(item == "true");
  }
  if (!(item = attributes.get("view_border_style")).empty()) {
    log.writeLog(10, "ViewObject::deserialize(): border style is %d", toInt(item));
    setBorderStyle((BorderStyle)toInt(item));
  }
  if (!(item = attributes.get("view_border_rgb")).empty())
    readRgb(item, "view_border_rgb", [this](Rgb c) { setBorderColor(c); });
  if (!(item = attributes.get("view_color")).empty()) {
    log.writeLog(10, "ViewObject::deserialize(): color is %d", toInt(item));
    setColor((Color)toInt(item));
  }
  // Read after view_color, so a stored rgb becomes the final colour, while a view_color of CUSTOM
  // on its own keeps the previous rgb.
  if (!(item = attributes.get("view_rgb")).empty())
    readRgb(item, "view_rgb", [this](Rgb c) { setColor(c); });
  if (!(item = attributes.get("view_location")).empty()) {
    log.writeLog(10, "ViewObject::deserialize(): location is %d", toInt(item));
    // Applied after the border, so the row chosen for the location matches the restored border.
    setLocation(toInt(item));
  }
  if (!(item = attributes.get("view_draw_value")).empty()) {
    log.writeLog(10, "ViewObject::deserialize(): draw_value is %s", item.c_str());
    setDrawValue(item == "true");
  }
  return result;
}

int ViewObject::eventHandler(const Event *p_event) {
  if (p_event->getType() != VIEW_EVENT)
    return Object::eventHandler(p_event);
  const EventView *p_view_event = dynamic_cast<const EventView *>(p_event);
  if (!p_view_event) {
    LogManager::getInstance().writeLog(
        "ViewObject::eventHandler(): Error! Dynamic cast to EventView failed.");
    return 0;
  }
  // Only events whose tag equals view_string exactly are handled; others return 0.
  if (p_view_event->getTag() != view_string)
    return 0;
  // A delta adds with saturation, so a value of INT_MAX − 1 plus 5 stays at INT_MAX; otherwise the
  // event's value replaces the current one.
  if (p_view_event->getDelta())
    setValue(saturatingAdd(value, p_view_event->getValue()));
  else
    setValue(p_view_event->getValue());
  return 1;
}

}  // namespace ov
