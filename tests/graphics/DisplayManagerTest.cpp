// The display in a real window: what one character paints, strings and their
// justification, the shake, colours, headless mode, start-up and shut-down,
// and the display's place in the game manager's start-up and loop.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>
#include <orvane/loop/GameManager.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

// The colours the pixel checks compare against: the window's configured blue background, the red
// the blank cells are expected to show and the green the glyphs are drawn in.
const sf::Color BLUE = sf::Color::Blue;
const sf::Color RED = sf::Color::Red;
const sf::Color GREEN = sf::Color::Green;

// A float box whose right and bottom edges belong to it, since holds tests with <=; cellPixels
// subtracts 1 from the far edges to match.
struct Area {
  float left, top, right, bottom;
  bool holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The pixels' bounding box of every pixel for which the test holds.
template <typename Test>
Area boundsOf(const sf::Image &image, Test test) {
  // Left and top start huge and right and bottom start at -1, so the first matching pixel sets all
  // four edges. If no pixel matches, the box stays inverted with left greater than right.
  Area a{1e9f, 1e9f, -1, -1};
  for (unsigned int y = 0; y < image.getSize().y; y++)
    for (unsigned int x = 0; x < image.getSize().x; x++)
      if (test(image.getPixel(x, y))) {
        a.left = std::fmin(a.left, (float)x);
        a.top = std::fmin(a.top, (float)y);
        a.right = std::fmax(a.right, (float)x);
        a.bottom = std::fmax(a.bottom, (float)y);
      }
  return a;
}

// The red frame and the blue window both have green 0, so any pixel whose green is above 0 carries
// some of a green glyph, even where it is blended into red at the glyph's edge.
bool inked(sf::Color c) { return c.g > 0; }  // Any trace of a green glyph.

// Each test starts the display singleton with a blue background and a title that xdotool can find,
// checks that a window exists, and then starts a red cell frame. TearDown shuts the display down
// so that the next test's startUp reads its own configuration.
class DisplayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig(
        "headless:false,window_background_color:blue,window_title:OrvaneDisplayTest,");
    ASSERT_EQ(dm.startUp(), 0);
    ASSERT_NE(dm.getWindow(), nullptr);
    ovtest::newRedCellFrame();
  }
  void TearDown() override { dm.shutDown(); }

  ovtest::LogCapture log;
  ov::DisplayManager &dm = ov::DisplayManager::getInstance();
};

// 1024 pixels over 80 columns gives 12.8-pixel cells, and 768 pixels over 24 rows gives 32-pixel
// cells.
TEST_F(DisplayWindow, OpensTheConfiguredWindow) {
  EXPECT_EQ(dm.getWindow()->getSize(), sf::Vector2u(1024, 768));
  EXPECT_EQ(dm.getHorizontalPixels(), 1024);
  EXPECT_EQ(dm.getVerticalChars(), 24);
  EXPECT_FLOAT_EQ(ov::charWidth(), 12.8f);
  EXPECT_FLOAT_EQ(ov::charHeight(), 32);

  // The X server sees a window with the configured title and size.
  FILE *p_pipe = popen("xdotool search --name '^OrvaneDisplayTest$' getwindowgeometry 2>&1", "r");
  ASSERT_NE(p_pipe, nullptr);
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, p_pipe))
    out += buffer;
  pclose(p_pipe);
  EXPECT_NE(out.find("Geometry: 1024x768"), std::string::npos) << out;
}

// The pixels of view cell (i, j): x from round(i * cw) to round((i + 1) * cw) - 1, y likewise.
Area cellPixels(int i, int j) {
  // A worked example with 12.8-pixel cells: cell 3 gives round(38.4) = 38 to round(51.2) - 1 = 50,
  // and cell 10 gives 128 to round(140.8) - 1 = 140. Right and bottom are inclusive, as
  // Area::holds expects.
  float cw = ov::charWidth(), ch = ov::charHeight();
  return Area{std::round(i * cw), std::round(j * ch), std::round((i + 1) * cw) - 1,
              std::round((j + 1) * ch) - 1};
}

