#include <orvane/graphics/Shape.h>

#include <cmath>
#include <cstddef>

#include <SFML/Graphics.hpp>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>

namespace ov {

namespace {

// One drawing shape serves every Shape: draw() reconfigures it each time, so
// drawing allocates nothing. Made on first use, kept for the program's life.
sf::CircleShape &drawingShape() {
  static sf::CircleShape shape(0, 30);
  return shape;
}

// The cell side in pixels. Before the display has started it knows no window
// size, so the configured one (which it will copy at start-up) stands in.
float cellSide() {
  float width = charWidth();
  float height = charHeight();
  if (width <= 0 || height <= 0) {
    Config &config = Config::getInstance();
    int columns = config.getWindowHorizontalChars();
    int rows = config.getWindowVerticalChars();
    width = columns > 0 ? (float)config.getWindowHorizontalPixels() / (float)columns : 0;
    height = rows > 0 ? (float)config.getWindowVerticalPixels() / (float)rows : 0;
  }
  return std::trunc(width < height ? width : height);
}

// A circle takes one point per pixel of size, from 3 to 10. Clamped as a
// float first: converting an out-of-range (or NaN) float to int is undefined.
std::size_t circlePoints(float size) {
  if (!(size >= 3))
    return 3;
  if (size > 10)
    return 10;
  return (std::size_t)size;
}

// A circle's or a triangle's points and radius on the drawing shape (a
// triangle is a circle of three points, half the size across).
std::size_t roundPoints(ShapeType type, float size) {
  return type == CIRCLE ? circlePoints(size) : 3;
}
float roundRadius(ShapeType type, float size) { return type == CIRCLE ? size : size / 2; }

}  // namespace

struct Shape::Outline {
  ShapeType type;
  float size;
  std::size_t count;
  sf::Vector2f points[10];  // A circle's are at most 10 (circlePoints()).
};

Shape::Shape()
    : color(WHITE),
      red(255),
      green(255),
      blue(255),
      type(CIRCLE),
      size(cellSide() * Config::getInstance().getFontScale()),
      opacity(255) {}

ShapeType Shape::getType() const { return type; }

void Shape::setType(ShapeType new_type) {
  if (new_type != UNDEFINED_SHAPE && new_type != CIRCLE && new_type != SQUARE &&
      new_type != TRIANGLE) {
    LogManager::getInstance().writeLog("Shape::setType(): Unknown shape type %d. Ignoring.",
                                       (int)new_type);
    return;
  }
  type = new_type;
}

Color Shape::getColor() const { return color; }

void Shape::setColor(Color new_color) { color = new_color; }

void Shape::setColor(unsigned char r, unsigned char g, unsigned char b) {
  color = CUSTOM;
  red = r;
  green = g;
  blue = b;
}

void Shape::setColor(Rgb new_color) { setColor(new_color.r, new_color.g, new_color.b); }

Rgb Shape::getRgb() const { return color == CUSTOM ? Rgb{red, green, blue} : toRgb(color); }

float Shape::getSize() const { return size; }

void Shape::setSize(float new_size) { size = new_size; }

unsigned char Shape::getOpacity() const { return opacity; }

void Shape::setOpacity(unsigned char new_opacity) { opacity = new_opacity; }

void Shape::draw(Vector world_pos) {
  LogManager &log = LogManager::getInstance();
  DisplayManager &display = DisplayManager::getInstance();
  if (!display.hasWindow()) {
    log.writeLog(5, "Shape::draw(): DisplayManager window not defined.");
    return;
  }
  Vector p = spacesToPixels(world_pos - DisplayManager::getInstance().getViewCorner());
  if (color != CUSTOM)
    colorToRGB(color, red, green, blue);

  float s = size;
  if ((type == CIRCLE || type == TRIANGLE) && display.composesShapes()) {
    // The same points as the drawing shape below gives the display, asked for
    // once while the type and size stay, and moved to the corner as the
    // shape's own transform moves them.
    if (!p_outline || p_outline->type != type || !(p_outline->size == s)) {
      sf::CircleShape &shape = drawingShape();
      std::size_t count = roundPoints(type, s);
      shape.setPointCount(count);
      shape.setRadius(roundRadius(type, s));
      auto outline = std::make_shared<Outline>();
      outline->type = type;
      outline->size = s;
      outline->count = count;
      for (std::size_t i = 0; i < count; i++)
        outline->points[i] = shape.getPoint(i);
      p_outline = outline;
    }
    // The shape's transform is a translation to the corner: it adds the
    // corner to each point (its zero terms change no sum but a zero's sign).
    float left = p.getX() - s / 2, top = p.getY() - s / 2;
    sf::Vector2f polygon[10];
    for (std::size_t i = 0; i < p_outline->count; i++)
      polygon[i] = sf::Vector2f(p_outline->points[i].x + left, p_outline->points[i].y + top);
    log.writeLog(20, "Shape::draw(): Drawing at (%.2f, %.2f)", p.getX(), p.getY());
    display.drawPolygon(polygon, p_outline->count, sf::Color(red, green, blue, opacity));
    return;
  }

  sf::CircleShape &shape = drawingShape();
  shape.setFillColor(sf::Color(red, green, blue, opacity));
  // Positions are the shape's top-left corner; its origin stays at (0, 0).
  // Circles and triangles clear the square's turn, so that what they look like
  // does not depend on what was drawn before them.
  switch (type) {
    case CIRCLE:
    case TRIANGLE:
      // Each setter recomputes every point: only what changes is set.
      if (shape.getPointCount() != roundPoints(type, s))
        shape.setPointCount(roundPoints(type, s));
      if (shape.getRadius() != roundRadius(type, s))
        shape.setRadius(roundRadius(type, s));
      shape.setRotation(0);
      shape.setPosition(p.getX() - s / 2, p.getY() - s / 2);
      break;
    case SQUARE: {
      shape.setPointCount(4);
      shape.setRadius(s / 2);
      shape.setRotation(45);
      // The drawn side follows the font scale; a scale of 0 or less would make
      // the radius infinite or negative, so the half size stays then.
      float scale = Config::getInstance().getFontScale();
      if (scale > 0)
        shape.setRadius(s / scale);
      shape.setPosition(p.getX() + s / 2, p.getY() - s / 1.75f);
      break;
    }
    default:  // No type: drawn as the last draw left the shape.
      break;
  }
  log.writeLog(20, "Shape::draw(): Drawing at (%.2f, %.2f)", p.getX(), p.getY());
  display.drawShape(shape);
}

std::string toString(Shape shape) {
  switch (shape.getType()) {
    case CIRCLE: return "circle";
    case SQUARE: return "square";
    case TRIANGLE: return "triangle";
    default: return "undefined";
  }
}

}  // namespace ov
