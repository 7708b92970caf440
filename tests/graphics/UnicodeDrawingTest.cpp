// Cells beyond ASCII in a real window, batched and cell by cell: UTF-8 strings
// put one code point in each cell, and a code point the font lacks draws the
// font's replacement glyph and is logged once.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <string>
#include <vector>

#include <orvane/core/utf8.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/graphics/utility.h>
#include "TestSupport.h"

namespace {

using ov::Vector;

ov::DisplayManager &display() { return ov::DisplayManager::getInstance(); }

class UnicodeDrawing : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ovtest::setConfig(std::string("headless:false,window_background_color:blue,") +
                      (GetParam() ? "batch_drawing:true," : "batch_drawing:false,"));
    ASSERT_EQ(display().startUp(), 0);
    ovtest::newRedCellFrame();
  }
  void TearDown() override { display().shutDown(); }

  // What the frame holds after draw(), on a fresh frame.
  template <typename Draw>
  sf::Image picture(Draw draw) {
    ovtest::newRedCellFrame();
    draw();
    return ovtest::grabWindow();
  }

  ovtest::LogCapture log;
};

bool same(const sf::Image &a, const sf::Image &b) {
  return a.getSize() == b.getSize() &&
         std::equal(a.getPixelsPtr(), a.getPixelsPtr() + a.getSize().x * a.getSize().y * 4,
                    b.getPixelsPtr());
}

// The cells of row y whose middle pixel is not the window's blue: each drawn
// cell paints its own background, or covers it with a block.
std::vector<float> drawnCells(const sf::Image &image, int y) {
  float cw = ov::charWidth(), ch = ov::charHeight();
  std::vector<float> cells;
  for (int x = 0; x < ov::DisplayManager::getInstance().getHorizontalChars(); x++)
    if (image.getPixel((unsigned int)((x + 0.5f) * cw), (unsigned int)((y + 0.5f) * ch)) !=
        sf::Color::Blue)
      cells.push_back((float)x);
  return cells;
}

