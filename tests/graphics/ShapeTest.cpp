// Shapes drawn in a real window and read back: where each kind lands, its
// corners, its colour and opacity, and how an object draws its shape.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Shape.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

using ov::Vector;

const float PI = 3.14159265f;

// A filled figure as the window library places a circle shape of n points:
// point i at i * 360 / n degrees from the top, clockwise, around (r, r); then
// turned about (0, 0) and moved to (x, y).
struct Figure {
  int points;
  float radius;
  float x, y;
  float rotation;  // Degrees.

  std::vector<sf::Vector2f> corners() const {
    std::vector<sf::Vector2f> result;
    float turn = rotation * PI / 180;
    for (int i = 0; i < points; i++) {
      float angle = (float)i * 2 * PI / (float)points - PI / 2;
      float lx = radius + radius * std::cos(angle);
      float ly = radius + radius * std::sin(angle);
      result.push_back({x + lx * std::cos(turn) - ly * std::sin(turn),
                        y + lx * std::sin(turn) + ly * std::cos(turn)});
    }
    return result;
  }
};

// The pixels whose painting disagrees with the figure, leaving out those within
// a pixel and a half of an edge, where rasterising may go either way. The view
// shows the drawing region from (left, top), magnified zoom times.
struct Comparison {
  int inside = 0;          // Pixels well inside the figure.
  int painted_inside = 0;  // Of those, the painted ones.
  int mismatches = 0;      // Pixels well inside and not painted, or well outside and painted.
};

template <typename Painted>
Comparison compare(const sf::Image &image, const Figure &figure, float left, float top, float zoom,
                   Painted painted) {
  std::vector<sf::Vector2f> c = figure.corners();
  sf::Vector2f centre(0, 0);
  for (const sf::Vector2f &p : c)
    centre += p / (float)c.size();
  Comparison result;
  float margin = 1.5f / zoom;
  for (unsigned int py = 0; py < image.getSize().y; py++)
    for (unsigned int px = 0; px < image.getSize().x; px++) {
      sf::Vector2f q(left + ((float)px + 0.5f) / zoom, top + ((float)py + 0.5f) / zoom);
      float nearest = 1e9f;
      bool inside = true;
      for (size_t i = 0; i < c.size(); i++) {
        sf::Vector2f a = c[i], b = c[(i + 1) % c.size()];
        sf::Vector2f e = b - a;
        float length = std::sqrt(e.x * e.x + e.y * e.y);
        auto side = [&](sf::Vector2f p) {
          return (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / length;
        };
        float d = side(q) * (side(centre) > 0 ? 1.0f : -1.0f);  // > 0 on the inner side.
        nearest = std::fmin(nearest, std::fabs(d));
        inside = inside && d > 0;
      }
      if (nearest < margin)
        continue;
      bool is_painted = painted(image.getPixel(px, py));
      result.inside += inside;
      result.painted_inside += inside && is_painted;
      if (inside != is_painted)
        result.mismatches++;
    }
  return result;
}

bool red(sf::Color c) { return c.r > 128 && c.b < 128; }

class ShapeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1024 x 768 pixels for 80 x 24 cells: a cell is 12.8 x 32 pixels.
    ovtest::setConfig("headless:false,window_background_color:blue,window_title:OrvaneShapeTest,");
    ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
    ASSERT_EQ(ov::WorldManager::getInstance().startUp(), 0);
    ov::WorldManager::getInstance().setBoundary(ov::Box(Vector(0, 0), 1000, 1000));
    ov::WorldManager::getInstance().setView(ov::Box(Vector(0, 0), 80, 24));
    ov::DisplayManager::getInstance().swapBuffers();
  }
  void TearDown() override {
    ov::WorldManager::getInstance().shutDown();
    ov::DisplayManager::getInstance().shutDown();
  }

  // Cell (10, 5) is pixel (128, 160).
  const Vector at = Vector(10, 5);
  const float px = 128, py = 160;
  ovtest::LogCapture log;
};

