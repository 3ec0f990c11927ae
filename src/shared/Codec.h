#pragma once
// Conversion between the client's texts (UTF-8) and the GBK text bytes of protocol messages.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds a message: the first bteHeadLen bytes of bteHead (zeros where it is shorter), then the text
// in code page 936 (GBK and its user-defined areas). A character without a two-byte code becomes "?".
// An empty text builds nothing: false, bteOut untouched.
bool BuildMsg(std::string_view strText, std::vector<uint8_t>& bteOut, uint8_t bteHeadLen,
              const std::vector<uint8_t>& bteHead);

// The text of a message from bteStart to its end, read as code page 936. Any decoding failure (a
// lead byte last, a pair that is no character) gives "".
std::string MsgText(const std::vector<uint8_t>& bteMsg, uint8_t bteStart);