// The same pixels as drawing each code point in its own cell, in the cells
// the justification gives when cells, not bytes, are counted.
TEST_P(UnicodeDrawing, StringsPutOneCodePointInEachCell) {
  struct Case {
    const char *text;
    ov::Justification justification;
    std::vector<float> cells;
    std::u32string drawn;
  } cases[] = {
      {u8"αβγδε", ov::JUSTIFY_CENTER, {8, 9, 10, 11, 12}, U"αβγδε"},
      {u8"┌─┐", ov::JUSTIFY_RIGHT, {7, 8, 9}, U"┌─┐"},
      {u8"é→Ж", ov::JUSTIFY_LEFT, {10, 11, 12}, U"é→Ж"},
      {u8"█▓▒░", ov::JUSTIFY_CENTER, {8, 9, 10, 11}, U"█▓▒░"},
      // A byte that is no UTF-8 is a cell of its own, drawn as U+FFFD.
      {"a\xff"
       "b\xe2\x94",
       ov::JUSTIFY_LEFT,
       {10, 11, 12, 13},
       U"a\uFFFDb\uFFFD"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    sf::Image as_string =
        picture([&] { display().drawString(Vector(10, 5), c.text, c.justification, ov::GREEN); });
    EXPECT_EQ(drawnCells(as_string, 5), c.cells);
    sf::Image by_cell = picture([&] {
      for (size_t i = 0; i < c.drawn.size(); i++)
        display().drawChar(Vector(c.cells[i], 5), c.drawn[i], ov::GREEN);
    });
    EXPECT_TRUE(same(as_string, by_cell));
  }
  EXPECT_FALSE(log.contains("no glyph"));

  // Batched, a screen of them is still one draw call.
  ovtest::newRedCellFrame();
  display().drawString(Vector(1, 1), u8"┌─┐é λЖ→█\uE000\U0001F600", ov::JUSTIFY_LEFT, ov::RED);
  ASSERT_EQ(display().swapBuffers(), 0);
  // Cell by cell, a background and a glyph each, but the blank has no glyph to draw.
  EXPECT_EQ(display().getFrameDrawCalls(), GetParam() ? 1 : 2 * 11 - 1);
}

// Arithmetic on characters gives an int: it still compiles, and draws the
// code point it holds.
TEST_P(UnicodeDrawing, AnIntIsTheCodePointItHolds) {
  auto at = [&](auto code) {
    return picture([&] { display().drawChar(Vector(5, 5), code, ov::GREEN); });
  };
  EXPECT_TRUE(same(at('a' + 1), at('b')));
  EXPECT_TRUE(same(at(0x2500), at(U'─')));
  EXPECT_TRUE(same(at(u'λ'), at(U'λ')));
  EXPECT_TRUE(same(at((int)(char)-23), at((char)-23)));
  EXPECT_FALSE(same(at('a' + 1), at(0x2500)));
}

TEST_P(UnicodeDrawing, ACodePointTheFontLacksDrawsTheReplacementGlyphLoggedOnce) {
  auto one = [&](char32_t code) {
    return picture([&] { display().drawChar(Vector(5, 5), code, ov::GREEN); });
  };
  sf::Image private_use = one(0xE000);
  sf::Image emoji = one(0x1F600);  // Above the Basic Multilingual Plane.
  EXPECT_TRUE(same(private_use, emoji));
  EXPECT_FALSE(same(private_use, one(U' '))) << "the replacement glyph draws nothing";
  EXPECT_FALSE(same(private_use, one(U'é')));

  for (int frame = 0; frame < 3; frame++)
    picture([&] {
      display().drawString(Vector(1, 1), u8"\uE000\U0001F600\uE000", ov::JUSTIFY_LEFT, ov::RED);
      display().drawChar(Vector(1, 2), (char32_t)0xE000, 1, 2, 3);
    });
  EXPECT_EQ(log.count("no glyph for U+E000;"), 1);
  EXPECT_EQ(log.count("no glyph for U+1F600;"), 1);
  // A char is drawn as it always was, without a word.
  picture([&] { display().drawChar(Vector(1, 1), '\x01', ov::RED); });
  EXPECT_EQ(log.count("no glyph"), 2);
}

// Orange cells where the sprite is, none where its transparent code point is.
TEST_P(UnicodeDrawing, ATrueColourSpriteDrawsInItsOwnColour) {
  ov::Sprite sprite(1);
  sprite.setWidth(3);
  sprite.setHeight(1);
  sprite.setRGB(255, 136, 0);
  sprite.setTransparency(U'·');
  sprite.addFrame(ov::Frame(3, 1, u8"█·█"));
  sf::Image image = picture([&] { sprite.draw(0, Vector(10, 5), sprite.getTransparency()); });
  EXPECT_EQ(drawnCells(image, 5), (std::vector<float>{9, 11}));
  long orange = 0;
  for (unsigned int y = 0; y < image.getSize().y; y++)
    for (unsigned int x = 0; x < image.getSize().x; x++)
      orange += image.getPixel(x, y) == sf::Color(255, 136, 0);
  EXPECT_GT(orange, 100);
}

TEST(UnicodeWindow, TheTitleIsUtf8) {
  ovtest::LogCapture log;
  ovtest::setConfig(u8"headless:false,window_title:Drachenhöhle→λ,");
  ASSERT_EQ(display().startUp(), 0);
  std::string names = ovtest::commandOutput("xdotool search --name 'Drachen' getwindowname 2>&1");
  display().shutDown();
  EXPECT_EQ(names, u8"Drachenhöhle→λ\n");
}

INSTANTIATE_TEST_SUITE_P(Modes, UnicodeDrawing, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &param_info) {
                           return std::string(param_info.param ? "Batched" : "CellByCell");
                         });

}  // namespace
