// View objects: their places on the screen, their setters' side effects, view
// events, and what they draw, read back from a real window's pixels as text.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <orvane/core/LogManager.h>
#include <orvane/core/utf8.h>
#include <orvane/events/EventStep.h>
#include <orvane/events/EventView.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/world/TextBox.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

using ov::Vector;
using ov::ViewObject;

// Exposes the modified flags' setter, so a test can clear them first.
class ProbeViewObject : public ViewObject {
 public:
  using ViewObject::setModified;
  void clearViewFlags() {
    for (int i = 0; i < ov::VIEW_ATTRIBUTE_COUNT; i++)
      setModified((ov::ViewObjectAttribute)i, false);
  }
  bool anyViewFlag() const {
    for (int i = 0; i < ov::VIEW_ATTRIBUTE_COUNT; i++)
      if (isModified((ov::ViewObjectAttribute)i))
        return true;
    return false;
  }
};

// A world with a view of the given size and no window.
class ViewObjectWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig("headless:true,");
    ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
    ASSERT_EQ(ov::WorldManager::getInstance().startUp(), 0);
    setView(80, 24);
  }
  void TearDown() override {
    ov::WorldManager::getInstance().shutDown();
    ov::DisplayManager::getInstance().shutDown();
  }
  static void setView(float horizontal, float vertical) {
    ov::WorldManager &world = ov::WorldManager::getInstance();
    world.setBoundary(ov::Box(Vector(0, 0), 1000, 1000));
    world.setView(ov::Box(Vector(0, 0), horizontal, vertical));
  }

  ovtest::LogCapture log;
};

TEST_F(ViewObjectWorld, StartsAsAFramedValueAtTheTopCentreListeningForViewEvents) {
  ViewObject *p_vo = new ViewObject;
  EXPECT_EQ(p_vo->getType(), "ViewObject");
  EXPECT_EQ(p_vo->getSolidness(), ov::SPECTRAL);
  EXPECT_EQ(p_vo->getAltitude(), ov::MAX_ALTITUDE);
  EXPECT_EQ(p_vo->getViewString(), "");
  EXPECT_EQ(p_vo->getValue(), 0);
  EXPECT_TRUE(p_vo->getDrawValue());
  EXPECT_TRUE(p_vo->getBorder());
  EXPECT_EQ(p_vo->getColor(), ov::WHITE);
  EXPECT_EQ(p_vo->getLocation(), ov::TOP_CENTER);
  EXPECT_EQ(p_vo->getPosition(), Vector(40, 1));
  for (int i = 0; i < ov::VIEW_ATTRIBUTE_COUNT; i++)
    EXPECT_TRUE(p_vo->isModified((ov::ViewObjectAttribute)i)) << "flag " << i;

  // Its interest in view events is with the world manager, which delivers them.
  ov::EventView set_to_seven("", 7, false);
  EXPECT_EQ(ov::WorldManager::getInstance().onEvent(&set_to_seven), 1);
  EXPECT_EQ(p_vo->getValue(), 7);
}

TEST_F(ViewObjectWorld, LocationsSitAtSixthsAndHalvesOfTheView) {
  // An odd number of rows shows the halves are not integer divisions.
  setView(80, 25);
  const struct {
    ov::ViewObjectLocation location;
    float x, y_border, y_plain;
  } cases[] = {
      {ov::TOP_LEFT, 80.0f / 6, 1, 0},        {ov::TOP_CENTER, 40, 1, 0},
      {ov::TOP_RIGHT, 400.0f / 6, 1, 0},      {ov::CENTER_LEFT, 80.0f / 6, 12.5f, 11.5f},
      {ov::CENTER_CENTER, 40, 12.5f, 11.5f},  {ov::CENTER_RIGHT, 400.0f / 6, 12.5f, 11.5f},
      {ov::BOTTOM_LEFT, 80.0f / 6, 23, 24},   {ov::BOTTOM_CENTER, 40, 23, 24},
      {ov::BOTTOM_RIGHT, 400.0f / 6, 23, 24},
  };
  ViewObject *p_vo = new ViewObject;
  for (const auto &c : cases) {
    p_vo->setBorder(true);
    p_vo->setLocation(c.location);
    EXPECT_EQ(p_vo->getLocation(), c.location);
    EXPECT_NEAR(p_vo->getPosition().getX(), c.x, 1e-4) << "location " << c.location;
    EXPECT_FLOAT_EQ(p_vo->getPosition().getY(), c.y_border) << "location " << c.location;
    // Without the frame the row moves to the edge; the location stays.
    p_vo->setBorder(false);
    EXPECT_EQ(p_vo->getLocation(), c.location);
    EXPECT_NEAR(p_vo->getPosition().getX(), c.x, 1e-4) << "location " << c.location;
    EXPECT_FLOAT_EQ(p_vo->getPosition().getY(), c.y_plain) << "location " << c.location;
  }
}

