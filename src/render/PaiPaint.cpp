#include "render/PaiPaint.h"

#include "render/TableLayout.h"
#include "rules/GameData.h"

uint8_t GetPaiPicNo(uint8_t bteCode) {
  if (bteCode > 53) return 255;
  if (bteCode >= 52) return bteCode;
  return static_cast<uint8_t>(((bteCode / 13 + 1) % 4) * 13 + ((bteCode % 13 + 2) % 13));
}

std::string PaiFaceFile(const std::string& strFolder, uint8_t bteCode) {
  return strFolder + "Kt" + std::to_string(GetPaiPicNo(bteCode)) + ".bmp";
}

void PaintPaiList(const PaiList&, int32_t, int32_t, bool) {}
void PaintCurUserShouPai() {}
void PaintDuiJiaShouPai() {}
void PaintUserShouPai(uint8_t) {}
PaiRect CurUserShouPaiBox() { return {}; }
