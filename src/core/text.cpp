#include <orvane/core/text.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <orvane/core/LogManager.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>

namespace ov {

bool valueInRange(float value, float min, float max) { return min <= value && value <= max; }

bool boxContainsPosition(Box box, Vector position) {
  Vector c = box.getCorner();
  return valueInRange(position.getX(), c.getX(), c.getX() + box.getHorizontal()) &&
         valueInRange(position.getY(), c.getY(), c.getY() + box.getVertical());
}

bool boxContainsBox(Box outer, Box inner) {
  Vector far_corner = inner.getCorner() + Vector(inner.getHorizontal(), inner.getVertical());
  return boxContainsPosition(outer, inner.getCorner()) && boxContainsPosition(outer, far_corner);
}

bool boxIntersectsBox(Box a, Box b) {
  float ax = a.getCorner().getX(), ay = a.getCorner().getY();
  float bx = b.getCorner().getX(), by = b.getCorner().getY();
  bool x_overlap =
      valueInRange(ax, bx, bx + b.getHorizontal()) || valueInRange(bx, ax, ax + a.getHorizontal());
  bool y_overlap =
      valueInRange(ay, by, by + b.getVertical()) || valueInRange(by, ay, ay + a.getVertical());
  return x_overlap && y_overlap;
}

bool lineIntersectsLine(Line line1, Line line2) {
  Vector a = line1.getP1(), b = line1.getP2();
  Vector c = line2.getP1(), d = line2.getP2();
  float denominator =
      (b.getX() - a.getX()) * (d.getY() - c.getY()) - (d.getX() - c.getX()) * (b.getY() - a.getY());
  if (denominator == 0)  // Parallel or collinear: never counted as crossing.
    return false;
  float r = ((a.getY() - c.getY()) * (d.getX() - c.getX()) -
             (a.getX() - c.getX()) * (d.getY() - c.getY())) /
            denominator;
  float s = ((a.getY() - c.getY()) * (b.getX() - a.getX()) -
             (a.getX() - c.getX()) * (b.getY() - a.getY())) /
            denominator;
  return valueInRange(r, 0, 1) && valueInRange(s, 0, 1);
}

bool lineIntersectsBox(Line line, Box box) {
  float x = box.getCorner().getX(), y = box.getCorner().getY();
  float h = box.getHorizontal(), v = box.getVertical();
  Line edges[4] = {
      Line(Vector(x, y), Vector(x + h, y)),          // top
      Line(Vector(x + h, y), Vector(x + h, y + v)),  // right
      Line(Vector(x, y + v), Vector(x + h, y + v)),  // bottom
      Line(Vector(x, y), Vector(x, y + v)),          // left
  };
  for (const Line &edge : edges)
    if (lineIntersectsLine(line, edge))
      return true;
  return boxContainsPosition(box, line.getP1()) && boxContainsPosition(box, line.getP2());
}

bool circleIntersectsBox(Circle circle, Box box) {
  float x = box.getCorner().getX(), y = box.getCorner().getY();
  float h = box.getHorizontal(), v = box.getVertical();
  Vector corners[4] = {Vector(x, y), Vector(x + h, y), Vector(x, y + v), Vector(x + h, y + v)};
  for (const Vector &corner : corners)
    if (distance(corner, circle.getCenter()) < circle.getRadius())
      return true;
  return false;
}

float distance(Vector a, Vector b) {
  float dx = std::fabs(a.getX() - b.getX());
  float dy = std::fabs(a.getY() - b.getY());
  return std::sqrt(dx * dx + dy * dy);
}

Box getWorldBox(const Object *p_o) { return getWorldBox(p_o, p_o->getPosition()); }

Box getWorldBox(const Object *p_o, Vector where) {
  Box box = p_o->getBox();
  box.setCorner(box.getCorner() + where);
  return box;
}

float distance(const Object *p_o1, const Object *p_o2) {
  if (!p_o1 || !p_o2)
    return -1;
  return distance(p_o1->getPosition(), p_o2->getPosition());
}

Vector getNormal(const Object *p_o, const Object *p_other) {
  Vector velocity = p_o->getVelocity();
  Vector collision_pos = p_o->getPosition();
  Box b2 = getWorldBox(p_other);

  // Halve our way towards the contact point: the furthest fraction of the
  // step at which the mover does not yet touch the obstacle.
  float scale = 0.5f;
  for (int i = 1; i <= 7; i++) {
    Vector step = velocity;
    step.scale(scale);
    Vector temp_pos = p_o->getPosition() + step;
    float adjust = std::pow(0.5f, i);
    if (boxIntersectsBox(getWorldBox(p_o, temp_pos), b2)) {
      scale -= adjust;
    } else {
      collision_pos = temp_pos;
      scale += adjust;
    }
  }

  Box b1 = getWorldBox(p_o, collision_pos);
  float h = b2.getHorizontal(), v = b2.getVertical();
  struct Neighbour {
    float dx, dy;  // Displacement of the neighbour box, in extents.
    Vector normal;
  };
  // Sides before corners: touching a side and a corner gives the side.
  const Neighbour neighbours[8] = {
      {0, -1, Vector(0, -1)}, {0, 1, Vector(0, 1)},     {-1, 0, Vector(-1, 0)},
      {1, 0, Vector(1, 0)},   {-1, -1, Vector(-1, -1)}, {1, -1, Vector(1, -1)},
      {-1, 1, Vector(-1, 1)}, {1, 1, Vector(1, 1)},
  };
  for (const Neighbour &n : neighbours) {
    Box side(b2.getCorner() + Vector(n.dx * h, n.dy * v), h, v);
    if (boxIntersectsBox(b1, side))
      return n.normal;
  }
  LogManager::getInstance().writeLog("getNormal(): collision not detected. Returning (0,0).");
  return Vector(0, 0);
}

Vector worldToView(Vector world_pos) {
  return world_pos - WorldManager::getInstance().getView().getCorner();
}

Vector viewToWorld(Vector view_pos) {
  return view_pos + WorldManager::getInstance().getView().getCorner();
}

namespace {

struct Rgb {
  unsigned char r, g, b;
};

// Indexed by Color, BLACK through WHITE.
const Rgb COLOR_RGB[] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                         {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

bool inColorTable(Color color) { return color >= BLACK && color <= WHITE; }

// Pixels per cell along one axis; 0 when there are no cells to divide into.
float cellSize(int pixels, int chars) {
  if (chars <= 0)
    return 0;
  return (float)pixels / (float)chars;
}

float toSpaces(float pixels, float cell_size) { return cell_size == 0 ? 0 : pixels / cell_size; }

}  // namespace

void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b) {
  if (color == CUSTOM)
    return;
  if (!inColorTable(color)) {
    LogManager::getInstance().writeLog(5, "colorToRGB(): Color %d not supported.", (int)color);
    return;
  }
  r = COLOR_RGB[color].r;
  g = COLOR_RGB[color].g;
  b = COLOR_RGB[color].b;
}

sf::Color colorToSFML(Color color) {
  if (color == CUSTOM) {
    LogManager::getInstance().writeLog(5, "colorToSFML(): Color is CUSTOM.");
    return sf::Color::White;
  }
  if (!inColorTable(color)) {
    LogManager::getInstance().writeLog(5, "colorToSFML(): Color %d not supported.", (int)color);
    return sf::Color::White;
  }
  const Rgb &rgb = COLOR_RGB[color];
  return sf::Color(rgb.r, rgb.g, rgb.b);
}

float charWidth() {
  DisplayManager &dm = DisplayManager::getInstance();
  return cellSize(dm.getHorizontalPixels(), dm.getHorizontalChars());
}

float charHeight() {
  DisplayManager &dm = DisplayManager::getInstance();
  return cellSize(dm.getVerticalPixels(), dm.getVerticalChars());
}

Vector spacesToPixels(Vector spaces) {
  Vector pixels(spaces.getX() * charWidth(), spaces.getY() * charHeight());
  LogManager::getInstance().writeLog(30,
                                     "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
                                     spaces.getX(), spaces.getY(), pixels.getX(), pixels.getY());
  return pixels;
}

Vector pixelsToSpaces(Vector pixels) {
  Vector spaces(toSpaces(pixels.getX(), charWidth()), toSpaces(pixels.getY(), charHeight()));
  LogManager::getInstance().writeLog(30,
                                     "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
                                     pixels.getX(), pixels.getY(), spaces.getX(), spaces.getY());
  return spaces;
}

// match() keeps its parse here between calls.
namespace {
std::vector<std::string> match_keys;
std::vector<std::string> match_values;

bool isBlank(char c) { return std::strchr(" \t\n\v\f\r", c) != nullptr && c != '\0'; }

// Splits at any of the separators, skipping empty pieces, as strtok does.
std::vector<std::string> splitSkippingEmpty(const std::string &text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      if (!piece.empty())
        pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty())
    pieces.push_back(piece);
  return pieces;
}

void parseForMatch(const std::string &text) {
  LogManager &log_manager = LogManager::getInstance();
  std::string stripped;
  for (char c : text)
    if (!isBlank(c))
      stripped += c;

  match_keys.clear();
  match_values.clear();
  int capacity = 1;
  for (char c : stripped)
    if (c == ',')
      capacity++;
  log_manager.writeLog(25, "match(): number of elements allocated is %d", capacity);
  try {
    match_keys.reserve(capacity);
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("match(): unable to allocate key array!");
    return;
  }
  try {
    match_values.reserve(capacity);
  } catch (const std::bad_alloc &) {
    match_keys = std::vector<std::string>();
    log_manager.writeLog("match(): unable to allocate val array!");
    return;
  }

  for (const std::string &element : splitSkippingEmpty(stripped, ',')) {
    log_manager.writeLog(25, "\titem number %d", (int)match_keys.size());
    log_manager.writeLog(28, "\tp_element is '%s' (%p)", element.c_str(),
                         (const void *)element.c_str());
    std::vector<std::string> parts = splitSkippingEmpty(element, ':');
    if (parts.empty())  // A piece of nothing but colons ends the parse.
      break;
    log_manager.writeLog(28, "\ttoken is '%s' (%p)", parts[0].c_str(),
                         (const void *)parts[0].c_str());
    match_keys.push_back(parts[0]);
    log_manager.writeLog(25, "\tkey %s", parts[0].c_str());
    match_values.push_back(parts.size() > 1 ? parts[1] : "");
    log_manager.writeLog(25, "\tval %s", match_values.back().c_str());
  }
  log_manager.writeLog(25, "match(): parsed.");
  for (size_t i = 0; i < match_keys.size(); i++)
    log_manager.writeLog(28, "\t%d  %s : %s", (int)i, match_keys[i].c_str(),
                         match_values[i].c_str());
}
}  // namespace