TEST_F(ViewObjectWorld, OutOfRangeLocationIsIgnoredWithAWarning) {
  ViewObject *p_vo = new ViewObject;
  p_vo->setLocation(ov::BOTTOM_LEFT);
  Vector before = p_vo->getPosition();
  for (int bad : {9, -2, -1}) {
    p_vo->setLocation(bad);
    EXPECT_TRUE(log.contains("ViewObject::setLocation(): Warning! Location out of range (" +
                             std::to_string(bad) + "). Ignored."));
    EXPECT_EQ(p_vo->getPosition(), before);
    EXPECT_EQ(p_vo->getLocation(), ov::BOTTOM_LEFT);
  }
}

TEST_F(ViewObjectWorld, SetPositionDetachesFromTheLocation) {
  ProbeViewObject *p_vo = new ProbeViewObject;
  p_vo->clearViewFlags();

  // The same place again changes nothing, not even the flag.
  EXPECT_EQ(p_vo->setPosition(Vector(40, 1)), 0);
  EXPECT_EQ(p_vo->getLocation(), ov::TOP_CENTER);
  EXPECT_FALSE(p_vo->isModified(ov::LOCATION));

  EXPECT_EQ(p_vo->setPosition(Vector(7, 9)), 0);
  EXPECT_EQ(p_vo->getLocation(), ov::UNDEFINED_LOCATION);
  EXPECT_TRUE(p_vo->isModified(ov::LOCATION));

  // A detached object stays put when its frame changes.
  p_vo->setBorder(false);
  EXPECT_EQ(p_vo->getPosition(), Vector(7, 9));
  EXPECT_EQ(p_vo->getLocation(), ov::UNDEFINED_LOCATION);

  // Placing it again at a location re-attaches it.
  p_vo->setLocation(ov::CENTER_CENTER);
  EXPECT_EQ(p_vo->getLocation(), ov::CENTER_CENTER);
  EXPECT_EQ(p_vo->getPosition(), Vector(40, 11));
}

TEST_F(ViewObjectWorld, SettersMarkTheirAttributeOnlyWhenTheyChangeIt) {
  const struct {
    const char *what;
    ov::ViewObjectAttribute flag;
    void (*same)(ViewObject *);
    void (*changed)(ViewObject *);
  } cases[] = {
      {"view string", ov::VIEW_STRING, [](ViewObject *p) { p->setViewString(""); },
       [](ViewObject *p) { p->setViewString("Score"); }},
      {"value", ov::VALUE, [](ViewObject *p) { p->setValue(0); },
       [](ViewObject *p) { p->setValue(-3); }},
      {"colour", ov::COLOR, [](ViewObject *p) { p->setColor(ov::WHITE); },
       [](ViewObject *p) { p->setColor(ov::RED); }},
      {"border", ov::BORDER, [](ViewObject *p) { p->setBorder(true); },
       [](ViewObject *p) { p->setBorder(false); }},
  };
  for (const auto &c : cases) {
    ProbeViewObject *p_vo = new ProbeViewObject;
    p_vo->clearViewFlags();
    c.same(p_vo);
    EXPECT_FALSE(p_vo->anyViewFlag()) << c.what << " set to its current value";
    c.changed(p_vo);
    EXPECT_TRUE(p_vo->isModified(c.flag)) << c.what;
    for (int i = 0; i < ov::VIEW_ATTRIBUTE_COUNT; i++) {
      bool moved_too = c.flag == ov::BORDER && i == ov::LOCATION;  // A border change moves it.
      if (i != c.flag && !moved_too) {
        EXPECT_FALSE(p_vo->isModified((ov::ViewObjectAttribute)i)) << c.what << " set flag " << i;
      }
    }
  }
  // The draw-value flag is marked even when it does not change.
  ProbeViewObject *p_vo = new ProbeViewObject;
  p_vo->clearViewFlags();
  p_vo->setDrawValue(true);
  EXPECT_TRUE(p_vo->isModified(ov::DRAW_VALUE));
}

