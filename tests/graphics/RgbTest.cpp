/*
 * Checks how named colours map to components and how colours are read from and written as text:
 * which strings parse, that a failed parse leaves its target untouched, and that toHex output
 * parses back.
 */
#include <gtest/gtest.h>

#include <orvane/graphics/Rgb.h>

namespace {

TEST(RgbTest, NamedColoursAreTheValuesTheNamedCallsDraw) {
  EXPECT_EQ(ov::toRgb(ov::YELLOW), (ov::Rgb{255, 255, 0}));
  EXPECT_EQ(ov::toRgb(ov::BLACK), ov::rgb::BLACK);
  EXPECT_EQ(ov::toRgb(ov::CUSTOM), ov::rgb::WHITE);
  // A value outside the named colours falls back to white, as CUSTOM does.
  EXPECT_EQ(ov::toRgb((ov::Color)42), ov::rgb::WHITE);
}

TEST(RgbTest, TextGivesTheColourOrLeavesItUntouched) {
  struct Case {
    const char *text;
    bool ok;
    ov::Rgb expected;
  };
  const Case cases[] = {
      {"#ff8800", true, {255, 136, 0}},
      {"#FF8800", true, {255, 136, 0}},
      {"cyan", true, {0, 255, 255}},
      {"default", true, {255, 255, 255}},
      {"#12345", false, {}},
      {"#gg0000", false, {}},
      {"#1234567", false, {}},
      {"ff8800", false, {}},
      {"Cyan", false, {}},
      {"", false, {}},
  };
  for (const Case &c : cases) {
    // Seeded with 1, 2, 3 so that a failed parse that still wrote anything shows up as a changed
    // colour.
    ov::Rgb colour{1, 2, 3};
    EXPECT_EQ(ov::rgbFromText(c.text, colour), c.ok) << c.text;
    EXPECT_EQ(colour, c.ok ? c.expected : (ov::Rgb{1, 2, 3})) << c.text;
  }
}

TEST(RgbTest, HexRoundTrips) {
  ov::Rgb colour;
  ASSERT_TRUE(ov::rgbFromText(ov::toHex(ov::Rgb{10, 200, 255}), colour));
  EXPECT_EQ(colour, (ov::Rgb{10, 200, 255}));
  EXPECT_EQ(ov::toHex(ov::Rgb{255, 136, 0}), "#ff8800");
}

}  // namespace
