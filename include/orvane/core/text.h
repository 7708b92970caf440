#ifndef OV_CORE_TEXT_H
#define OV_CORE_TEXT_H

// Values to text and back: the "key:value," reader, the toString conversions,
// and number readers that never leave the range of their type.

#include <string>

namespace ov {

/// Reads "key:value," text. match() keeps one parse between calls: call it with the
/// text and an empty key to parse (blanks are dropped, items split at commas and
/// colons, as AttributeText does), then with an empty text and each key to look up.
/// Returns the value of the key's first item, or "" when the key is absent. The parse is
/// shared by every caller; a reader that wants its own holds an AttributeText instead.
std::string match(std::string text, std::string key);
/// The integer in decimal, as in "42".
std::string toString(int i);
/// The number as printf's `%g` writes it, as in "1.5" or "1e+06".
std::string toString(float f);
/// "true" or "false".
std::string toString(bool b);
/// A text of the one character; the character 0 gives "0".
std::string toString(char c);

/// The atoi rule (leading digits; 0 for text that is no number), but a value past the
/// int range is held at its nearest end instead of being undefined.
int toInt(std::string text);
/// The atof rule (0 for text that is no number), but a value past float's range becomes
/// an infinity of its sign instead of being undefined.
float toFloat(std::string text);
/// "#rrggbb" (two hexadecimal digits each for red, green and blue, either case) as the number
/// 0xRRGGBB; -1 for any other text, such as "#12345" or "#gg0000".
int hexColorToInt(std::string text);
/// (int) of a real, truncating toward zero, with the same clamping: a value
/// past the int range is held at its nearest end, and NaN gives 0.
int toInt(double value);

/// Shared by the serializers of objects, view objects and animations.
/// Whether serialize(attr) writes an attribute with this selection token
/// (such as "POSITION,") and modified flag.
bool serialSelects(std::string attr, std::string token, bool modified);

}  // namespace ov

#endif
