/*
 * Splits backquote-separated text into fields, takes the first field, and turns backquotes into
 * quotes so a value goes out as one field.
 */
#include "platform/maker/MakerText.h"

namespace platform::maker {

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    // A trailing backquote yields a final empty field: "a`" gives "a" and "".
    std::size_t p = text.find('`', start);
    if (p == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, p - start));
    start = p + 1;
  }
}

std::string FirstField(const std::string& text) { return text.substr(0, text.find('`')); }

std::string WireField(std::string text) {
  for (char& c : text)
    if (c == '`') c = '\'';
  return text;
}

}  // namespace platform::maker
