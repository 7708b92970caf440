#ifndef OV_UTF8_H
#define OV_UTF8_H

// UTF-8 text as the engine reads it: one code point per character cell.

#include <cstddef>
#include <string>

namespace ov {

// Drawn in place of bytes that are not UTF-8.
const char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// What is wrong with a sequence that is not UTF-8.
enum Utf8Error : int {
  UTF8_OK = 0,
  UTF8_BAD_BYTE,   // A byte that starts no sequence (a lone continuation, 0xc0, 0xc1, 0xf5 ...).
  UTF8_TRUNCATED,  // A lead byte without all its continuation bytes.
  UTF8_OVERLONG,   // A code point written with more bytes than it needs.
  UTF8_SURROGATE,  // U+D800 ... U+DFFF, which only UTF-16 may use.
  UTF8_TOO_LARGE,  // Past U+10FFFF.
};

// Reads the code point that starts at byte pos (inside the text) and moves
// pos past it. On an
// error the code point is REPLACEMENT_CHARACTER and pos moves past the bytes
// that belong to the broken sequence (at least one), so that a loop always ends.
Utf8Error decodeUtf8(const std::string &text, std::size_t &pos, char32_t &code);
// "bad byte", "truncated sequence", ... for messages.
const char *utf8ErrorText(Utf8Error error);

// Every code point of the text; each broken sequence becomes one REPLACEMENT_CHARACTER.
std::u32string utf8ToCodePoints(const std::string &text);
// The number of code points (cells) decodeUtf8 finds in the text.
std::size_t utf8Length(const std::string &text);

// A surrogate or a value past U+10FFFF is written as REPLACEMENT_CHARACTER.
void appendUtf8(std::string &out, char32_t code);
std::string codePointsToUtf8(const std::u32string &codes);

}  // namespace ov

#endif