TEST_F(ViewObjectWorld, ViewEventsSetOrAddToTheValueOfTheirTagOnly) {
  ViewObject *p_charge = new ViewObject;
  p_charge->setViewString("Charge");
  p_charge->setValue(10);
  ViewObject *p_score = new ViewObject;
  p_score->setViewString("Score");
  p_score->setValue(10);

  ov::EventView add_three("Charge", 3, true);
  EXPECT_EQ(p_charge->eventHandler(&add_three), 1);
  EXPECT_EQ(p_charge->getValue(), 13);
  EXPECT_EQ(p_score->eventHandler(&add_three), 0);
  EXPECT_EQ(p_score->getValue(), 10);

  ov::EventView set_three("Charge", 3, false);
  EXPECT_EQ(p_charge->eventHandler(&set_three), 1);
  EXPECT_EQ(p_charge->getValue(), 3);

  // Through the world manager, every view object sees it; only the tagged one changes.
  ov::EventView take_five("Score", -5, true);
  ov::WorldManager::getInstance().onEvent(&take_five);
  EXPECT_EQ(p_score->getValue(), 5);
  EXPECT_EQ(p_charge->getValue(), 3);

  // Not a view event: handled as any object would (not taken).
  ov::EventStep step(1);
  EXPECT_EQ(p_charge->eventHandler(&step), 0);
  EXPECT_EQ(p_charge->getValue(), 3);
}

TEST_F(ViewObjectWorld, AddingPastTheIntRangeStopsAtItsEnd) {
  ViewObject *p_vo = new ViewObject;
  p_vo->setValue(INT_MAX - 1);
  ov::EventView add("", 5, true);
  p_vo->eventHandler(&add);
  EXPECT_EQ(p_vo->getValue(), INT_MAX);
  p_vo->setValue(INT_MIN + 1);
  ov::EventView subtract("", -5, true);
  p_vo->eventHandler(&subtract);
  EXPECT_EQ(p_vo->getValue(), INT_MIN);
}

// The border style travels with the border, and only when it is not the default.
TEST_F(ViewObjectWorld, TheBorderStyleIsWrittenWithTheBorder) {
  ViewObject *p_plain = new ViewObject;
  EXPECT_EQ(p_plain->serialize("BORDER,").find("view_border_style"), std::string::npos);
  ViewObject *p_framed = new ViewObject;
  ProbeViewObject *p_copy = new ProbeViewObject;
  p_copy->clearViewFlags();
  p_framed->setBorderStyle(ov::BORDER_DOUBLE);
  EXPECT_TRUE(p_framed->isModified(ov::BORDER));
  std::string text = p_framed->serialize("BORDER,");
  EXPECT_NE(text.find("view_border:true,view_border_style:2,"), std::string::npos) << text;
  p_copy->deserialize(text);
  EXPECT_EQ(p_copy->getBorderStyle(), ov::BORDER_DOUBLE);
  EXPECT_TRUE(p_copy->isModified(ov::BORDER));
}