TEST(ShapeValue, DefaultsTypesAndNames) {
  ovtest::LogCapture log;
  // The default size is the smaller cell side in whole pixels times the font
  // scale: 12 * 2 with the default window, already before the display starts.
  ov::Shape shape;
  EXPECT_EQ(shape.getType(), ov::CIRCLE);
  EXPECT_EQ(shape.getColor(), ov::WHITE);
  EXPECT_FLOAT_EQ(shape.getSize(), 24);
  EXPECT_EQ(shape.getOpacity(), 255);
  ovtest::setConfig("font_scale:1.5,window_horizontal_pixels:800,window_horizontal_chars:100,");
  EXPECT_FLOAT_EQ(ov::Shape().getSize(), 12);  // 8 x 32 pixel cells.

  EXPECT_EQ(ov::toString(shape), "circle");
  shape.setType(ov::SQUARE);
  EXPECT_EQ(ov::toString(shape), "square");
  shape.setType((ov::ShapeType)5);
  EXPECT_EQ(shape.getType(), ov::SQUARE);
  EXPECT_TRUE(log.contains("Shape::setType(): Unknown shape type 5. Ignoring."));
  shape.setType(ov::TRIANGLE);
  EXPECT_EQ(ov::toString(shape), "triangle");
  shape.setType(ov::UNDEFINED_SHAPE);
  EXPECT_EQ(ov::toString(shape), "undefined");

  shape.setColor(10, 20, 30);
  EXPECT_EQ(shape.getColor(), ov::CUSTOM);

  ASSERT_EQ(ov::WorldManager::getInstance().startUp(), 0);
  ov::Object *p_object = new ov::Object;  // The world's shut-down destroys it.
  EXPECT_EQ(ov::toString(p_object->getShape()), "undefined");
  ov::WorldManager::getInstance().shutDown();
}

TEST(ShapeValue, DrawingWithoutAWindowOnlyLogs) {
  ovtest::LogCapture log;
  ov::LogManager::getInstance().setLogLevel(5);
  ovtest::setConfig("headless:true,");
  ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
  ov::Shape().draw(Vector(1, 1));
  EXPECT_TRUE(log.contains("Shape::draw(): DisplayManager window not defined."));
  ov::DisplayManager::getInstance().shutDown();
}

// Each kind with its corner count, size, turn and place, magnified so that
// one drawing pixel covers many window pixels. The square comes first: the
// circles and the triangle after it must not take over its 45-degree turn.
TEST_F(ShapeWindow, EachKindHasItsCornersSizeTurnAndPlace) {
  struct Case {
    const char *name;
    ov::ShapeType type;
    float size;
    float font_scale;
    Figure expected;
  };
  const Case cases[] = {
      // A diamond turned upright: radius size / font scale, corner (p.x + s/2, p.y - s/1.75).
      {"square", ov::SQUARE, 24, 2, {4, 12, px + 12, py - 24 / 1.75f, 45}},
      {"square, font scale 1", ov::SQUARE, 24, 1, {4, 24, px + 12, py - 24 / 1.75f, 45}},
      // Circles: one corner per whole pixel of size, 3 to 10; radius size.
      {"circle 2.5", ov::CIRCLE, 2.5f, 2, {3, 2.5f, px - 1.25f, py - 1.25f, 0}},
      {"circle 7.9", ov::CIRCLE, 7.9f, 2, {7, 7.9f, px - 3.95f, py - 3.95f, 0}},
      {"circle 24", ov::CIRCLE, 24, 2, {10, 24, px - 12, py - 12, 0}},
      {"triangle", ov::TRIANGLE, 24, 2, {3, 12, px - 12, py - 12, 0}},
  };
  sf::RenderWindow *p_window = ov::DisplayManager::getInstance().getWindow();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ov::Config::getInstance().setFontScale(c.font_scale);
    float zoom = 768 / (4 * c.size);
    float left = px - c.size, top = py - c.size;
    p_window->setView(sf::View(sf::FloatRect(left, top, 1024 / zoom, 768 / zoom)));
    ov::Shape shape;
    shape.setType(c.type);
    shape.setSize(c.size);
    shape.setColor(ov::RED);
    shape.draw(at);
    Comparison result = compare(ovtest::grabWindow(), c.expected, left, top, zoom, red);
    EXPECT_GT(result.inside, 1000);
    EXPECT_EQ(result.mismatches, 0);
    ov::DisplayManager::getInstance().swapBuffers();
  }
}

