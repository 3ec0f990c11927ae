#pragma once
// A reader of INI files the way the original system reads them: section and key names compared without
// regard to letter case, blanks around names and values dropped, one pair of enclosing quotes removed,
// the first matching section and key win. Files hold GBK bytes; texts come back as UTF-8.
// Only a regular file is read (anything else counts as missing, and opening it never waits), in one
// pass that stops as soon as every wanted value is known, keeping no more than a value's worth of bytes.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The value of `key` in `section`, or `def` when the file, the section or the key is missing.
// At most bufferSize - 1 bytes of the stored value are kept (never half a character); a value that is
// not valid GBK reads as "".
std::string IniReadString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& def, std::size_t bufferSize = 1024);

// The same for many sections at once, the file read a single time: element i is what IniReadString
// gives for sections[i].
std::vector<std::string> IniReadStrings(const std::string& file, const std::vector<std::string>& sections,
                                        const std::string& key, const std::string& def,
                                        std::size_t bufferSize = 1024);

}  // namespace platform
