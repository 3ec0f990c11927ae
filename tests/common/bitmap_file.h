#pragma once
// Skin pictures and program folders written by tests, so every pixel read back tells where it came from.
#include <QDir>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Picture.h"
#include "shared/modPublicDefine.h"

namespace testfiles {

// A w x h bitmap whose pixel at (x, y) is at(x, y).
inline void SaveBitmap(const QString& path, int w, int h, const std::function<platform::Colour(int, int)>& at) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const platform::Colour c = at(x, y);
      img.setPixel(x, y, qRgb(platform::ColourRed(c), platform::ColourGreen(c), platform::ColourBlue(c)));
    }
  ASSERT_TRUE(img.save(path, "BMP")) << path.toStdString();
}

// The lobby folder `root` with the program folder "KOVA/" and its "Res/" in it; res becomes that "Res/".
inline void UseProgramFolder(const QString& root, QString& res) {
  ASSERT_TRUE(QDir(root).mkpath("KOVA/Res")) << root.toStdString();
  strLobbyPath = root.toStdString() + "/";
  strAppPath = strLobbyPath + "KOVA/";
  res = QString::fromStdString(strAppPath) + "Res/";
}

}  // namespace testfiles