// A true colour of the text and of the frame is written as #rrggbb and read back.
TEST_F(ViewObjectWorld, TrueColoursAreWrittenAndReadBack) {
  ViewObject *p_vo = new ViewObject;
  EXPECT_EQ(p_vo->getRgb(), ov::rgb::WHITE);
  EXPECT_EQ(p_vo->getBorderColor(), ov::rgb::WHITE);  // The text's, until it has its own.
  p_vo->setColor(ov::Rgb{255, 136, 0});
  p_vo->setBorderColor(ov::Rgb{0, 160, 255});
  EXPECT_EQ(p_vo->getColor(), ov::CUSTOM);
  std::string text = p_vo->serialize("BORDER,COLOR,");
  EXPECT_NE(text.find("view_border_rgb:#00a0ff,"), std::string::npos) << text;
  EXPECT_NE(text.find("view_color:8,view_rgb:#ff8800,"), std::string::npos) << text;

  ProbeViewObject *p_copy = new ProbeViewObject;
  p_copy->clearViewFlags();
  p_copy->deserialize(text);
  EXPECT_EQ(p_copy->getColor(), ov::CUSTOM);
  EXPECT_EQ(p_copy->getRgb(), (ov::Rgb{255, 136, 0}));
  EXPECT_EQ(p_copy->getBorderColor(), (ov::Rgb{0, 160, 255}));
  EXPECT_TRUE(p_copy->isModified(ov::COLOR));

  // A named colour replaces the text's true colour; the frame keeps its own.
  p_copy->setColor(ov::GREEN);
  EXPECT_EQ(p_copy->getRgb(), ov::rgb::GREEN);
  EXPECT_EQ(p_copy->getBorderColor(), (ov::Rgb{0, 160, 255}));
  // A malformed colour is logged and skipped.
  p_copy->deserialize("view_rgb:#12345,");
  EXPECT_EQ(p_copy->getColor(), ov::GREEN);
  EXPECT_TRUE(log.contains("ViewObject::deserialize(): Warning! view_rgb '#12345'"));
}

TEST_F(ViewObjectWorld, DrawWithoutAWindowSumsTheFailures) {
  ViewObject *p_vo = new ViewObject;
  p_vo->setViewString("Charge");
  EXPECT_EQ(p_vo->draw(), -5);  // Text, two dash rows, two bars.
  p_vo->setBorder(false);
  EXPECT_EQ(p_vo->draw(), -1);
}

// Reads the window's picture back as text, one character per cell. The cells
// are 20 x 32 pixels with a 20-pixel glyph, so every glyph falls inside its
// own cell at whole-pixel positions and each character has one exact look,
// learnt from a picture of them all drawn apart.
class ViewObjectScreen : public ::testing::Test {
 protected:
  static const int COLUMNS = 60;  // Divisible by 6, so every location is a whole cell.
  static const int ROWS = 24;
  static const int CELL_W = 20;
  static const int CELL_H = 32;

  void SetUp() override {
    ovtest::setConfig(
        "window_horizontal_pixels:1200,window_vertical_pixels:768,"
        "window_horizontal_chars:60,window_vertical_chars:24,font_scale:1.0,"
        "window_title:Orvane view object test,");
    ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
    ASSERT_EQ(ov::WorldManager::getInstance().startUp(), 0);
    ov::WorldManager &world = ov::WorldManager::getInstance();
    world.setBoundary(ov::Box(Vector(0, 0), 1000, 1000));
    world.setView(ov::Box(Vector(0, 0), (float)COLUMNS, (float)ROWS));
    learnGlyphs();
  }

  void TearDown() override {
    ov::WorldManager::getInstance().shutDown();
    ov::DisplayManager::getInstance().shutDown();
  }

  // The lit pixels of a cell's inside, as a string of '#' and '.'. The edges
  // are left out: a neighbour's background rectangle may overlap them.
  static std::string cellPattern(const sf::Image &image, int column, int row) {
    const sf::Uint8 *pixels = image.getPixelsPtr();  // RGBA rows.
    const int width = (int)image.getSize().x;
    std::string pattern;
    for (int y = row * CELL_H + 8; y < row * CELL_H + 31; y++)
      for (int x = column * CELL_W + 1; x < column * CELL_W + 17; x++) {
        const sf::Uint8 *c = pixels + 4 * (y * width + x);
        pattern += (c[0] > 100 || c[1] > 100 || c[2] > 100) ? '#' : '.';
      }
    return pattern;
  }

