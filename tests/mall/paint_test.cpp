// What the mall draws, read back from its surfaces and compared with the staged skin files: background,
// catalogue page with pictures, ink, red and struck lines, system buttons, tabs, the panel with its
// frame and texts, the strip's pictures and tooltips, wrapping, and the bare window without a skin.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <functional>

#include "mall_fixture.h"
#include "platform/Picture.h"
#include "shared/Codec.h"

namespace malltest {
namespace {

using platform::Colour;
using platform::Picture;
using platform::RGB;

class Paint : public MallFixture {
 protected:
  frmDaoJuMaket& Open() {
    ShowDaoJuMaket();
    frmDaoJuMaket* f = DaoJuMaketLoaded();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f->widget()));
    platform::ProcessPendingEvents();
    return *f;
  }
  // Pixels of the surface at (x, y) that differ from the picture file (-1: no such file).
  static int Differing(const platform::Surface& s, int x, int y, const std::string& file, int w = 0, int h = 0) {
    Picture p = Picture::Load(file);
    if (p.IsNull()) return -1;
    int bad = 0;
    for (int yy = 0; yy < (h ? h : p.Height()); ++yy)
      for (int xx = 0; xx < (w ? w : p.Width()); ++xx) bad += s.Point(x + xx, y + yy) != p.Pixel(xx, yy);
    return bad;
  }
  static bool SamePicture(const Picture& a, const std::string& file) {
    Picture b = Picture::Load(file);
    if (a.IsNull() || b.IsNull() || a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
  }
  struct Ink {
    int black = 0, red = 0, longestRun = 0;
  };
  // Text pixels in a box: pure black or pure red (text is drawn without smoothing).
  static Ink InkIn(const platform::Surface& s, int x, int y, int w, int h) {
    Ink k;
    for (int yy = y; yy < y + h; ++yy) {
      int run = 0;
      for (int xx = x; xx < x + w; ++xx) {
        const Colour c = s.Point(xx, yy);
        const bool ink = c == RGB(0, 0, 0) || c == RGB(255, 0, 0);
        k.black += c == RGB(0, 0, 0);
        k.red += c == RGB(255, 0, 0);
        run = ink ? run + 1 : 0;
        k.longestRun = std::max(k.longestRun, run);
      }
    }
    return k;
  }
  std::string Lobby(const std::string& f) const { return strLobbyPath + "DaoJuMaket/" + f; }
  std::string Item(const std::string& f) const { return strAppPath + "Res/DaoJu/" + f; }
};

TEST_F(Paint, ItemLinesAndTooltipTexts) {
  DaoJuInfo d;
  d.strName = "鲜花";
  d.lngNum = 5;
  d.lngValidHour = 23;
  d.lngPrice = 10;
  d.lngNowPrice = 8;
  d.lngMemberPrice = 9;
  d.lngMemberNowPrice = 7;
  EXPECT_EQ(DaoJuItemLines(d), (std::vector<std::string>{"鲜花(5个)", "有效期限：23小时", "普通原价：10", "普通现价：8",
                                                         "会员原价：9", "会员现价：7", "使用对象：别人"}));
  d.lngNum = 1;
  d.bteUseSelf = 2;
  for (auto [hours, text] : {std::pair{24, "有效期限：1天"}, {47, "有效期限：1天"}, {48, "有效期限：2天"}}) {
    d.lngValidHour = hours;
    EXPECT_EQ(DaoJuItemLines(d)[1], text);
  }
  EXPECT_EQ(DaoJuItemLines(d)[0], "鲜花");
  EXPECT_EQ(DaoJuItemLines(d)[6], "使用对象：自己");

  MyDaoJuInfo m;
  m.strName = "小喇叭";
  m.lngNum = 3;
  m.lngYear = 2012;
  m.lngMonth = 3;
  m.lngDay = 2;
  m.lngHour = 8;
  EXPECT_EQ(MyDaoJuTip(m), "小喇叭  剩3个  2012年3月2日8时到期 对别人使用");
  m.bteUseSelf = 1;
  EXPECT_EQ(MyDaoJuTip(m), "小喇叭  剩3个  2012年3月2日8时到期 对自己使用");
}

TEST_F(Paint, MultiLineTextCountsCharactersByWidth) {
  auto lines = [](const std::string& text, int width) {
    platform::Surface s(400, 200, RGB(255, 255, 255));
    s.SetFont(platform::Font{});
    PrintMultiLineText(s, 0, 0, text, width);
    int n = 0;
    for (int band = 0; band < 13; ++band) n += InkIn(s, 0, 15 * band, 400, 14).black > 0;
    return n;
  };
  const std::string ten = "一二三四五六七八九十";
  // A line ends once its width reaches the given one; a wide last character may take it one past.
  const struct {
    std::string text;
    int width, lines;
  } cases[] = {
      {std::string(20, 'a'), 20, 1}, {std::string(21, 'a'), 20, 2}, {ten, 20, 1},
      {ten + "十", 20, 2},           {"a" + ten, 20, 1},           {"ab" + ten, 20, 2},
      {"abc字", 0, 4},               {"ab", -5, 2},                {"", 20, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lines(c.text, c.width), c.lines) << c.text << " width " << c.width;
}

TEST_F(Paint, SkinSizesFitTheLayout) {
  const std::pair<std::string, QSize> sizes[] = {
      {"DaoJuMain.bmp", {736, 548}}, {"SysBut.bmp", {68, 17}},   {"Move0.bmp", {38, 94}},  {"move1M.bmp", {38, 94}},
      {"BuyBut.bmp", {55, 23}},      {"BuyButM.bmp", {55, 23}},  {"TabBut.bmp", {85, 20}}, {"TabButM.bmp", {85, 20}},
      {"MyDaoJuBk.bmp", {81, 79}},   {"MeNo.bmp", {81, 79}},
  };
  for (const auto& [file, size] : sizes) {
    Picture p = Picture::Load(Lobby(file));
    EXPECT_EQ(QSize(p.Width(), p.Height()), size) << file;
  }
  // The catalogue back covers the grid; item pictures leave the text column free and fit the frame.
  Picture back = Picture::Load(Lobby("DaoJuInfoBk.bmp"));
  EXPECT_GE(10 + back.Width(), 15 + 2 * 279 - 5);
  EXPECT_GE(63 + back.Height(), 68 + 2 * 159 - 5);
  for (const std::string& f : {Lobby("DaoJuNo.bmp"), Item("DaoJuInfo_1001.bmp")}) {
    Picture p = Picture::Load(f);
    EXPECT_LE(p.Width(), 126) << f;
    EXPECT_LE(594 + p.Width(), 707) << f;
    EXPECT_LE(78 + p.Height(), 194) << f;
  }
  // The keyed corners.
  Picture main = Picture::Load(Lobby("DaoJuMain.bmp"));
  EXPECT_EQ(main.Pixel(0, 0), RGB(255, 0, 255));
  EXPECT_EQ(main.Pixel(735, 547), RGB(255, 0, 255));
}

TEST_F(Paint, CataloguePagePanelAndStrip) {
  QTemporaryDir app;
  // The skin's own item files, and a note of 25 Chinese characters for an id without a picture.
  QDir().mkpath(app.filePath("Res/DaoJu"));
  for (const char* f : {"DaoJuInfo_1001.bmp", "MyDaoJu_1001.bmp"})
    QFile::copy(QString::fromStdString(Item(f)), app.filePath(QString("Res/DaoJu/") + f));
  std::vector<uint8_t> ini;
  BuildMsg("[DaoJuInfo_ID_1999]\r\nNote=" + [] {
    std::string s;
    for (int i = 0; i < 25; ++i) s += "字";
    return s;
  }() + "\r\n", ini, 0, {});
  QFile iniFile(app.filePath("Res/DaoJu/DaoJuInfo.ini"));
  ASSERT_TRUE(iniFile.open(QIODevice::WriteOnly));
  iniFile.write(reinterpret_cast<const char*>(ini.data()), static_cast<qint64>(ini.size()));
  iniFile.close();
  strAppPath = app.path().toStdString() + "/";

  SetDaoJuListInfo(Catalogue({"甲", "乙"},
                              {{"1001", "0", "小喇叭", "5"}, {"1999", "0", "神秘"}, {"7", "1", "x"}, {"1002", "0", "第三"}}));
  SetMyDaoJuListInfo("1001:3:2012030208:1999:1:2012030208");
  frmDaoJuMaket& f = Open();
  const platform::Surface& s = f.Canvas();

  // Background and catalogue back where nothing else is drawn.
  Picture main = Picture::Load(Lobby("DaoJuMain.bmp"));
  for (QPoint p : {QPoint(3, 300), QPoint(600, 20), QPoint(720, 420)}) EXPECT_EQ(s.Point(p.x(), p.y()), main.Pixel(p.x(), p.y()));
  Picture back = Picture::Load(Lobby("DaoJuInfoBk.bmp"));
  EXPECT_EQ(s.Point(10, 63), back.Pixel(0, 0));
  EXPECT_EQ(s.Point(10 + 300, 63 + 250), back.Pixel(300, 250)) << "slot 3 is empty";

  // Slot 0 its own picture, slots 1 and 2 (the second row) the placeholder; seven lines each, red in 4
  // and 6, struck 3 and 5.
  EXPECT_EQ(Differing(s, 15, 68, Item("DaoJuInfo_1001.bmp")), 0);
  EXPECT_EQ(Differing(s, 15 + 279, 68, Lobby("DaoJuNo.bmp")), 0);
  EXPECT_EQ(Differing(s, 15, 68 + 159, Lobby("DaoJuNo.bmp")), 0);
  for (int slot = 0; slot < 3; ++slot)
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(testing::Message() << "slot " << slot << " line " << i + 1);
      const Ink k = InkIn(s, 15 + 279 * (slot % 2) + 126, 68 + 159 * (slot / 2) + 2 + 17 * i, 140, 15);
      EXPECT_GT(k.black + k.red, 20);
      EXPECT_EQ(k.red > 0, i == 3 || i == 5);
      EXPECT_EQ(k.longestRun > 40, i == 2 || i == 4) << "longest run " << k.longestRun;
    }
  EXPECT_EQ(InkIn(s, 15 + 279 + 126, 68 + 159, 140, 130).black, 0) << "slot 3 has no item";
  EXPECT_EQ(f.labPage[0]->Caption(), "共 3 个");

  // The panel: fill, both frames with their corners, the notice; no item yet.
  for (QPoint p : {QPoint(585, 69), QPoint(715, 406), QPoint(700, 300)}) EXPECT_EQ(s.Point(p.x(), p.y()), RGB(214, 215, 214));
  for (QPoint p : {QPoint(592, 76), QPoint(707, 76), QPoint(592, 194), QPoint(707, 194)})
    EXPECT_EQ(s.Point(p.x(), p.y()), RGB(250, 250, 255));
  for (QPoint p : {QPoint(593, 77), QPoint(708, 77), QPoint(593, 195), QPoint(708, 195)})
    EXPECT_EQ(s.Point(p.x(), p.y()), RGB(150, 150, 160));
  EXPECT_GT(InkIn(s, 589, 350, 126, 45).black, 50) << "the mall notice";
  EXPECT_EQ(InkIn(s, 589, 210, 126, 60).black, 0);

  // An item under the mouse: its picture at (594, 78) and its note; the placeholder and the 28
  // characters of the note on three lines for the item without picture.
  lngMouseDaoJuIdx = 0;
  f.PaintDaoJuInfo();
  EXPECT_EQ(Differing(s, 594, 78, Item("DaoJuInfo_1001.bmp")), 0);
  EXPECT_GT(InkIn(s, 589, 210, 126, 15).black, 20) << "暂无说明。";
  EXPECT_EQ(InkIn(s, 589, 225, 126, 30).black, 0);
  lngMouseDaoJuIdx = 1;
  f.PaintDaoJuInfo();
  EXPECT_EQ(Differing(s, 594, 78, Lobby("DaoJuNo.bmp")), 0);
  for (int line = 0; line < 4; ++line)
    EXPECT_EQ(InkIn(s, 589, 210 + 15 * line, 126, 14).black > 20, line < 3) << "line " << line;
  lngMouseDaoJuIdx = 2;
  f.PaintDaoJuInfo();
  EXPECT_EQ(Differing(s, 594, 78, Lobby("DaoJuNo.bmp")), 0) << "the second row's first item";
  EXPECT_EQ(InkIn(s, 589, 225, 126, 30).black, 0) << "暂无说明。 on one line";
  lngMouseDaoJuIdx = 3;
  f.PaintDaoJuInfo();
  EXPECT_EQ(s.Point(650, 120), RGB(214, 215, 214)) << "an empty slot leaves the panel bare";

  // System buttons: their cells, normal and hover.
  Picture cells = Picture::Load(Lobby("SysBut.bmp"));
  auto cellDiffers = [&](int i, int cellX) {
    int bad = 0;
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x)
        bad += f.picSysBut[static_cast<size_t>(i)]->Canvas().Point(x, y) != cells.Pixel(cellX + x, y);
    return bad;
  };
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cellDiffers(i, 17 * i), 0) << "normal cell of button " << i;
    f.picSysBut[static_cast<size_t>(i)]->Tag = "1";
    f.PaintSysBut(i);
    EXPECT_EQ(cellDiffers(i, 34 + 17 * i), 0) << "hover cell of button " << i;
  }

  // Tabs: the selected picture and the other, each with its name.
  const platform::Surface& t1 = f.picTypeBut[1]->Canvas();
  const platform::Surface& t2 = f.picTypeBut[2]->Canvas();
  Picture sel = Picture::Load(Lobby("TabBut.bmp")), other = Picture::Load(Lobby("TabButM.bmp"));
  EXPECT_EQ(t1.Point(1, 19), sel.Pixel(1, 19));
  EXPECT_EQ(t2.Point(1, 19), other.Pixel(1, 19));
  EXPECT_GT(InkIn(t1, 10, 5, 40, 14).black, 10);
  EXPECT_GT(InkIn(f.picMeTypeBut[2]->Canvas(), 10, 5, 40, 14).black, 10);

  // The strip: own picture, placeholder, empty slots; the tooltips.
  EXPECT_TRUE(SamePicture(f.imgMyDaoJu[0]->GetPicture(), Item("MyDaoJu_1001.bmp")));
  EXPECT_TRUE(SamePicture(f.imgMyDaoJu[1]->GetPicture(), Lobby("MeNo.bmp")));
  for (size_t i = 2; i < 7; ++i) EXPECT_TRUE(SamePicture(f.imgMyDaoJu[i]->GetPicture(), Lobby("MyDaoJuBk.bmp"))) << i;
  EXPECT_EQ(f.imgMyDaoJu[0]->ToolTipText(), "小喇叭  剩3个  2012年3月2日8时到期 对别人使用");
  EXPECT_EQ(f.imgMyDaoJu[1]->ToolTipText(), "神秘  剩1个  2012年3月2日8时到期 对别人使用");
  EXPECT_TRUE(SamePicture(f.imgBuyBut[0]->GetPicture(), Lobby("BuyBut.bmp")));
  EXPECT_TRUE(SamePicture(f.imgMeBut[1]->GetPicture(), Lobby("Move1.bmp")));
  f.imgMeBut[1]->Tag = "1";
  f.PaintMeBut(1);
  EXPECT_TRUE(SamePicture(f.imgMeBut[1]->GetPicture(), Lobby("move1M.bmp")));
}