std::string match(std::string text, std::string key) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(25, "match(\"%s\", \"%s\")", text.c_str(), key.c_str());
  if (!text.empty())
    parseForMatch(text);
  log_manager.writeLog(25, "match(): Looking for match '%s' among %d items.", key.c_str(),
                       (int)match_keys.size());
  for (size_t i = 0; i < match_keys.size(); i++) {
    log_manager.writeLog(28, "match(): %d: %s == %s?", (int)i, match_keys[i].c_str(), key.c_str());
    if (match_keys[i] == key)
      return match_values[i];
  }
  return "";
}

std::string toString(int i) { return std::to_string(i); }

std::string toString(float f) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", f);
  return text;
}

std::string toString(bool b) { return b ? "true" : "false"; }

std::string toString(char c) { return c == '\0' ? "0" : std::string(1, c); }

int toInt(std::string text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);  // Saturates at the long long ends.
  if (value > INT_MAX)
    return INT_MAX;
  return value < INT_MIN ? INT_MIN : (int)value;
}

int toInt(double value) {
  if (std::isnan(value))
    return 0;
  if (value >= (double)INT_MAX)
    return INT_MAX;
  if (value <= (double)INT_MIN)
    return INT_MIN;
  return (int)value;
}

float toFloat(std::string text) {
  double value = std::atof(text.c_str());
  if (value > FLT_MAX)
    return HUGE_VALF;
  if (value < -FLT_MAX)
    return -HUGE_VALF;
  return (float)value;
}

}  // namespace ov
