/*
 * Carries one typed character as a Unicode code point, tagged TEXT_EVENT.
 */
#include <orvane/events/EventText.h>

#include <orvane/core/utf8.h>

namespace ov {

EventText::EventText() : code_point(0) { setType(TEXT_EVENT); }

EventText::EventText(char32_t init_code_point) : code_point(init_code_point) {
  setType(TEXT_EVENT);
}

void EventText::setCodePoint(char32_t new_code_point) { code_point = new_code_point; }

char32_t EventText::getCodePoint() const { return code_point; }

// Builds the UTF-8 bytes for the code point, so one character may give several bytes.
std::string EventText::getText() const {
  std::string text;
  appendUtf8(text, code_point);
  return text;
}

}  // namespace ov