TEST_F(ShapeWindow, FillsInItsColourAndOpacity) {
  ov::LogManager::getInstance().setLogLevel(20);
  struct Case {
    const char *name;
    void (*paint)(ov::Shape &);
    sf::Color expected;  // Over the blue background.
  };
  const Case cases[] = {
      {"custom components", [](ov::Shape &s) { s.setColor(10, 20, 30); }, sf::Color(10, 20, 30)},
      {"true colour",
       [](ov::Shape &s) {
         s.setColor(ov::Rgb{200, 100, 50});
       },
       sf::Color(200, 100, 50)},
      {"named after true colour",
       [](ov::Shape &s) {
         s.setColor(ov::Rgb{200, 100, 50});
         s.setColor(ov::MAGENTA);
       },
       sf::Color(255, 0, 255)},
      {"named after custom",
       [](ov::Shape &s) {
         s.setColor(10, 20, 30);
         s.setColor(ov::RED);
       },
       sf::Color(255, 0, 0)},
      {"half opaque",
       [](ov::Shape &s) {
         s.setColor(ov::GREEN);
         s.setOpacity(128);
       },
       sf::Color(0, 128, 127)},
      {"transparent",
       [](ov::Shape &s) {
         s.setColor(ov::RED);
         s.setOpacity(0);
       },
       sf::Color(0, 0, 255)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int draws = log.count("Shape::draw(): Drawing at (128.00, 160.00)");
    ov::Shape shape;
    c.paint(shape);
    if (shape.getOpacity() == 255) {  // The colour it reports is the one it draws.
      EXPECT_EQ(shape.getRgb(), (ov::Rgb{c.expected.r, c.expected.g, c.expected.b}));
    }
    shape.draw(at);
    EXPECT_EQ(log.count("Shape::draw(): Drawing at (128.00, 160.00)"), draws + 1);
    sf::Image image = ovtest::grabWindow();
    sf::Color centre = image.getPixel(140, 172);  // The circle's centre, (p.x + s/2, p.y + s/2).
    EXPECT_NEAR(centre.r, c.expected.r, 2);
    EXPECT_NEAR(centre.g, c.expected.g, 2);
    EXPECT_NEAR(centre.b, c.expected.b, 2);
    EXPECT_EQ(image.getPixel(300, 300), sf::Color::Blue);
    ov::DisplayManager::getInstance().swapBuffers();
  }
}

// The shape goes over the object's sprite; an object without a shape draws none.
TEST_F(ShapeWindow, ObjectDrawsItsShapeOverItsAnimation) {
  ov::LogManager::getInstance().setLogLevel(20);
  ASSERT_EQ(ov::ResourceManager::getInstance().startUp(), 0);
  ASSERT_EQ(ov::ResourceManager::getInstance().loadSprite(
                std::string(ORVANE_TEST_DATA_DIR) + "/minimal_sprite.txt", "abc"),
            0);
  ov::Object object;
  object.setPosition(at);
  ASSERT_EQ(object.setSprite("abc"), 0);
  Figure circle{10, 24, px - 12, py - 12, 0};
  auto white = [](sf::Color c) { return c.r > 128 && c.g > 128; };

  object.draw();
  EXPECT_FALSE(log.contains("Shape::draw()"));
  Comparison bare = compare(ovtest::grabWindow(), circle, 0, 0, 1, white);
  EXPECT_GT(bare.painted_inside, 10) << "the sprite's letters show where the circle will be";
  ov::DisplayManager::getInstance().swapBuffers();

  ov::Shape shape;
  shape.setColor(ov::RED);
  object.setShape(shape);
  object.draw();
  Comparison covered = compare(ovtest::grabWindow(), circle, 0, 0, 1, red);
  EXPECT_GT(covered.inside, 1000);
  EXPECT_EQ(covered.mismatches, 0);
  ov::ResourceManager::getInstance().shutDown();
}

}  // namespace