TEST_F(DisplayWindow, ACharacterPaintsOnlyItsCell) {
  // The view's corner is taken off world positions.
  ov::WorldManager::getInstance().setView(ov::Box(ov::Vector(5, 2), 80, 24));
  EXPECT_EQ(dm.drawChar(ov::Vector(15, 7), '#', ov::GREEN), 0);  // View cell (10, 5).
  EXPECT_EQ(dm.drawChar(ov::Vector(8, 12), ' ', ov::GREEN), 0);  // View cell (3, 10).
  sf::Image image = ovtest::grabWindow();

  // Each covers exactly its cell's pixels (12.8-pixel cells: 38 to 50, then
  // 128 to 140 across): the blank in red, the glyph in green over red.
  Area blank = cellPixels(3, 10), glyph = cellPixels(10, 5);
  EXPECT_EQ(blank.left, 38);
  EXPECT_EQ(blank.right, 50);
  int green = 0, wrong = 0;
  for (unsigned int y = 0; y < image.getSize().y; y++) {
    for (unsigned int x = 0; x < image.getSize().x; x++) {
      sf::Color c = image.getPixel(x, y);
      float px = (float)x, py = (float)y;
      // The blank cell is tested first and must be pure red; the glyph's cell may be red or
      // anything with green in it; every other pixel must still be the window's blue. Only the
      // first five wrong pixels are reported.
      bool right = blank.holds(px, py)   ? c == RED
                   : glyph.holds(px, py) ? c == RED || c.g > 0
                                         : c == BLUE;
      green += glyph.holds(px, py) && c == GREEN;
      if (!right && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << (int)c.r << "," << (int)c.g << ","
                      << (int)c.b;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(green, 30);  // The glyph in its own colour.
  // The glyph's cell is red all round its edge: the glyph keeps off it.
  EXPECT_EQ(image.getPixel((unsigned int)glyph.left, (unsigned int)glyph.top), RED);
  EXPECT_EQ(image.getPixel((unsigned int)glyph.right, (unsigned int)glyph.bottom), RED);
}

TEST_F(DisplayWindow, ACellCanHaveItsOwnBackgroundOrKeepWhatIsUnderIt) {
  const ov::Rgb teal{10, 120, 130}, plum{90, 20, 80};
  EXPECT_EQ(dm.drawChar(ov::Vector(2, 2), U' ', ov::Rgb{255, 136, 0}, teal), 0);
  EXPECT_EQ(dm.drawString(ov::Vector(6, 2), " ", ov::JUSTIFY_LEFT, ov::rgb::WHITE, plum), 0);
  EXPECT_EQ(dm.drawChar(ov::Vector(10, 2), U' ', ov::rgb::WHITE, plum), 0);
  // A glyph drawn without a background only adds ink, so the plum from the line before stays under
  // it.
  EXPECT_EQ(dm.drawGlyph(ov::Vector(10, 2), U' ', ov::rgb::WHITE), 0);  // Leaves the plum.
  EXPECT_EQ(dm.drawChar(ov::Vector(14, 2), U' ', ov::rgb::WHITE), 0);   // The background colour.
  sf::Image image = ovtest::grabWindow();
  float cw = ov::charWidth(), ch = ov::charHeight();
  auto centre = [&](int i) {
    // The probe sits in the middle of cell i across and 0.6 of the way down row 2; for i = 2 that
    // is pixel (32, 83) with 12.8 by 32 cells.
    sf::Color c = image.getPixel((unsigned int)((i + 0.5f) * cw), (unsigned int)(2.6f * ch));
    return ov::Rgb{c.r, c.g, c.b};
  };
  EXPECT_EQ(centre(2), teal);
  EXPECT_EQ(centre(6), plum);
  EXPECT_EQ(centre(10), plum);
  EXPECT_EQ(centre(14), ov::rgb::RED);
  EXPECT_EQ(dm.getBackgroundColor(), ov::rgb::RED);
}

TEST_F(DisplayWindow, UnknownColoursDrawWhite) {
  EXPECT_EQ(dm.drawChar(ov::Vector(10, 5), '#', ov::CUSTOM), 0);
  EXPECT_EQ(dm.drawChar(ov::Vector(20, 5), '#', (ov::Color)42), 0);
  EXPECT_EQ(dm.drawChar(ov::Vector(30, 5), '#', 10, 20, 30), 0);
  sf::Image image = ovtest::grabWindow();
  float cw = ov::charWidth(), ch = ov::charHeight();
  // Counts the pixels of one colour in row 5, from 2 pixels left of cell_x to the end of the next
  // cell, which is wide enough to hold the whole glyph.
  auto countIn = [&](float cell_x, sf::Color colour) {
    int n = 0;
    for (float y = 5 * ch; y < 6 * ch; y++)
      for (float x = cell_x * cw - 2; x < (cell_x + 2) * cw; x++)
        n += image.getPixel((unsigned int)x, (unsigned int)y) == colour;
    return n;
  };
  EXPECT_GT(countIn(10, sf::Color::White), 30);
  EXPECT_GT(countIn(20, sf::Color::White), 30);
  EXPECT_GT(countIn(30, sf::Color(10, 20, 30)), 30);
  // The true-colour glyph gets no white at all, so it never falls back to the unknown colour.
  EXPECT_EQ(countIn(30, sf::Color::White), 0);
}

TEST_F(DisplayWindow, StringsAreJustifiedAroundTheirPosition) {
  struct Case {
    const char *text;
    ov::Justification justification;
    // The view cells that row 5 must show painted. With position 10, centring starts at 10 minus
    // half the length rounded down (5 letters start at 8, 4 letters also at 8), and right
    // justification ends the string just before the position.
    std::vector<float> cells;
  } cases[] = {
      {"ABCDE", ov::JUSTIFY_LEFT, {10, 11, 12, 13, 14}},
      {"ABCDE", ov::JUSTIFY_CENTER, {8, 9, 10, 11, 12}},
      {"ABCDE", ov::JUSTIFY_RIGHT, {5, 6, 7, 8, 9}},
      {"ABCD", ov::JUSTIFY_CENTER, {8, 9, 10, 11}},
      {"ABC", (ov::Justification)7, {10, 11, 12}},  // Unknown: left.
      {"", ov::JUSTIFY_CENTER, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.justification));
    ovtest::newRedCellFrame();
    EXPECT_EQ(dm.drawString(ov::Vector(10, 5), c.text, c.justification, ov::GREEN), 0);
    EXPECT_EQ(ovtest::paintedCells(ovtest::grabWindow(), 5), c.cells);
  }
}

TEST_F(DisplayWindow, AShakeMovesGlyphsButNotRectanglesAndThenStops) {
  // Where a glyph and a blank's rectangle land without a shake.
  auto drawAndMeasure = [&](Area &glyph_box, Area &rect_box) {
    ovtest::newRedCellFrame();
    dm.drawChar(ov::Vector(10, 5), '#', ov::GREEN);
    dm.drawChar(ov::Vector(3, 10), ' ', ov::GREEN);
    sf::Image image = ovtest::grabWindow();
    glyph_box = boundsOf(image, inked);
    rect_box = boundsOf(image, [](sf::Color c) { return c == RED; });
  };
  Area still_glyph, still_rect;
  drawAndMeasure(still_glyph, still_rect);

  // The offsets the shake must draw, from the same random sequence.
  const unsigned int seed = 1234;
  // The test replays the shake's draws from the same seed. Each shaken frame takes two rand()
  // values, horizontal first: severity 2 gives 3 - 2 * (rand % 3), which is 3, 1 or -1, and
  // severity 0 uses up one value but always gives 1.
  std::srand(seed);
  std::vector<int> expected_x;
  for (int i = 0; i < 3; i++) {
    expected_x.push_back(3 - 2 * (std::rand() % 3));  // Severity 2.
    std::rand();                                      // Severity 0: always 1.
  }
  // The seed is set again just before the shake, so that the shaken frames draw the same sequence
  // that was used up above.
  std::srand(seed);
  dm.shake(2, 0, 3, false);
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    Area glyph, rect;
    drawAndMeasure(glyph, rect);
    // The glyph's shift is read from the top-left corner of its ink against the unshaken frame;
    // the width check below shows that it moved whole.
    int dx = (int)(glyph.left - still_glyph.left), dy = (int)(glyph.top - still_glyph.top);
    if (i < 3) {
      EXPECT_EQ(dx, expected_x[(size_t)i]);
      EXPECT_EQ(dy, 1);
    } else {  // Over: both offsets back to 0.
      EXPECT_EQ(dx, 0);
      EXPECT_EQ(dy, 0);
    }
    EXPECT_EQ(glyph.right - glyph.left, still_glyph.right - still_glyph.left);
    // Rectangles (seen where the glyph does not cover them) stay put.
    EXPECT_EQ(rect.left, still_rect.left);
    EXPECT_EQ(rect.bottom, still_rect.bottom);
  }
}

TEST_F(DisplayWindow, AddingToAShakeLengthensItAndNegativesCountAsZero) {
  auto glyphCorner = [&] {
    ovtest::newRedCellFrame();
    dm.drawChar(ov::Vector(10, 5), '#', ov::GREEN);
    Area glyph = boundsOf(ovtest::grabWindow(), inked);
    return sf::Vector2f(glyph.left, glyph.top);
  };
  sf::Vector2f still = glyphCorner();
  dm.shake(2, 0, 3, false);
  // Adding 2 frames to the 3 left gives 5. The clamped severities of 0 take the place of the first
  // shake's 2, so all five frames are offset by (1, 1), and frames 5 and 6 are still.
  dm.shake(-5, -1, 2, true);  // Severities stop at 0, whose offset is 1; 5 frames.
  for (int i = 0; i < 7; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(glyphCorner(), i < 5 ? still + sf::Vector2f(1, 1) : still);
  }
}

TEST_F(DisplayWindow, ASecondStartUpKeepsTheWindow) {
  sf::RenderWindow *p_window = dm.getWindow();
  // A second start-up returns 0 and only logs, keeping the same window.
  EXPECT_EQ(dm.startUp(), 0);
  EXPECT_TRUE(log.contains("DisplayManager::startUp(): Already started."));
  EXPECT_EQ(dm.getWindow(), p_window);
}

TEST(DisplayHeadless, StartsWithoutAWindowAndDrawsNothing) {
  ovtest::LogCapture log;
  ov::LogManager::getInstance().setLogLevel(1);
  ovtest::setConfig("headless:true,window_horizontal_chars:40,window_vertical_pixels:600,");
  ov::DisplayManager &dm = ov::DisplayManager::getInstance();
  ASSERT_EQ(dm.startUp(), 0);
  EXPECT_TRUE(
      log.contains("DisplayManager::startUp(): not doing graphics since in headless mode."));
  EXPECT_EQ(dm.getWindow(), nullptr);
  EXPECT_EQ(dm.getHorizontalChars(), 40);
  EXPECT_EQ(dm.getVerticalPixels(), 600);
  // With no window, the cell size comes from the configured 40 columns and 600 pixels, together
  // with the default 1024 pixels and 24 rows: 25.6 by 25.
  EXPECT_FLOAT_EQ(ov::charWidth(), 1024.0f / 40);
  EXPECT_FLOAT_EQ(ov::charHeight(), 600.0f / 24);

  EXPECT_EQ(dm.drawChar(ov::Vector(1, 1), 'a', ov::WHITE), -1);
  EXPECT_EQ(dm.drawChar(ov::Vector(1, 1), 'a', 1, 2, 3), -1);
  EXPECT_EQ(dm.drawString(ov::Vector(1, 1), "abc", ov::JUSTIFY_LEFT, ov::WHITE), -1);
  EXPECT_EQ(dm.drawFrame(ov::Vector(1, 1), ov::Frame(1, 1, "a"), ov::WHITE, 0), -1);
  EXPECT_EQ(dm.swapBuffers(), -1);
  EXPECT_FALSE(dm.setBackgroundColor(ov::RED));
  // In headless mode the draw calls fail with -1 but log no "not started" message, which sets
  // headless mode apart from a display that has not been started.
  EXPECT_FALSE(log.contains("not started"));

  dm.shutDown();
  EXPECT_TRUE(log.contains("DisplayManager::shutDown(): successfully stopped."));
}

TEST(DisplayLifecycle, CallsBeforeStartUpAndAfterShutDownFailQuietly) {
  ovtest::LogCapture log;
  ovtest::setConfig("headless:false,");
  ov::DisplayManager &dm = ov::DisplayManager::getInstance();
  // Before start-up the cell size is unknown: no division by zero.
  EXPECT_EQ(ov::charWidth(), 0);
  EXPECT_EQ(ov::pixelsToSpaces(ov::Vector(100, 100)), ov::Vector(0, 0));
  EXPECT_EQ(ov::spacesToPixels(ov::Vector(3, 3)), ov::Vector(0, 0));
  EXPECT_TRUE(dm.setBackgroundColor(ov::GREEN));  // Kept for no rectangle yet.
  dm.shake(1, 1, 1, false);

  auto drawEverything = [&] {
    EXPECT_EQ(dm.drawChar(ov::Vector(1, 1), 'a', ov::WHITE), -1);
    EXPECT_EQ(dm.drawChar(ov::Vector(1, 1), 'a', 1, 2, 3), -1);
    EXPECT_EQ(dm.drawString(ov::Vector(1, 1), "abc", ov::JUSTIFY_LEFT, ov::WHITE), -1);
    EXPECT_EQ(dm.swapBuffers(), -1);
  };
  drawEverything();
  // Each of the four calls in drawEverything logs the message once, so the count is 4 here and 8
  // after the second round.
  EXPECT_EQ(log.count("DisplayManager not started!"), 4);

  ASSERT_EQ(dm.startUp(), 0);
  dm.shutDown();
  EXPECT_EQ(dm.getWindow(), nullptr);
  drawEverything();
  EXPECT_EQ(log.count("DisplayManager not started!"), 8);
  // The sizes stay known after shut-down.
  EXPECT_FLOAT_EQ(ov::charWidth(), 12.8f);
  ov::Vector spaces = ov::pixelsToSpaces(ov::Vector(128, 64));
  EXPECT_FLOAT_EQ(spaces.getX(), 10);
  EXPECT_FLOAT_EQ(spaces.getY(), 2);
}

TEST(DisplayLifecycle, FailsCleanlyWithoutItsFontOrWithoutCells) {
  ovtest::LogCapture log;
  ov::DisplayManager &dm = ov::DisplayManager::getInstance();
  ovtest::setConfig("headless:false,font_file:/nonexistent/font.ttf,");
  EXPECT_EQ(dm.startUp(), -1);
  EXPECT_TRUE(log.contains(
      "DisplayManager::startUp(): Unable to load font from file '/nonexistent/font.ttf'."));
  EXPECT_FALSE(dm.isStarted());
  EXPECT_EQ(dm.drawChar(ov::Vector(1, 1), 'a', ov::WHITE), -1);

  // With the font loading, zero columns still stop start-up, and the window that was made is not
  // left behind. The last start-up shows that neither failure blocks a later start.
  ovtest::setConfig("font_file:ov-font.ttf,window_horizontal_chars:0,");
  EXPECT_EQ(dm.startUp(), -1);
  EXPECT_TRUE(log.contains("DisplayManager::startUp(): Unable to allocate window!"));
  EXPECT_EQ(dm.getWindow(), nullptr);  // The first try's window is gone too.

  ovtest::setConfig("window_horizontal_chars:80,");
  EXPECT_EQ(dm.startUp(), 0);
  dm.shutDown();
}

TEST(DisplayLifecycle, OddFontScalesStillGiveADrawableGlyph) {
  ovtest::LogCapture log;
  ov::DisplayManager &dm = ov::DisplayManager::getInstance();
  // A negative, zero or huge scale must neither stop start-up nor make drawing fail.
  for (const char *scale : {"font_scale:-2,", "font_scale:0,", "font_scale:1e30,"}) {
    SCOPED_TRACE(scale);
    ovtest::setConfig(std::string("headless:false,") + scale);
    ASSERT_EQ(dm.startUp(), 0);
    EXPECT_EQ(dm.drawChar(ov::Vector(1, 1), '#', ov::GREEN), 0);
    dm.shutDown();
  }
}

TEST(DisplayLifecycle, NoDisplayFailsInsteadOfEndingTheProcess) {
  ovtest::LogCapture log;
  ovtest::setConfig("headless:false,");
  // Without DISPLAY there is no X server to open, and start-up must return -1 instead of ending
  // the process.
  unsetenv("DISPLAY");
  EXPECT_EQ(ov::DisplayManager::getInstance().startUp(), -1);
  EXPECT_TRUE(log.contains("DisplayManager::startUp(): Unable to allocate window!"));
}

TEST(Colors, ConvertToTheirComponents) {
  ovtest::LogCapture log;
  ov::LogManager::getInstance().setLogLevel(5);
  // The rows follow the named colours in order from BLACK to WHITE, each giving red, green and
  // blue.
  const unsigned char table[8][3] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                     {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (int i = ov::BLACK; i <= ov::WHITE; i++) {
    // The outputs are set to 7 first, so a component that is left unwritten shows in the
    // comparison.
    unsigned char r = 7, g = 7, b = 7;
    ov::colorToRGB((ov::Color)i, r, g, b);
    EXPECT_EQ(sf::Color(r, g, b), sf::Color(table[i][0], table[i][1], table[i][2])) << i;
    EXPECT_EQ(ov::colorToSFML((ov::Color)i), sf::Color(table[i][0], table[i][1], table[i][2])) << i;
  }
  EXPECT_EQ(ov::colorToSFML(ov::YELLOW), sf::Color::Yellow);
  EXPECT_TRUE(log.lines().empty());

  unsigned char r = 7, g = 8, b = 9;
  // For CUSTOM and unknown values, colorToRGB leaves the outputs as they were, logging only for
  // the unknown value. colorToSFML answers both with white and a log line.
  ov::colorToRGB(ov::CUSTOM, r, g, b);
  EXPECT_EQ(sf::Color(r, g, b), sf::Color(7, 8, 9));
  EXPECT_TRUE(log.lines().empty());
  ov::colorToRGB((ov::Color)42, r, g, b);
  EXPECT_EQ(sf::Color(r, g, b), sf::Color(7, 8, 9));
  EXPECT_TRUE(log.contains("colorToRGB(): Color 42 not supported."));

  EXPECT_EQ(ov::colorToSFML(ov::CUSTOM), sf::Color::White);
  EXPECT_TRUE(log.contains("colorToSFML(): Color is CUSTOM."));
  EXPECT_EQ(ov::colorToSFML((ov::Color)-3), sf::Color::White);
  EXPECT_TRUE(log.contains("colorToSFML(): Color -3 not supported."));
}

// Ends the game after a number of steps.
class StepLimit : public ov::Object {
 public:
  // Spectral and invisible, so it neither collides nor draws. Each step event counts down, and
  // when the count reaches 0 (after the fifth step for 5) the game is ended.
  explicit StepLimit(int steps) : left(steps) {
    registerInterest(ov::STEP_EVENT);
    setSolidness(ov::SPECTRAL);
    setVisible(false);
  }
  int eventHandler(const ov::Event *p_e) override {
    if (p_e->getType() == ov::STEP_EVENT && --left == 0)
      ov::GameManager::getInstance().setGameOver();
    // Every event is answered with 1, whether or not it was a step.
    return 1;
  }
  int left;
};

class EngineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the configuration path at a file that does not exist. Each test then sets its own
    // values through setConfig.
    setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
    ov::LogManager::getInstance().setLogLevel(1);
  }
  ovtest::LogCapture log{false};
};