  void learnGlyphs() {
    ov::DisplayManager &display = ov::DisplayManager::getInstance();
    display.swapBuffers();
    std::u32string chars = U"─│┌┐└┘═║╔╗╚╝╭╮╰╯éλЖ→█";
    for (char ch = '!'; ch <= '~'; ch++)
      chars.push_back((char32_t)ch);
    for (size_t i = 0; i < chars.size(); i++)
      display.drawChar(cellOf(i), chars[i], ov::WHITE);
    sf::Image image = ovtest::grabWindow();
    for (size_t i = 0; i < chars.size(); i++) {
      Vector cell = cellOf(i);
      glyphs[cellPattern(image, (int)cell.getX(), (int)cell.getY())] = chars[i];
    }
    ASSERT_EQ(glyphs.size(), chars.size()) << "two characters look the same";
    blank = std::string(glyphs.begin()->first.size(), '.');
    display.swapBuffers();
  }

  // Every other cell, so that the learnt glyphs do not touch.
  static Vector cellOf(size_t i) {
    return Vector((float)(2 * (i % (COLUMNS / 2))), (float)(2 * (i / (COLUMNS / 2))));
  }

  // The whole screen as UTF-8 text, trailing blanks removed; '?' for a cell
  // that shows no known character.
  std::vector<std::string> screenText() const {
    sf::Image image = ovtest::grabWindow();
    std::vector<std::string> rows;
    for (int row = 0; row < ROWS; row++) {
      std::u32string text;
      for (int column = 0; column < COLUMNS; column++) {
        std::string pattern = cellPattern(image, column, row);
        auto found = glyphs.find(pattern);
        text += pattern == blank ? U' ' : found != glyphs.end() ? found->second : U'?';
      }
      text.erase(text.find_last_not_of(U' ') + 1);
      rows.push_back(ov::codePointsToUtf8(text));
    }
    return rows;
  }

  // A blank screen with the given text placed at the given columns (cells) of rows.
  static std::vector<std::string> screenWith(
      const std::vector<std::pair<int, std::pair<int, std::string>>> &placed) {
    std::vector<std::u32string> rows(ROWS);
    for (const auto &p : placed) {
      std::u32string &row = rows[p.first];
      int column = p.second.first;
      if ((int)row.size() < column)
        row.resize(column, U' ');
      row.replace(column, std::u32string::npos, ov::utf8ToCodePoints(p.second.second));
    }
    std::vector<std::string> text;
    for (const std::u32string &row : rows)
      text.push_back(ov::codePointsToUtf8(row));
    return text;
  }

  std::map<std::string, char32_t> glyphs;
  std::string blank;
  ovtest::LogCapture log;
};

TEST_F(ViewObjectScreen, FramedLabelAndValueAtTheTopCentre) {
  ViewObject *p_vo = new ViewObject;
  p_vo->setViewString("Charge");
  p_vo->setValue(5);
  EXPECT_EQ(p_vo->draw(), 0);
  // " Charge 5 " is ten cells centred on column 30: columns 25 to 34.
  EXPECT_EQ(
      screenText(),
      screenWith({{0, {25, "----------"}}, {1, {24, "| Charge 5 |"}}, {2, {25, "----------"}}}));
}

TEST_F(ViewObjectScreen, BorderAndValueChangeTheTextAndTheRow) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ViewObject *p_vo = new ViewObject;
  p_vo->setViewString("Charge");
  p_vo->setValue(5);

  p_vo->setBorder(false);
  p_vo->draw();
  EXPECT_EQ(screenText(), screenWith({{0, {26, "Charge 5"}}}));
  display.swapBuffers();

  p_vo->setBorder(true);
  p_vo->setDrawValue(false);
  p_vo->draw();
  EXPECT_EQ(screenText(),
            screenWith({{0, {26, "--------"}}, {1, {25, "| Charge |"}}, {2, {26, "--------"}}}));
  display.swapBuffers();

  p_vo->setBorder(false);
  p_vo->draw();
  EXPECT_EQ(screenText(), screenWith({{0, {27, "Charge"}}}));
}