// A picture file that is missing leaves its drawing step out: the control keeps what it showed.
TEST_F(Paint, AMissingPictureLeavesWhatTheControlShows) {
  QTemporaryDir lobby;
  QDir().mkpath(lobby.filePath("DaoJuMaket"));
  for (const QString& f : QDir(QString::fromStdString(Lobby(""))).entryList(QDir::Files))
    QFile::copy(QString::fromStdString(Lobby(f.toStdString())), lobby.filePath("DaoJuMaket/" + f));
  strLobbyPath = lobby.path().toStdString() + "/";
  SetDaoJuListInfo(Catalogue({"a"}, {{"1", "0", "x"}}));
  SetMyDaoJuListInfo("1:1:2012030208");
  frmDaoJuMaket& f = Open();
  struct Case {
    const char* missing;
    std::function<const Picture&()> act;
    const char* shown;
  } cases[] = {
      {"move0M.bmp", [&]() -> const Picture& {
         f.imgMeBut[0]->Tag = "1";
         f.PaintMeBut(0);
         return f.imgMeBut[0]->GetPicture();
       }, "Move0.bmp"},
      {"BuyButM.bmp", [&]() -> const Picture& {
         f.imgBuyBut[2]->Tag = "1";
         f.PaintBuyBut(2);
         return f.imgBuyBut[2]->GetPicture();
       }, "BuyBut.bmp"},
      {"MeNo.bmp", [&]() -> const Picture& {
         f.ShowMyDaoJuList();  // the owned item has no picture of its own
         return f.imgMyDaoJu[0]->GetPicture();
       }, "MyDaoJuBk.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    ASSERT_TRUE(QFile::remove(lobby.filePath(QString("DaoJuMaket/") + c.missing)));
    EXPECT_TRUE(SamePicture(c.act(), Lobby(c.shown)));
  }
  EXPECT_EQ(f.imgMyDaoJu[0]->ToolTipText(), "x  剩1个  2012年3月2日8时到期 对别人使用") << "the tooltip still set";
}

TEST_F(Paint, BareWindowWithoutSkin) {
  UseSkin(false);
  SetDaoJuListInfo(Catalogue({"a"}, {{"1", "0", "x"}}));
  frmDaoJuMaket& f = Open();
  const platform::Surface& s = f.Canvas();
  EXPECT_EQ(s.Point(300, 500), s.BackColor) << "the window's colour where no picture is";
  EXPECT_EQ(s.Point(600, 300), RGB(214, 215, 214));
  EXPECT_EQ(s.Point(592, 76), RGB(250, 250, 255));
  EXPECT_GT(InkIn(s, 15 + 126, 70, 140, 15).black, 10) << "texts still printed";
  EXPECT_GT(InkIn(s, 40, 10, 200, 14).black, 10) << "the title";
  EXPECT_TRUE(f.imgBuyBut[0]->GetPicture().IsNull());
  EXPECT_EQ(f.picSysBut[1]->Canvas().Point(8, 8), RGB(128, 128, 255)) << "the box's own colour";
}

}  // namespace
}  // namespace malltest
