// The text box's wrapping, scrolling and colour marks, read from the rows it
// shows (what they look like on screen is in ViewObjectTest).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <orvane/core/utf8.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/world/TextBox.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// The config is set to headless before the display starts, so no window is opened.
class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig("headless:true,");
    ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);
  }
  void TearDown() override { ov::DisplayManager::getInstance().shutDown(); }

  ovtest::StartedWorld world;
};

TEST_F(TextBoxTest, WrapsAtSpacesCountingCellsAndSplitsLongWords) {
  const struct {
    const char *name;
    int width;
    std::string text;
    Lines lines;
  } cases[] = {
      {"at spaces", 10, "the quick brown fox jumps", {"the quick", "brown fox", "jumps"}},
      {"an exact fit", 10, "abcdefghij klm", {"abcdefghij", "klm"}},
      {"spaces inside a row kept", 10, "a  b   c", {"a  b   c"}},
      {"spaces at a break dropped", 5, "abc      def", {"abc", "def"}},
      {"spaces at the end dropped", 5, "abc      ", {"abc"}},
      {"cells, not bytes", 11, u8"héllo wörld ñandú", {u8"héllo wörld", u8"ñandú"}},
      {"box drawing", 4, u8"┌──┐ └──┘", {u8"┌──┐", u8"└──┘"}},
      {"a long word alone", 10, "abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"a long word after a short one", 10, "hi abcdefghijkl", {"hi", "abcdefghij", "kl"}},
      {"line breaks", 10, "one\ntwo\n\nfour", {"one", "two", "", "four"}},
      {"one cell wide", 1, u8"aé b", {"a", u8"é", "b"}},
      {"marks take no cells", 10, "[color=red]abcdefghij[/color] x", {"abcdefghij", "x"}},
      {"unknown colour shown", 20, "[color=puce]x", {"[color=puce]x"}},
      {"unknown mark shown", 20, "[colour=red]x", {"[colour=red]x"}},
      {"unclosed mark shown", 20, "[color=red x", {"[color=red x"}},
      {"close with nothing open shown", 20, "x[/color]", {"x[/color]"}},
      {"short hex shown", 20, "[color=#ff88]x", {"[color=#ff88]x"}},
      {"brackets alone", 20, "[] [ ]", {"[] [ ]"}},
      {"empty", 5, "", {""}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The height of 10 is more than any case needs, so no rows scroll away and getLines() returns
    // every wrapped row.
    ov::TextBox box(c.width, 10);
    box.setText(c.text);
    EXPECT_EQ(box.getLines(), c.lines);
  }
}

// Random words and spaces at random widths: no row is wider than the box, and
// every character but the blanks comes out once, in order.
TEST_F(TextBoxTest, WrappingNeverLosesOrAddsACharacter) {
  // The pieces mix one-cell multibyte characters, runs of spaces, newlines and an 18-cell word,
  // which is wider than any width drawn.
  const char *const pieces[] = {"a", "é",  "─",  "λ",    "Жук",
                                " ", "  ", "\n", "word", "verylongwordindeed"};
  // The fixed seed of 7 makes every run build the same 500 texts, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 500; round++) {
    int width = 1 + (int)(random() % 12);
    std::string text;
    for (int i = (int)(random() % 20); i > 0; i--)
      text += pieces[random() % 10];
    SCOPED_TRACE("width " + std::to_string(width) + ": '" + text + "'");
    // A height of 1000 keeps every row, since at most 19 pieces are drawn per text.
    ov::TextBox box(width, 1000);
    box.setText(text);
    std::u32string shown;
    for (const std::string &line : box.getLines()) {
      // One code point counts as one cell, which is the width limit a row must respect.
      std::u32string cells = ov::utf8ToCodePoints(line);
      ASSERT_LE(cells.size(), (size_t)width);
      shown += cells;
    }
    std::u32string expected = ov::utf8ToCodePoints(text);
    // Wrapping may drop spaces and newlines at breaks, so both sides are compared with those
    // removed.
    auto blank = [](char32_t c) { return c == U' ' || c == U'\n'; };
    expected.erase(std::remove_if(expected.begin(), expected.end(), blank), expected.end());
    shown.erase(std::remove_if(shown.begin(), shown.end(), blank), shown.end());
    // The comparison is made in UTF-8 so a failure prints readable text.
    ASSERT_EQ(ov::codePointsToUtf8(shown), ov::codePointsToUtf8(expected));
  }
}

TEST_F(TextBoxTest, KeepsTheLastRowsAndWrapsAgainWhenResized) {
  ov::TextBox box(8, 2);
  box.addText("first");
  box.addText("second");
  EXPECT_EQ(box.getLines(), (Lines{"first", "second"}));
  box.addText("third one wraps");  // Three rows: the box shows the last two.
  EXPECT_EQ(box.getLines(), (Lines{"one", "wraps"}));
  for (int i = 0; i < 1000; i++)
    box.addText("message " + std::to_string(i));
  // "message 999" is 11 cells, wider than 8, so it wraps into two rows and these are the last two.
  EXPECT_EQ(box.getLines(), (Lines{"message", "999"}));
  box.setSize(12, 3);  // Rows that had scrolled out come back.
  // At width 12 each message fits on one row, and the rows come back from the kept text.
  EXPECT_EQ(box.getLines(), (Lines{"message 997", "message 998", "message 999"}));
  box.setText("replaced");
  EXPECT_EQ(box.getLines(), (Lines{"replaced"}));
  box.clear();
  EXPECT_EQ(box.getLines(), Lines{});
  // Sizes below 1 are raised to 1 in both directions.
  box.setSize(0, -4);
  EXPECT_EQ(box.getWidth(), 1);
  EXPECT_EQ(box.getHeight(), 1);
}

TEST_F(TextBoxTest, ColourMarksNestAndEndWithTheirParagraph) {
  ov::TextBox box(20, 3);
  // The second mark nests inside red; its hex is read without regard to case, and closing it
  // returns to red. Blue is left open at the end of this paragraph.
  box.addText("a[color=red]b[color=#Ff8800]c[/color]d[/color]e[color=blue]f");
  box.addText("g");
  struct Expected {
    char32_t code;
    bool own_color;
    int rgb;
  } row0[] = {{U'a', false, 0},       {U'b', true, 0xff0000}, {U'c', true, 0xff8800},
              {U'd', true, 0xff0000}, {U'e', false, 0},       {U'f', true, 0x0000ff}};
  for (int x = 0; x < 6; x++) {
    SCOPED_TRACE(x);
    ov::TextCell cell = box.getCell(x, 0);
    EXPECT_EQ((unsigned)cell.code, (unsigned)row0[x].code);
    EXPECT_EQ(cell.own_color, row0[x].own_color);
    if (row0[x].own_color) {
      // The channels are packed as r*65536 + g*256 + b, so 255, 136, 0 gives 0xff8800.
      EXPECT_EQ(cell.r * 65536 + cell.g * 256 + cell.b, row0[x].rgb);
    }
  }
  EXPECT_FALSE(box.getCell(0, 1).own_color);  // The colour left open stopped with its paragraph.
  // Cells past the text, rows past the last one and negative columns all read as spaces.
  EXPECT_EQ((unsigned)box.getCell(7, 0).code, (unsigned)U' ');
  EXPECT_EQ((unsigned)box.getCell(0, 2).code, (unsigned)U' ');
  EXPECT_EQ((unsigned)box.getCell(-1, 0).code, (unsigned)U' ');
}

TEST_F(TextBoxTest, DrawingWithoutAWindowFails) {
  ov::TextBox *p_box = new ov::TextBox(5, 2);
  p_box->setText("hi");
  // Headless mode has no window to draw to, so draw() fails with -1.
  EXPECT_EQ(p_box->draw(), -1);
}

}  // namespace
