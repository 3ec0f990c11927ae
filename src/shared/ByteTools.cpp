/*
 * Reads big-endian signed 32-bit values from message bytes, failing rather than reading past
 * either end.
 */
#include "shared/ByteTools.h"

#include <cstddef>

bool GetLongFromBytes(int32_t& lngValue, const std::vector<uint8_t>& bteMsg, int32_t lngIndex) {
  if (lngIndex < 0) return false;
  const std::size_t k = static_cast<std::size_t>(lngIndex);
  // Testing size first keeps size minus 4 from wrapping; with 6 bytes, only 0..2 pass.
  if (bteMsg.size() < 4 || k > bteMsg.size() - 4) return false;
  const uint32_t u = (uint32_t{bteMsg[k]} << 24) | (uint32_t{bteMsg[k + 1]} << 16) |
                     (uint32_t{bteMsg[k + 2]} << 8) | uint32_t{bteMsg[k + 3]};
  lngValue = static_cast<int32_t>(u);
  return true;
}
