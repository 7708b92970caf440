#include <orvane/core/text.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <orvane/core/LogManager.h>

namespace ov {

// match() keeps its parse here between calls.
namespace {
std::vector<std::string> match_keys;
std::vector<std::string> match_values;

bool isBlank(char c) { return std::strchr(" \t\n\v\f\r", c) != nullptr && c != '\0'; }

// Splits at any of the separators, skipping empty pieces, as strtok does.
std::vector<std::string> splitSkippingEmpty(const std::string &text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      if (!piece.empty())
        pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty())
    pieces.push_back(piece);
  return pieces;
}

void parseForMatch(const std::string &text) {
  LogManager &log_manager = LogManager::getInstance();
  std::string stripped;
  for (char c : text)
    if (!isBlank(c))
      stripped += c;

  match_keys.clear();
  match_values.clear();
  int capacity = 1;
  for (char c : stripped)
    if (c == ',')
      capacity++;
  log_manager.writeLog(25, "match(): number of elements allocated is %d", capacity);
  try {
    match_keys.reserve(capacity);
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("match(): unable to allocate key array!");
    return;
  }
  try {
    match_values.reserve(capacity);
  } catch (const std::bad_alloc &) {
    match_keys = std::vector<std::string>();
    log_manager.writeLog("match(): unable to allocate val array!");
    return;
  }

  for (const std::string &element : splitSkippingEmpty(stripped, ',')) {
    log_manager.writeLog(25, "\titem number %d", (int)match_keys.size());
    log_manager.writeLog(28, "\tp_element is '%s' (%p)", element.c_str(),
                         (const void *)element.c_str());
    std::vector<std::string> parts = splitSkippingEmpty(element, ':');
    if (parts.empty())  // A piece of nothing but colons ends the parse.
      break;
    log_manager.writeLog(28, "\ttoken is '%s' (%p)", parts[0].c_str(),
                         (const void *)parts[0].c_str());
    match_keys.push_back(parts[0]);
    log_manager.writeLog(25, "\tkey %s", parts[0].c_str());
    match_values.push_back(parts.size() > 1 ? parts[1] : "");
    log_manager.writeLog(25, "\tval %s", match_values.back().c_str());
  }
  log_manager.writeLog(25, "match(): parsed.");
  for (size_t i = 0; i < match_keys.size(); i++)
    log_manager.writeLog(28, "\t%d  %s : %s", (int)i, match_keys[i].c_str(),
                         match_values[i].c_str());
}
}  // namespace

std::string match(std::string text, std::string key) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(25, "match(\"%s\", \"%s\")", text.c_str(), key.c_str());
  if (!text.empty())
    parseForMatch(text);
  log_manager.writeLog(25, "match(): Looking for match '%s' among %d items.", key.c_str(),
                       (int)match_keys.size());
  for (size_t i = 0; i < match_keys.size(); i++) {
    log_manager.writeLog(28, "match(): %d: %s == %s?", (int)i, match_keys[i].c_str(), key.c_str());
    if (match_keys[i] == key)
      return match_values[i];
  }
  return "";
}

std::string toString(int i) { return std::to_string(i); }

std::string toString(float f) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", f);
  return text;
}

std::string toString(bool b) { return b ? "true" : "false"; }

std::string toString(char c) { return c == '\0' ? "0" : std::string(1, c); }

int toInt(std::string text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);  // Saturates at the long long ends.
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
  if (text.size() != 7 || text[0] != '#')
    return -1;
  int rgb = 0;
  for (size_t i = 1; i < 7; i++) {
    int digit = hexDigit(text[i]);
    if (digit < 0)
      return -1;
    rgb = rgb * 16 + digit;
  }
  return rgb;
}

float toFloat(std::string text) {
  double value = std::atof(text.c_str());
  if (value > FLT_MAX)
    return HUGE_VALF;
  if (value < -FLT_MAX)
    return -HUGE_VALF;
  return (float)value;
}

bool serialSelects(std::string attr, std::string token, bool modified) {
  if (attr == "ALL")
    return true;
  if (attr.empty())
    return modified;
  return attr.find(token) != std::string::npos;
}

}  // namespace ov