TEST_F(EngineRun, TheDisplayStartsFirstAndStopsLast) {
  ovtest::setConfig("headless:true,window_horizontal_chars:40,window_vertical_chars:12,");
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  // The world is as large as the window.
  ov::Box window_box(ov::Vector(0, 0), 40, 12);
  EXPECT_EQ(ov::WorldManager::getInstance().getBoundary(), window_box);
  EXPECT_EQ(ov::WorldManager::getInstance().getView(), window_box);
  ov::GameManager::getInstance().shutDown();

  std::vector<std::string> order;
  for (const std::string &line : log.lines())
    if (line.rfind("Display manager", 0) == 0 || line.rfind("Resource manager", 0) == 0 ||
        line.rfind("World manager", 0) == 0)
      order.push_back(line);
  EXPECT_EQ(order,
            (std::vector<std::string>{"Display manager started.", "Resource manager started.",
                                      "World manager started.", "World manager stopped",
                                      "Resource manager stopped", "Display manager stopped"}));
}

TEST_F(EngineRun, ADisplayThatCannotStartStopsStartUp) {
  ovtest::setConfig("headless:false,font_file:/nonexistent/font.ttf,");
  // A display that fails stops the game manager's start-up before the resource manager is started.
  // shutDown can still be called afterwards and leaves no window behind.
  EXPECT_EQ(ov::GameManager::getInstance().startUp(), -1);
  EXPECT_TRUE(log.contains("Error starting display manager!"));
  EXPECT_FALSE(ov::ResourceManager::getInstance().isStarted());
  ov::GameManager::getInstance().shutDown();
  EXPECT_EQ(ov::DisplayManager::getInstance().getWindow(), nullptr);
}

