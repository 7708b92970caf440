// The key:value reader (AttributeText, and match() over one shared parse) and
// the toString conversions.

#include <gtest/gtest.h>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

struct MatchCase {
  const char *text;  // Parsed first, with an empty key.
  const char *key;
  const char *value;
};

TEST(TextHelpers, MatchFindsTheFirstValueOfAKey) {
  const MatchCase cases[] = {
      {"a:1,b,c:3", "c", "3"},
      {"a:1,b,c:3", "b", ""},  // A key without a value.
      {"a:1,b,c:3", "a", "1"},
      {"type: Space Ship,", "type", "SpaceShip"},  // Every blank goes before splitting.
      {"x\t:\r\n 4 2,\v\fy:1", "x", "42"},
      {"k:1,k:2,", "k", "1"},      // The first occurrence counts.
      {"k:v:w,", "k", "v"},        // Past a second colon is ignored.
      {"type:,", "type", ""},      // An empty value reads as absent.
      {",,a:1,,,b:2,", "b", "2"},  // Empty pieces are skipped.
      {"::a:1,b:2", "a", "1"},     // Leading colons are skipped too.
      {"a:1,::,b:2", "b", ""},     // A piece of only colons ends the parse.
      {"a:1,::,b:2", "a", "1"},
      {"Key:1,", "key", ""},  // Keys are case-sensitive.
      {"a:1,", "", ""},
  };
  for (const MatchCase &c : cases) {
    EXPECT_EQ(ov::match(c.text, ""), "") << c.text;
    EXPECT_EQ(ov::match("", c.key), c.value) << c.text << " / " << c.key;
    EXPECT_EQ(ov::match(c.text, c.key), c.value) << c.text << " / " << c.key << " in one call";
    EXPECT_EQ(ov::AttributeText(c.text).get(c.key), c.value) << c.text << " / " << c.key;
  }
}

// Each parsed text answers from itself, whatever was parsed since.
TEST(TextHelpers, AttributeTextsKeepTheirOwnItems) {
  const ov::AttributeText first("a:1,b:2,"), second("a:3,::,c:4");
  ov::match("a:5,", "");
  const ov::AttributeText copy = first;
  EXPECT_EQ(first.get("a"), "1");
  EXPECT_EQ(second.get("a"), "3");
  EXPECT_EQ(copy.get("b"), "2");
  EXPECT_EQ(first.getCount(), 2);
  EXPECT_EQ(second.getCount(), 1);  // The piece of colons ended its parse.
  EXPECT_EQ(ov::AttributeText().get("a"), "");
  EXPECT_EQ(ov::AttributeText().getCount(), 0);
  EXPECT_EQ(ov::match("", "a"), "5");  // Nor do they touch match()'s parse.
}

TEST(TextHelpers, MatchKeepsItsParseUntilTheNextText) {
  EXPECT_EQ(ov::match("", "a"), "");  // Nothing parsed yet.
  ov::match("a:1,b:2,", "");
  EXPECT_EQ(ov::match("", "b"), "2");
  EXPECT_EQ(ov::match("", "a"), "1");
  ov::match("c:3,", "");
  EXPECT_EQ(ov::match("", "a"), "");  // The earlier parse is gone.
  EXPECT_EQ(ov::match("", "c"), "3");
}

TEST(TextHelpers, MatchTracesAtItsLevels) {
  ovtest::LogCapture log;
  ov::LogManager::getInstance().setLogLevel(25);
  ov::match("a: 1,b:2,", "b");
  EXPECT_TRUE(log.contains("match(\"a: 1,b:2,\", \"b\")"));
  EXPECT_TRUE(log.contains("match(): number of elements allocated is 3"));
  EXPECT_TRUE(log.contains("\tkey a"));
  EXPECT_TRUE(log.contains("\tval 1"));
  EXPECT_TRUE(log.contains("match(): Looking for match 'b' among 2 items."));
  EXPECT_FALSE(log.contains("match(): 0: a == b?"));  // That one is level 28.
}

TEST(TextHelpers, ToStringForms) {
  EXPECT_EQ(ov::toString(-7), "-7");
  EXPECT_EQ(ov::toString(0), "0");
  EXPECT_EQ(ov::toString(2147483647), "2147483647");
  const struct {
    float f;
    const char *text;
  } floats[] = {{3.0f, "3"},         {0.5f, "0.5"},
                {-2.25f, "-2.25"},   {1234567.0f, "1.23457e+06"},
                {0.0001f, "0.0001"}, {0.00001f, "1e-05"}};
  for (const auto &c : floats)
    EXPECT_EQ(ov::toString(c.f), c.text);
  EXPECT_EQ(ov::toString(true), "true");
  EXPECT_EQ(ov::toString(false), "false");
  EXPECT_EQ(ov::toString('x'), "x");
  EXPECT_EQ(ov::toString('\0'), "0");
}

}  // namespace
