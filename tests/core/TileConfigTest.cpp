// The tileset keys: their defaults, the values they take, and the values they
// refuse with a line while keeping the setting.

#include <gtest/gtest.h>

#include <string>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

// A snapshot of the seven tileset-related settings, so one comparison covers them all.
struct TileKeys {
  std::string layout;
  int width, height, scale, first, columns;
  std::string fallback;
};

TileKeys current() {
  const ov::Config &c = ov::Config::getInstance();
  return {c.getTileLayout(), c.getTileWidth(),   c.getTileHeight(),  c.getTileScale(),
          c.getTileFirst(),  c.getTileColumns(), c.getFontFallback()};
}

void expectKeys(const TileKeys &actual, const TileKeys &expected) {
  EXPECT_EQ(actual.layout, expected.layout);
  EXPECT_EQ(actual.width, expected.width);
  EXPECT_EQ(actual.height, expected.height);
  EXPECT_EQ(actual.scale, expected.scale);
  EXPECT_EQ(actual.first, expected.first);
  EXPECT_EQ(actual.columns, expected.columns);
  EXPECT_EQ(actual.fallback, expected.fallback);
}

// Expected values when no key has been set. The first check in DefaultsAndEveryKeySet runs before
// that test sets anything.
const TileKeys DEFAULTS = {"cp437", 0, 0, 1, 0, 0, "ov-font.ttf"};

TEST(TileConfig, DefaultsAndEveryKeySet) {
  expectKeys(current(), DEFAULTS);
  ovtest::LogCapture log;
  ovtest::setConfig(
      "tile_layout:unicode,tile_width:9,tile_height:17,tile_scale:3,tile_first:9472,"
      "tile_columns:12,font_fallback:other.ttf,");
  expectKeys(current(), {"unicode", 9, 17, 3, 9472, 12, "other.ttf"});
  // Accepted values write no log line.
  EXPECT_TRUE(log.lines().empty());
}

TEST(TileConfig, FirstCodePointInDecimalOrHexadecimal) {
  // Besides decimal, "0x" and "U+" prefixes are read as hexadecimal with digits of either case, up
  // to 0x10FFFF.
  const std::pair<const char *, int> cases[] = {
      {"tile_first:0x2500,", 0x2500},     {"tile_first:U+1F600,", 0x1F600}, {"tile_first:0,", 0},
      {"tile_first:U+10FFFF,", 0x10FFFF}, {"tile_first:0xabC,", 0xABC},
  };
  for (const auto &c : cases) {
    // Resetting to 1 first makes each case show a change, even the one whose value is 0.
    ovtest::setConfig("tile_first:1,");
    ovtest::setConfig(c.first);
    EXPECT_EQ(ov::Config::getInstance().getTileFirst(), c.second) << c.first;
  }
}

// Each refused value names the key and the value, and leaves what was set.
TEST(TileConfig, ValuesOutOfRangeAreRefusedAndKeepTheSetting) {
  // Refused forms: a layout name in the wrong case or unknown, trailing text, signs, hex for a
  // non-code-point key, fractions, values past a range (width 4097, scale 0 or 65, code point
  // 0x110000) and a number too large for an int.
  const char *const refused[] = {
      "tile_layout:CP437,", "tile_layout:ascii,", "tile_width:-8,",   "tile_width:8px,",
      "tile_width:4097,",   "tile_height:0x10,",  "tile_scale:0,",    "tile_scale:2.5,",
      "tile_scale:65,",     "tile_scale:+2,",     "tile_first:-1,",   "tile_first:0x110000,",
      "tile_first:U+,",     "tile_first:0xZZ,",   "tile_columns:-1,", "tile_width:99999999999,",
  };
  const TileKeys set = {"tcod", 8, 12, 2, 32, 10, "ov-font.ttf"};
  ovtest::LogCapture log;
  int lines = 0;
  for (const char *items : refused) {
    // Every key is set to a known value again, so a refusal can be seen to leave it unchanged.
    ovtest::setConfig(
        "tile_layout:tcod,tile_width:8,tile_height:12,tile_scale:2,tile_first:32,tile_columns:10,"
        "font_fallback:ov-font.ttf,");
    ovtest::setConfig(items);
    expectKeys(current(), set);
    std::string item = items;
    std::string key = item.substr(0, item.find(':'));
    // The value lies between the colon and the trailing comma. For "tile_width:8px," (15
    // characters, colon at 10) that is substr(11, 15 - 10 - 2) = "8px".
    std::string value = item.substr(item.find(':') + 1, item.size() - item.find(':') - 2);
    // Each refused item adds exactly one "Unsupported" line, so the count grows by one per item.
    ASSERT_EQ(log.count("loadConfig(): Unsupported"), ++lines) << items;
    EXPECT_NE(log.lines().back().find("Unsupported " + key + " '" + value + "'"), std::string::npos)
        << items;
  }
}

}  // namespace
