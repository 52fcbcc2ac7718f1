#pragma once
// The text of "settings.xml": typed values under string keys, one element each.

#include <map>
#include <string>
#include <variant>

namespace engine {

using StoreValue = std::variant<int, bool, float, std::string>;
using StoreValues = std::map<std::string, StoreValue>;

// False (and `values` unchanged) when `text` is not a settings document.
// `why` then says what is wrong.
bool parseStoreText(const std::string& text, StoreValues& values, std::string& why);

// A float as the file writes it: 9 significant digits, enough to read back the exact value.
std::string storeFloatText(float value);

// Leading whole number of `text` as atoi reads it (blanks, sign, digits;
// 0 when there is none), saturated to the int range instead of overflowing.
int storeTextToInt(const std::string& text);

// The whole-number part of `value`, saturated to the int range; NaN gives 0.
int storeFloatToInt(float value);

// The document that parses back to `values`.
std::string formatStoreText(const StoreValues& values);

}  // namespace engine
