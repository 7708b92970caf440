/*
 * Converts between strings and numbers, clamping out-of-range values, and reads keyed values from
 * attribute text through a parse cached between match() calls. serialSelects decides from an
 * attribute string whether one serialization token is wanted.
 */
#include <orvane/core/text.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <orvane/core/AttributeText.h>
#include <orvane/core/LogManager.h>

namespace ov {

// match() keeps its parse here between calls; a text replaces it, an empty one does not.
namespace {
// A function-local static is built on first use, so it exists even when match is called during
// another file's static initialization.
AttributeText &lastParse() {
  static AttributeText last_parse;
  return last_parse;
}
}  // namespace

std::string match(std::string text, std::string key) {
  LogManager::getInstance().writeLog(25, "match(\"%s\", \"%s\")", text.c_str(), key.c_str());
  // An empty text reads another key from the previous parse.
  if (!text.empty())
    lastParse() = AttributeText(text);
  return lastParse().get(key);
}

std::string toString(int i) { return std::to_string(i); }

std::string toString(float f) {
  char text[32];
  // %g keeps six significant digits: 0.1f gives "0.1", 1234567.0f gives "1.23457e+06".
  std::snprintf(text, sizeof(text), "%g", f);
  return text;
}

std::string toString(bool b) { return b ? "true" : "false"; }

// A NUL character becomes the text "0".
std::string toString(char c) { return c == '\0' ? "0" : std::string(1, c); }

int toInt(std::string text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);  // Saturates at the long long ends.
  // Text without leading digits yields 0; "99999999999" clamps to INT_MAX.
  if (value > INT_MAX)
    return INT_MAX;
  return value < INT_MIN ? INT_MIN : (int)value;
}

int toInt(double value) {
  if (std::isnan(value))
    return 0;
  if (value >= (double)INT_MAX)
    return INT_MAX;
  if (value <= (double)INT_MIN)
    return INT_MIN;
  // The cast truncates toward zero: -2.7 gives -2.
  return (int)value;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

int hexColorToInt(std::string text) {
  // Only the exact form "#rrggbb" is accepted, in either letter case.
  if (text.size() != 7 || text[0] != '#')
    return -1;
  int rgb = 0;
  for (size_t i = 1; i < 7; i++) {
    int digit = hexDigit(text[i]);
    if (digit < 0)
      return -1;
    // "#FF8000" accumulates to 0xFF8000, which is 16744448.
    rgb = rgb * 16 + digit;
  }
  return rgb;
}

float toFloat(std::string text) {
  double value = std::atof(text.c_str());
  // A value beyond float range becomes infinity of the same sign.
  if (value > FLT_MAX)
    return HUGE_VALF;
  if (value < -FLT_MAX)
    return -HUGE_VALF;
  return (float)value;
}

bool serialSelects(std::string attr, std::string token, bool modified) {
  if (attr == "ALL")
    return true;
  // An empty attribute selects by the modified flag alone.
  if (attr.empty())
    return modified;
  // A substring search: attr "position,velocity" selects token "velocity".
  return attr.find(token) != std::string::npos;
}

}  // namespace ov