TEST_F(ViewObjectScreen, EachLocationDrawsItsFrameAroundItsPlace) {
  // " Hi 7 " is six cells, starting three left of the location's column.
  const struct {
    ov::ViewObjectLocation location;
    int column, row;
  } cases[] = {
      {ov::TOP_LEFT, 10, 1},     {ov::TOP_CENTER, 30, 1},     {ov::TOP_RIGHT, 50, 1},
      {ov::CENTER_LEFT, 10, 12}, {ov::CENTER_CENTER, 30, 12}, {ov::CENTER_RIGHT, 50, 12},
      {ov::BOTTOM_LEFT, 10, 22}, {ov::BOTTOM_CENTER, 30, 22}, {ov::BOTTOM_RIGHT, 50, 22},
  };
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ViewObject *p_vo = new ViewObject;
  p_vo->setViewString("Hi");
  p_vo->setValue(7);
  for (const auto &c : cases) {
    p_vo->setLocation(c.location);
    p_vo->draw();
    EXPECT_EQ(screenText(), screenWith({{c.row - 1, {c.column - 3, "------"}},
                                        {c.row, {c.column - 4, "| Hi 7 |"}},
                                        {c.row + 1, {c.column - 3, "------"}}}))
        << "location " << c.location;
    display.swapBuffers();
  }
}

// The ASCII frame leaves its corners empty; the box-drawing ones close them.
TEST_F(ViewObjectScreen, BorderStylesFrameTheTextWithTheirLines) {
  const struct {
    ov::BorderStyle style;
    const char *top, *middle, *bottom;
  } cases[] = {
      {ov::BORDER_ASCII, " ------", "| Hi 7 |", " ------"},
      {ov::BORDER_SINGLE, u8"┌──────┐", u8"│ Hi 7 │", u8"└──────┘"},
      {ov::BORDER_DOUBLE, u8"╔══════╗", u8"║ Hi 7 ║", u8"╚══════╝"},
      {ov::BORDER_ROUNDED, u8"╭──────╮", u8"│ Hi 7 │", u8"╰──────╯"},
  };
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ViewObject *p_vo = new ViewObject;
  EXPECT_EQ(p_vo->getBorderStyle(), ov::BORDER_ASCII);
  p_vo->setViewString("Hi");
  p_vo->setValue(7);
  p_vo->setLocation(ov::CENTER_CENTER);
  for (const auto &c : cases) {
    p_vo->setBorderStyle(c.style);
    EXPECT_EQ(p_vo->draw(), 0);
    EXPECT_EQ(screenText(),
              screenWith({{11, {26, c.top}}, {12, {26, c.middle}}, {13, {26, c.bottom}}}))
        << "style " << c.style;
    display.swapBuffers();
  }
  p_vo->setBorderStyle((ov::BorderStyle)9);
  EXPECT_EQ(p_vo->getBorderStyle(), ov::BORDER_ROUNDED);
}

// A framed message log: each message wraps at spaces, counted in cells, and
// the oldest rows leave the box as new ones come.
TEST_F(ViewObjectScreen, ATextBoxShowsTheLastRowsOfItsMessagesFramed) {
  ov::TextBox *p_box = new ov::TextBox(10, 3);
  p_box->setBorderStyle(ov::BORDER_SINGLE);
  p_box->setPosition(Vector(30, 12));  // Centred: columns 25 to 34, rows 11 to 13.
  p_box->addText(u8"λ → Ж");
  p_box->addText("[color=red]first[/color] message");
  EXPECT_EQ(p_box->draw(), 0);
  EXPECT_EQ(screenText(), screenWith({{10, {24, u8"┌──────────┐"}},
                                      {11, {24, u8"│λ → Ж     │"}},
                                      {12, {24, u8"│first     │"}},
                                      {13, {24, u8"│message   │"}},
                                      {14, {24, u8"└──────────┘"}}}));
  ov::DisplayManager::getInstance().swapBuffers();
  p_box->addText(u8"█ café au lait");
  p_box->draw();
  EXPECT_EQ(screenText(), screenWith({{10, {24, u8"┌──────────┐"}},
                                      {11, {24, u8"│message   │"}},
                                      {12, {24, u8"│█ café au │"}},
                                      {13, {24, u8"│lait      │"}},
                                      {14, {24, u8"└──────────┘"}}}));
}

TEST_F(ViewObjectScreen, StaysOnItsScreenPlaceWhereverTheViewIs) {
  ov::WorldManager::getInstance().setViewPosition(Vector(400, 300));
  ASSERT_NE(ov::WorldManager::getInstance().getView().getCorner(), Vector(0, 0));
  ViewObject *p_vo = new ViewObject;
  p_vo->setViewString("Score");
  p_vo->setBorder(false);
  p_vo->setLocation(ov::BOTTOM_RIGHT);
  p_vo->draw();
  EXPECT_EQ(screenText(), screenWith({{23, {47, "Score 0"}}}));
}

