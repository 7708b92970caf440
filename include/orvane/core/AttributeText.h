#ifndef OV_CORE_ATTRIBUTE_TEXT_H
#define OV_CORE_ATTRIBUTE_TEXT_H

#include <string>
#include <vector>

namespace ov {

/// A "key:value," text parsed once, answering lookups by key: an object's attribute
/// text, a configuration. Each reader holds its own, so one reader's parse never shows
/// through another's lookups (match() keeps a single parse shared by all its callers).
///
/// Parsing drops every blank (space, tab, line feed, vertical tab, form feed, carriage
/// return) anywhere in the text, splits it at commas and each piece at colons, skipping
/// empty pieces: the first part is the key, the second the value, and anything after a
/// second colon is ignored. A piece made only of colons ends the parse. The parse and each
/// lookup are traced at log levels 25 and 28.
class AttributeText {
 public:
  /// A text with no items: every lookup answers "".
  AttributeText();
  /// Parses text. When the item lists cannot be allocated (logged), it holds no items.
  explicit AttributeText(std::string text);

  /// The value of the first item whose key is key (exact, case-sensitive), or "" when
  /// there is none. A key written with an empty value ("type:,") reads as absent.
  std::string get(std::string key) const;
  /// The number of items parsed.
  int getCount() const;

 private:
  void parse(const std::string &text);

  std::vector<std::string> keys;
  std::vector<std::string> values;
};

}  // namespace ov

#endif
