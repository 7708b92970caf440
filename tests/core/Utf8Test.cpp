// Reading and writing UTF-8: every kind of broken sequence is named, and the
// reader always moves on.

#include <gtest/gtest.h>

#include <string>

#include <orvane/core/utf8.h>

namespace {

// decodeUtf8 reads one sequence at pos, stores the code point or U+FFFD in code, and moves pos
// past what it consumed.
TEST(Utf8, DecodesEachSequenceOrNamesWhatIsWrong) {
  struct Case {
    const char *name;
    std::string bytes;
    ov::Utf8Error error;
    char32_t code;
    size_t next;  // Where the next read starts.
  } cases[] = {
      {"ASCII", "A", ov::UTF8_OK, U'A', 1},
      {"largest one byte", "\x7f", ov::UTF8_OK, 0x7F, 1},
      {"smallest two bytes", "\xc2\x80", ov::UTF8_OK, 0x80, 2},
      {"e acute", "\xc3\xa9x", ov::UTF8_OK, 0xE9, 2},
      {"largest two bytes", "\xdf\xbf", ov::UTF8_OK, 0x7FF, 2},
      {"smallest three bytes", "\xe0\xa0\x80", ov::UTF8_OK, 0x800, 3},
      {"box drawing", "\xe2\x94\x8c", ov::UTF8_OK, 0x250C, 3},
      {"just below the surrogates", "\xed\x9f\xbf", ov::UTF8_OK, 0xD7FF, 3},
      {"just above the surrogates", "\xee\x80\x80", ov::UTF8_OK, 0xE000, 3},
      {"largest three bytes", "\xef\xbf\xbf", ov::UTF8_OK, 0xFFFF, 3},
      {"smallest four bytes", "\xf0\x90\x80\x80", ov::UTF8_OK, 0x10000, 4},
      {"largest code point", "\xf4\x8f\xbf\xbf", ov::UTF8_OK, 0x10FFFF, 4},
      {"lone continuation", "\x80", ov::UTF8_BAD_BYTE, 0xFFFD, 1},
      {"0xff", "\xff\x41", ov::UTF8_BAD_BYTE, 0xFFFD, 1},
      {"lead past 0xf4", "\xf5\x80\x80\x80", ov::UTF8_BAD_BYTE, 0xFFFD, 1},
      {"two-byte lead at the end", "\xc3", ov::UTF8_TRUNCATED, 0xFFFD, 1},
      {"three-byte lead, one continuation", "\xe2\x82", ov::UTF8_TRUNCATED, 0xFFFD, 2},
      {"cut by ASCII",
       "\xe2\x82"
       "A",
       ov::UTF8_TRUNCATED, 0xFFFD, 2},
      {"four-byte lead cut by a lead", "\xf0\x9f\x98\xc3\xa9", ov::UTF8_TRUNCATED, 0xFFFD, 3},
      {"0xc0", "\xc0\xaf", ov::UTF8_OVERLONG, 0xFFFD, 1},
      {"0xc1", "\xc1\xbf", ov::UTF8_OVERLONG, 0xFFFD, 1},
      {"overlong three bytes", "\xe0\x80\xaf", ov::UTF8_OVERLONG, 0xFFFD, 3},
      {"overlong four bytes", "\xf0\x8f\xbf\xbf", ov::UTF8_OVERLONG, 0xFFFD, 4},
      {"first surrogate", "\xed\xa0\x80", ov::UTF8_SURROGATE, 0xFFFD, 3},
      {"last surrogate", "\xed\xbf\xbf", ov::UTF8_SURROGATE, 0xFFFD, 3},
      {"past U+10FFFF", "\xf4\x90\x80\x80", ov::UTF8_TOO_LARGE, 0xFFFD, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    size_t pos = 0;
    char32_t code = 0;
    // On failure the message shows the expected error's text.
    EXPECT_EQ(ov::decodeUtf8(c.bytes, pos, code), c.error) << ov::utf8ErrorText(c.error);
    EXPECT_EQ((unsigned)code, (unsigned)c.code);
    EXPECT_EQ(pos, c.next);
  }
}

TEST(Utf8, EachBrokenSequenceIsOneReplacementCharacter) {
  // A broken sequence stops before the byte that broke it. So "\xe2\x82" followed by "c" gives one
  // U+FFFD, and the c is still read.
  EXPECT_EQ(ov::utf8ToCodePoints("a\xff"
                                 "b\xe2\x82"
                                 "c\xed\xa0\x80"),
            std::u32string(U"a\uFFFDb\uFFFDc\uFFFD"));
  // Two three-byte box characters, "x" and a lone lead byte count as 4 code points.
  EXPECT_EQ(ov::utf8Length("\xe2\x94\x8c\xe2\x94\x80x\xc3"), 4u);
  EXPECT_EQ(ov::utf8ToCodePoints(""), std::u32string());
}

TEST(Utf8, WritesWhatItReads) {
  const std::u32string codes = {0x0,    0x41,   0x7F,   0x80,   0x7FF,   0x800,
                                0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
  std::string bytes = ov::codePointsToUtf8(codes);
  // Each code point takes one to four bytes by its range, 30 bytes in all. U+0000 is stored as a
  // single zero byte.
  EXPECT_EQ(bytes.size(), 1 + 1 + 1 + 2 + 2 + 3 + 3 + 3 + 3 + 3 + 4 + 4u);
  EXPECT_EQ(ov::utf8ToCodePoints(bytes), codes);
  // What no UTF-8 can hold is written as the replacement character.
  EXPECT_EQ(ov::codePointsToUtf8(std::u32string{0xD800, 0x110000}), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
