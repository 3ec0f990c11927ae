#pragma once
// Reading integers out of message bytes.
#include <cstdint>
#include <vector>

// Big-endian two's complement 32-bit value at lngIndex..lngIndex+3. False (lngValue untouched) when
// those four bytes are not all inside the message.
bool GetLongFromBytes(int32_t& lngValue, const std::vector<uint8_t>& bteMsg, int32_t lngIndex);
