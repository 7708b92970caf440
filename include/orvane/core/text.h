#ifndef OV_CORE_TEXT_H
#define OV_CORE_TEXT_H

// Values to text and back: the "key:value," reader, the toString conversions,
// and number readers that never leave the range of their type.

#include <string>

namespace ov {

// match() keeps one parse between calls: call it with the text and an empty
// key to parse, then with an empty text and each key to look up.
std::string match(std::string text, std::string key);
std::string toString(int i);
std::string toString(float f);
std::string toString(bool b);
std::string toString(char c);

// The atoi and atof rules (leading digits; 0 for text that is no number), but a
// value past the int range is held at its nearest end, and one past float's range
// becomes an infinity of its sign, instead of being undefined.
int toInt(std::string text);
float toFloat(std::string text);
// (int) of a real, truncating toward zero, with the same clamping: a value
// past the int range is held at its nearest end, and NaN gives 0.
int toInt(double value);

// Shared by the serializers of objects, view objects and animations.
// Whether serialize(attr) writes an attribute with this selection token
// (such as "POSITION,") and modified flag.
bool serialSelects(std::string attr, std::string token, bool modified);

}  // namespace ov

#endif