// How many pixels of the rectangle (x0, y0 included, x1, y1 not) pass the test.
template <typename Test>
int countPixels(const sf::Image &image, unsigned x0, unsigned y0, unsigned x1, unsigned y1,
                Test test) {
  int n = 0;
  for (unsigned y = y0; y < y1; y++)
    for (unsigned x = x0; x < x1; x++)
      n += test(image.getPixel(x, y));
  return n;
}

// The pixels of rows first_row to last_row that hold some of the text colour
// (red, which the frame's colour has none of) and of the frame colour (blue,
// which the text's has none of).
struct Inks {
  int text = 0, frame = 0;
};
Inks inksOf(const sf::Image &image, int first_row, int last_row, int cell_h) {
  unsigned y0 = (unsigned)(first_row * cell_h), y1 = (unsigned)((last_row + 1) * cell_h);
  Inks inks;
  inks.text = countPixels(image, 0, y0, image.getSize().x, y1, [](sf::Color c) { return c.r > 0; });
  inks.frame =
      countPixels(image, 0, y0, image.getSize().x, y1, [](sf::Color c) { return c.b > 0; });
  return inks;
}

// Gives the object an orange text and a blue frame and draws it: the frame's
// row holds frame ink only, the text's row both (the bars beside the text).
sf::Image drawInTwoColours(ViewObject *p_vo, int frame_row, int text_row, int cell_h) {
  p_vo->setColor(ov::Rgb{255, 136, 0});
  p_vo->setBorderColor(ov::Rgb{0, 160, 255});
  EXPECT_EQ(p_vo->draw(), 0);
  sf::Image image = ovtest::grabWindow();
  Inks frame = inksOf(image, frame_row, frame_row, cell_h);
  Inks text = inksOf(image, text_row, text_row, cell_h);
  EXPECT_GT(frame.frame, 0);
  EXPECT_EQ(frame.text, 0);
  EXPECT_GT(text.text, 0);
  EXPECT_GT(text.frame, 0);
  return image;
}

TEST_F(ViewObjectScreen, DrawsTextAndFrameInTrueColoursOfTheirOwn) {
  ViewObject *p_vo = new ViewObject;
  p_vo->setViewString("Charge");
  drawInTwoColours(p_vo, 0, 1, CELL_H);
  EXPECT_EQ(
      screenText(),
      screenWith({{0, {25, "----------"}}, {1, {24, "| Charge 0 |"}}, {2, {25, "----------"}}}));
}

TEST_F(ViewObjectScreen, ATextBoxDrawsInTrueColoursAndItsMarks) {
  ov::TextBox *p_box = new ov::TextBox(10, 1);
  p_box->setPosition(Vector(30, 12));  // Columns 25 to 34 of row 12.
  p_box->setText("ab[color=#00ff00]cd");
  sf::Image image = drawInTwoColours(p_box, 11, 12, CELL_H);
  // Pure green, the mark's colour, in the cells of "cd".
  EXPECT_GT(countPixels(image, 27 * CELL_W, 12 * CELL_H, 29 * CELL_W, 13 * CELL_H,
                        [](sf::Color c) { return c.g > 0 && c.r == 0 && c.b == 0; }),
            0);
}

TEST_F(ViewObjectScreen, DrawsInItsColour) {
  ViewObject *p_vo = new ViewObject;
  p_vo->setViewString("Charge");
  p_vo->setColor(ov::GREEN);
  p_vo->draw();
  sf::Image image = ovtest::grabWindow();
  int green = 0, other = 0;
  for (unsigned y = 0; y < 3 * CELL_H; y++)
    for (unsigned x = 0; x < image.getSize().x; x++) {
      sf::Color c = image.getPixel(x, y);
      if (c == sf::Color::Green)
        green++;
      else if (c.r > 0 || c.b > 0)
        other++;
    }
  EXPECT_GT(green, 0);
  EXPECT_EQ(other, 0);
}

}  // namespace