TEST_F(EngineRun, EachIterationShowsOnlyItsOwnPicture) {
  ovtest::setConfig("headless:false,frame_time:0,window_background_color:black,");
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  ASSERT_EQ(ov::ResourceManager::getInstance().loadSprite(
                std::string(ORVANE_TEST_DATA_DIR) + "/minimal_sprite.txt", "abc"),
            0);
  auto *p_mover = new ov::Object;
  p_mover->setSolidness(ov::SPECTRAL);
  ASSERT_EQ(p_mover->setSprite("abc"), 0);
  p_mover->setPosition(ov::Vector(10, 5));
  p_mover->setVelocity(ov::Vector(1, 0));
  // Ends the loop after five steps. At one cell per step, the sprite ends at x = 15.
  new StepLimit(5);

  ov::GameManager::getInstance().run();

  // Five steps moved the sprite to x = 15. Had the loop not swapped and
  // cleared, every earlier position would still show.
  sf::Image image = ovtest::grabWindow();
  // On the black background, any red ink is the sprite. With 12.8-pixel cells, its left edge must
  // fall in pixels 179 to 191, and its right edge must be before pixel 218.
  Area ink = boundsOf(image, [](sf::Color c) { return c.r > 0; });
  float cw = ov::charWidth();
  EXPECT_GE(ink.left, std::round(14 * cw));  // Inside the cells 14 to 16.
  EXPECT_LT(ink.left, std::round(15 * cw));
  EXPECT_LT(ink.right, std::round(17 * cw));
  EXPECT_GE(ink.top, 5 * ov::charHeight());
  ov::GameManager::getInstance().shutDown();
}

}  // namespace
