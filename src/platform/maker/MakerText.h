#pragma once
// Small text helpers shared by the maker's controls.
#include <string>
#include <vector>

namespace platform::maker {

// Splits at every backquote, without limit; an empty text gives no fields.
std::vector<std::string> SplitFields(const std::string& text);
// The text before the first backquote.
std::string FirstField(const std::string& text);
// A field that goes onto the wire: backquotes (the field separator) become plain quotes.
std::string WireField(std::string text);

}  // namespace platform::maker
