/*
 * Decodes UTF-8 one sequence at a time, classifying each malformed sequence, and encodes code
 * points back to UTF-8. decodeUtf8 always moves pos past what it read and sets the replacement
 * character on each error. utf8ToCodePoints and utf8Length both loop over it, so each malformed
 * piece counts as exactly one code point in both.
 */
#include <orvane/core/utf8.h>

namespace ov {

namespace {

// Continuation bytes have the form 10xxxxxx.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence a lead byte starts, 0 for a byte that starts none.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;  // Continuation bytes, 0xc0 and 0xc1 (always overlong), 0xf5 and up.
}

}  // namespace

Utf8Error decodeUtf8(const std::string &text, std::size_t &pos, char32_t &code) {
  // Set first, so every error return leaves the replacement character.
  code = REPLACEMENT_CHARACTER;
  // Requires pos < text.size(); each caller here loops only while that holds.
  unsigned char lead = (unsigned char)text[pos];
  int length = sequenceLength(lead);
  if (length == 0) {
    pos++;
    // 0xC0 and 0xC1 could only start a two-byte form of a value below 0x80.
    return lead == 0xC0 || lead == 0xC1 ? UTF8_OVERLONG : UTF8_BAD_BYTE;
  }
  // Masks keep the payload bits of the lead byte for each sequence length; index 0 is never used.
  const char32_t lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t value = lead & lead_bits[length];
  std::size_t next = pos + 1;
  for (int i = 1; i < length; i++, next++) {
    if (next >= text.size() || !isContinuation((unsigned char)text[next])) {
      pos = next;  // The bytes so far; what stopped the sequence is read next.
      return UTF8_TRUNCATED;
    }
    // E2 82 AC: 0xE2 & 0x0F = 2, then (2 << 6) | 2 = 130, then (130 << 6) | 0x2C = 8364, which is
    // U+20AC.
    value = (value << 6) | ((unsigned char)text[next] & 0x3F);
  }
  pos = next;
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 80 80 decodes to 0, below 0x800, the smallest value needing three bytes.
  if (value < smallest[length])
    return UTF8_OVERLONG;
  if (value >= 0xD800 && value <= 0xDFFF)
    return UTF8_SURROGATE;
  // F4 90 80 80 decodes to 0x110000, just past the last code point.
  if (value > 0x10FFFF)
    return UTF8_TOO_LARGE;
  code = value;
  return UTF8_OK;
}

const char *utf8ErrorText(Utf8Error error) {
  switch (error) {
    case UTF8_OK: return "no error";
    case UTF8_BAD_BYTE: return "bad byte";
    case UTF8_TRUNCATED: return "truncated sequence";
    case UTF8_OVERLONG: return "overlong form";
    case UTF8_SURROGATE: return "surrogate";
    case UTF8_TOO_LARGE: return "past U+10FFFF";
  }
  return "unknown error";
}

std::u32string utf8ToCodePoints(const std::string &text) {
  std::u32string codes;
  // A string never holds more code points than bytes, so one reservation suffices.
  codes.reserve(text.size());
  char32_t code;
  for (std::size_t pos = 0; pos < text.size();) {
    decodeUtf8(text, pos, code);
    codes.push_back(code);
  }
  return codes;
}

std::size_t utf8Length(const std::string &text) {
  std::size_t count = 0;
  char32_t code;
  for (std::size_t pos = 0; pos < text.size(); count++)
    decodeUtf8(text, pos, code);
  return count;
}

void appendUtf8(std::string &out, char32_t code) {
  // Surrogates and values past 0x10FFFF are written as the replacement character.
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
    code = REPLACEMENT_CHARACTER;
  if (code < 0x80) {
    out += (char)code;
  } else if (code < 0x800) {
    out += (char)(0xC0 | (code >> 6));
    out += (char)(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += (char)(0xE0 | (code >> 12));
    out += (char)(0x80 | ((code >> 6) & 0x3F));
    out += (char)(0x80 | (code & 0x3F));
  } else {
    // Here code is at most 0x10FFFF, so code >> 18 is at most 4 and fits the lead byte.
    out += (char)(0xF0 | (code >> 18));
    out += (char)(0x80 | ((code >> 12) & 0x3F));
    out += (char)(0x80 | ((code >> 6) & 0x3F));
    out += (char)(0x80 | (code & 0x3F));
  }
}

std::string codePointsToUtf8(const std::u32string &codes) {
  std::string out;
  out.reserve(codes.size());
  for (char32_t code : codes)
    appendUtf8(out, code);
  return out;
}

}  // namespace ov
