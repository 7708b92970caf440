/*
 * Parses text of the form "key:value,key:value" into two parallel vectors, keys and values, and
 * answers lookups by key. parse removes every blank character, splits the text at commas and then
 * splits each piece at colons. The first colon piece is the key and the second is the value; any
 * further pieces are dropped. get scans the keys in order and returns the first match's value, or
 * an empty string, so a missing key and an empty value look the same. parse adds to the pairs
 * already held, and each step is traced at log levels 25 and 28.
 */
#include <orvane/core/AttributeText.h>

#include <cstring>
#include <new>

#include <orvane/core/LogManager.h>

// The trace keeps match()'s wording: every reader of "key:value," text logs the
// same lines, whether it holds its own parse or asks match().

namespace ov {

namespace {

// The '\0' test is needed because strchr also finds its own string's terminator, so without it a
// zero byte would count as blank.
bool isBlank(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }

// Splits at the separator, skipping empty pieces, as strtok does.
std::vector<std::string> splitSkippingEmpty(const std::string &text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      // Separators side by side or at either end make no piece: "a,,b," gives "a" and "b".
      if (!piece.empty())
        pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The text after the last separator is kept as a piece too.
  if (!piece.empty())
    pieces.push_back(piece);
  return pieces;
}

}  // namespace

AttributeText::AttributeText() = default;

AttributeText::AttributeText(std::string text) { parse(text); }

void AttributeText::parse(const std::string &text) {
  LogManager &log_manager = LogManager::getInstance();
  std::string stripped;
  for (char c : text)
    if (!isBlank(c))
      stripped += c;

  // One more than the comma count bounds the number of pieces: "a:1,b:2" holds one comma, so two
  // slots are reserved.
  int capacity = 1;
  for (char c : stripped)
    if (c == ',')
      capacity++;
  log_manager.writeLog(25, "match(): number of elements allocated is %d", capacity);
  try {
    keys.reserve(capacity);
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("match(): unable to allocate key array!");
    return;
  }
  // If the values cannot be reserved, the keys' reservation is dropped too, so both vectors stay
  // the same length.
  try {
    values.reserve(capacity);
  } catch (const std::bad_alloc &) {
    keys = std::vector<std::string>();
    log_manager.writeLog("match(): unable to allocate val array!");
    return;
  }

  for (const std::string &element : splitSkippingEmpty(stripped, ',')) {
    log_manager.writeLog(25, "\titem number %d", (int)keys.size());
    log_manager.writeLog(28, "\tp_element is '%s' (%p)", element.c_str(),
                         (const void *)element.c_str());
    // "k:v:w" gives key "k" and value "v", dropping "w"; "k" alone or "k:" gives an empty value.
    std::vector<std::string> parts = splitSkippingEmpty(element, ':');
    if (parts.empty())  // A piece of nothing but colons ends the parse.
      break;
    log_manager.writeLog(28, "\ttoken is '%s' (%p)", parts[0].c_str(),
                         (const void *)parts[0].c_str());
    keys.push_back(parts[0]);
    log_manager.writeLog(25, "\tkey %s", parts[0].c_str());
    // Keys and values are pushed together, so index i always pairs a key with its value.
    values.push_back(parts.size() > 1 ? parts[1] : "");
    log_manager.writeLog(25, "\tval %s", values.back().c_str());
  }
  log_manager.writeLog(25, "match(): parsed.");
  for (size_t i = 0; i < keys.size(); i++)
    log_manager.writeLog(28, "\t%d  %s : %s", (int)i, keys[i].c_str(), values[i].c_str());
}

std::string AttributeText::get(std::string key) const {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(25, "match(): Looking for match '%s' among %d items.", key.c_str(),
                       (int)keys.size());
  // With duplicate keys, the first one wins.
  for (size_t i = 0; i < keys.size(); i++) {
    log_manager.writeLog(28, "match(): %d: %s == %s?", (int)i, keys[i].c_str(), key.c_str());
    if (keys[i] == key)
      return values[i];
  }
  return "";
}

int AttributeText::getCount() const { return (int)keys.size(); }

}  // namespace ov
