#pragma once
// Conversions between the game's colour values and Qt's, for the platform's own sources only.
#include <QColor>
#include <QRgb>

#include "platform/Picture.h"

namespace platform {

inline QRgb ToQRgb(Colour c) { return qRgb(ColourRed(c), ColourGreen(c), ColourBlue(c)); }
inline QColor ToQColor(Colour c) { return QColor(ColourRed(c), ColourGreen(c), ColourBlue(c)); }
inline Colour FromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

}  // namespace platform
