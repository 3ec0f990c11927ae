/*
 * Builds and runs the item-mall window: it creates the control arrays, places them at fixed pixel
 * positions, paints the skin, a catalogue page of four items, a strip of seven owned items and a
 * panel for the item under the mouse, and handles hover, paging, tab and buy clicks. The
 * constructor makes element 0 of each array and wires the form's events; Form_Load then sizes the
 * window and calls LoadDaoJuMaketCtrl, which adds the other elements, and ShowDaoJuMaket runs
 * these steps in that order before Show. Each button's Tag holds its hover state, "0" or "1": the
 * button's own MouseMove sets it and Form_MouseMove clears it. Only one window is held at a time,
 * in g_mall; when it unloads, it is moved to a retired list that a posted task clears.
 */
#include "mall/frmDaoJuMaket.h"

#include <algorithm>
#include <cmath>

#include "mall/DaoJuData.h"
#include "platform/App.h"
#include "platform/BuiltinPictures.h"
#include "platform/EventLoop.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"

// -1 means no slot. LoadDaoJuMaketCtrl resets it, and Form_MouseMove repaints the panel only when
// it changes.
int32_t lngMouseDaoJuIdx = -1;

namespace {

using platform::Colour;
using platform::Picture;
using platform::RGB;

constexpr Colour kBlack = RGB(0, 0, 0);
constexpr Colour kRed = RGB(255, 0, 0);
constexpr Colour kColourKey = RGB(255, 0, 255);
// 727 is the close button's right edge (710 + 17) and 541 is the bottom of the scroll buttons (447
// + 94), both from SetDaoJuMaketLayout.
constexpr int kMinClientWidth = 727, kMinClientHeight = 541;
// A catalogue page is 2 x 2 items; the owned strip shows seven at once.
constexpr int kSlots = 4, kStripSlots = 7;

// Windows of the mall that unloaded themselves: the platform still uses a window after its unload
// handler, so it goes from the event loop, never inside its own events.
struct Holder {
  // open is the window that ShowDaoJuMaket reuses; retired holds unloaded windows until the posted
  // clear destroys them.
  std::unique_ptr<frmDaoJuMaket> open;
  std::vector<std::unique_ptr<frmDaoJuMaket>> retired;
  ~Holder() {
    // Widgets cannot outlive the application object; one still held then is left to the process's end.
    if (!platform::AppExists()) {
      (void)open.release();
      // Releasing without deleting keeps any widget from being destroyed after the application
      // object.
      for (auto& r : retired) (void)r.release();
    }
  }
};
Holder g_mall;

// Skin pictures come from the lobby folder and item pictures from the program's folder; callers
// test IsNull to fall back when a load fails.
Picture SkinPicture(const std::string& name) { return Picture::Load(strLobbyPath + "DaoJuMaket/" + name); }
Picture ItemPicture(const std::string& name) { return Picture::Load(strAppPath + "Res/DaoJu/" + name); }

// A Tag read as a number, rounded to a whole one.
int64_t TagValue(const std::string& tag) { return static_cast<int64_t>(vb::RoundHalfEven(vb::Val(tag))); }

platform::Font WindowFont() {
  platform::Font f;
  f.Name = "宋体";
  f.Size = 9;
  return f;
}

platform::Font LinkFont() {
  platform::Font f;
  f.Name = "宋体";
  f.Size = 10.5;
  f.Bold = true;
  return f;
}

std::string N(int64_t v) { return std::to_string(v); }

// The code points of a UTF-8 text with the bytes of each; a stray byte stands for itself.
std::vector<std::pair<uint32_t, std::string>> Characters(const std::string& s) {
  std::vector<std::pair<uint32_t, std::string>> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4; a continuation byte or any other byte gives 1. The mask 0xFF >> (len + 1)
    // keeps the lead's payload bits, for example 0x0F for a three-byte lead.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text keeps only its lead byte; the bytes after it are
    // read as characters of their own.
    if (i + len > s.size()) len = 1;
    uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      // On a bad continuation byte, only the lead is taken, and the next round restarts at the
      // byte that followed it.
      if ((t & 0xC0) != 0x80) {
        len = 1;
        cp = c;
        break;
      }
      cp = (cp << 6) | (t & 0x3F);
    }
    out.emplace_back(cp, s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

std::vector<std::string> DaoJuItemLines(const DaoJuInfo& d) {
  return {
      d.strName + (d.lngNum >= 2 ? "(" + N(d.lngNum) + "个)" : ""),
      d.lngValidHour < 24 ? "有效期限：" + N(d.lngValidHour) + "小时" : "有效期限：" + N(d.lngValidHour / 24) + "天",
      "普通原价：" + N(d.lngPrice),
      "普通现价：" + N(d.lngNowPrice),
      "会员原价：" + N(d.lngMemberPrice),
      "会员现价：" + N(d.lngMemberNowPrice),
      d.bteUseSelf != 0 ? "使用对象：自己" : "使用对象：别人",
  };
}

std::string MyDaoJuTip(const MyDaoJuInfo& m) {
  return m.strName + "  " + "剩" + N(m.lngNum) + "个  " + N(m.lngYear) + "年" + N(m.lngMonth) + "月" + N(m.lngDay) +
         "日" + N(m.lngHour) + "时到期" + (m.bteUseSelf != 0 ? " 对自己使用" : " 对别人使用");
}

void PrintMultiLineText(platform::Surface& s, int32_t x, int32_t y, const std::string& text, int32_t width) {
  if (text.empty()) return;
  const auto chars = Characters(text);
  s.ForeColor = kBlack;
  size_t i = 0;
  for (int64_t line = 0; i < chars.size(); ++line) {
    std::string part;
    int64_t w = 0;
    // At least one character a line, so every width ends.
    do {
      part += chars[i].second;
      // Units are counted per code point: with a width of 20, one line holds 20 characters below
      // 256 or 10 wider ones.
      w += chars[i].first >= 256 ? 2 : 1;
      ++i;
    } while (w < width && i < chars.size());
    s.PrintAt(x, static_cast<int>(y + 15 * line), part);
  }
}

frmDaoJuMaket::frmDaoJuMaket() {
  // What the window is before its set-up: borderless with the window menu, in the task bar with its
  // title and the program's logo, the hand pointer kept for the paging links.
  SetBorderStyle(platform::BorderStyle::None);
  SetControlBox(true);
  SetShowInTaskbar(true);
  SetCaption("道具商城");
  SetIcon(platform::BuiltinLogo());
  SetMouseIcon(platform::BuiltinHandCursor(), platform::kHandCursorHotX, platform::kHandCursorHotY);
  Canvas().SetFont(WindowFont());

  // Element 0 of each array must exist before LoadDaoJuMaketCtrl, which copies colours, fonts and
  // sizes from it.
  picSysBut.push_back(std::make_unique<platform::PictureBox>(this));
  imgMeBut.push_back(std::make_unique<platform::ImageBox>(this));
  imgBuyBut.push_back(std::make_unique<platform::ImageBox>(this));
  picTypeBut.push_back(std::make_unique<platform::PictureBox>(this));
  picMeTypeBut.push_back(std::make_unique<platform::PictureBox>(this));
  labPage.push_back(std::make_unique<platform::Label>(this));
  imgMyDaoJu.push_back(std::make_unique<platform::ImageBox>(this));
  picSysBut[0]->Move(689, 2, 17, 17);
  picSysBut[0]->SetBackColor(RGB(128, 128, 255));
  for (auto* row : {&picTypeBut, &picMeTypeBut}) {
    (*row)[0]->SetBackColor(RGB(255, 192, 192));
    (*row)[0]->Canvas().SetFont(WindowFont());
  }
  labPage[0]->SetFont(LinkFont());
  labPage[0]->SetForeColor(RGB(255, 255, 128));
  labPage[0]->SetAlignment(platform::Alignment::Center);
  // This gives 41 x 17 pixels, the size each later page label copies.
  labPage[0]->SetSize(615 / 15, 255 / 15);

  // Form_Load is not wired to an event here; ShowDaoJuMaket calls it directly.
  Paint = [this] { Form_Paint(); };
  Resize = [this] { Form_Resize(); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };
  MouseDown = [this](int b, int s, int x, int y) { Form_MouseDown(b, s, x, y); };
  MouseMove = [this](int b, int s, int x, int y) { Form_MouseMove(b, s, x, y); };
}

frmDaoJuMaket::~frmDaoJuMaket() {
  Paint = nullptr;
  Resize = nullptr;
  Unload = nullptr;
}

// blnDaoJuMaketLoad stays true until Form_Unload clears it.
void frmDaoJuMaket::Form_Load() {
  SetAutoRedraw(false);
  blnDaoJuMaketLoad = true;
  SetColorKey(kColourKey);
  SetControlBox(true);

  // The client area is the background picture's, never smaller than the controls' reach.
  const Picture back = SkinPicture("DaoJuMain.bmp");
  // A 700 x 500 background gives a 727 x 541 client area; an 800 x 600 one gives 800 x 600.
  SetSize(std::max(kMinClientWidth, back.Width()), std::max(kMinClientHeight, back.Height()));
  LockSize();
  CentreOnScreen();

  LoadDaoJuMaketCtrl();
}

// Expects each array to hold only the element 0 made by the constructor, and appends the rest
// after it, so indices match the positions the layout and painters use.
void frmDaoJuMaket::LoadDaoJuMaketCtrl() {
  // The index is captured by value, so each handler passes its own element's index to the shared
  // method.
  auto wireBox = [this](int i) {
    platform::PictureBox& b = *picSysBut[static_cast<size_t>(i)];
    b.Paint = [this, i] { picSysBut_Paint(i); };
    b.MouseMove = [this, i](int bt, int s, int x, int y) { picSysBut_MouseMove(i, bt, s, x, y); };
    b.MouseUp = [this, i](int bt, int s, int x, int y) { picSysBut_MouseUp(i, bt, s, x, y); };
  };
  picSysBut[0]->SetVisible(true);
  picSysBut[0]->SetAutoRedraw(false);
  picSysBut[0]->Tag = "0";
  picSysBut[0]->SetToolTipText("最小化");
  wireBox(0);
  picSysBut.push_back(std::make_unique<platform::PictureBox>(this));
  picSysBut[1]->SetBackColor(picSysBut[0]->BackColor());
  // This copies element 0's place for now; SetDaoJuMaketLayout later moves it to x = 710.
  picSysBut[1]->Move(picSysBut[0]->Left(), picSysBut[0]->Top(), 17, 17);
  picSysBut[1]->SetAutoRedraw(false);
  picSysBut[1]->SetVisible(true);
  picSysBut[1]->Tag = "0";
  picSysBut[1]->SetToolTipText("关闭");
  wireBox(1);

  auto wireMe = [this](int i) {
    platform::ImageBox& b = *imgMeBut[static_cast<size_t>(i)];
    b.MouseMove = [this, i](int bt, int s, int x, int y) { imgMeBut_MouseMove(i, bt, s, x, y); };
    b.MouseUp = [this, i](int bt, int s, int x, int y) { imgMeBut_MouseUp(i, bt, s, x, y); };
  };
  imgMeBut[0]->SetVisible(true);
  imgMeBut[0]->Tag = "0";
  wireMe(0);
  imgMeBut.push_back(std::make_unique<platform::ImageBox>(this));
  imgMeBut[1]->SetVisible(true);
  imgMeBut[1]->Tag = "0";
  wireMe(1);

  auto wireBuy = [this](int i) {
    platform::ImageBox& b = *imgBuyBut[static_cast<size_t>(i)];
    b.MouseMove = [this, i](int bt, int s, int x, int y) { imgBuyBut_MouseMove(i, bt, s, x, y); };
    b.MouseUp = [this, i](int bt, int s, int x, int y) { imgBuyBut_MouseUp(i, bt, s, x, y); };
  };
  imgBuyBut[0]->SetVisible(true);
  imgBuyBut[0]->Tag = "0";
  wireBuy(0);
  for (int i = 1; i < kSlots; ++i) {
    imgBuyBut.push_back(std::make_unique<platform::ImageBox>(this));
    imgBuyBut.back()->SetVisible(true);
    imgBuyBut.back()->Tag = "0";
    wireBuy(i);
  }

  // The element-0 tabs are hidden templates parked off screen. AddTab copies their look, and
  // visible tabs start at index 1 to match the type-name indices.
  for (auto* row : {&picTypeBut, &picMeTypeBut}) {
    platform::PictureBox& t = *(*row)[0];
    t.SetVisible(false);
    t.SetAutoRedraw(false);
    t.Move(-1000, -1000, 85, 20);
  }

  labPage[0]->SetTransparent(true);
  // Label 0 is the count, which PaintDaoJuList rewrites; labels 1 to 4 are first, previous, next
  // and last page.
  const char* const texts[] = {"共8个", "首页", "上页", "下页", "末页"};
  for (int i = 1; i <= 4; ++i) {
    auto l = std::make_unique<platform::Label>(this);
    l->SetTransparent(true);
    l->SetFont(LinkFont());
    l->SetForeColor(labPage[0]->ForeColor());
    l->SetAlignment(platform::Alignment::Center);
    l->SetSize(labPage[0]->Width(), labPage[0]->Height());
    l->SetVisible(true);
    labPage.push_back(std::move(l));
  }
  // The count label is three links wide and left-aligned so a longer count fits.
  labPage[0]->SetSize(labPage[1]->Width() * 3, labPage[0]->Height());
  labPage[0]->SetAlignment(platform::Alignment::Left);
  for (int i = 0; i <= 4; ++i) {
    platform::Label& l = *labPage[static_cast<size_t>(i)];
    l.SetCaption(texts[i]);
    l.Click = [this, i] { labPage_Click(i); };
    l.MouseMove = [this, i](int bt, int s, int x, int y) { labPage_MouseMove(i, bt, s, x, y); };
  }

  imgMyDaoJu[0]->SetVisible(true);
  // Strip slots wait off screen until SetDaoJuMaketLayout places them.
  imgMyDaoJu[0]->Move(-100, -1000, 81, 79);
  for (int i = 1; i < kStripSlots; ++i) {
    imgMyDaoJu.push_back(std::make_unique<platform::ImageBox>(this));
    imgMyDaoJu.back()->Move(-100, -1000, 81, 79);
    imgMyDaoJu.back()->SetVisible(true);
  }

  // With every Tag at "0", these calls load the normal, non-hover pictures.
  lngMouseDaoJuIdx = -1;
  PaintMeBut(0);
  PaintMeBut(1);
  for (int i = 0; i < kSlots; ++i) PaintBuyBut(i);
}

// Skips while minimised. The size checks let it run before the set-up has added the second
// elements.
void frmDaoJuMaket::SetDaoJuMaketLayout() {
  if (GetWindowState() == platform::WindowState::Minimized) return;
  if (picSysBut.size() >= 2) {
    picSysBut[0]->Move(689, 2, 17, 17);
    picSysBut[1]->Move(710, 2, 17, 17);
  }
  if (imgMeBut.size() >= 2) {
    imgMeBut[0]->Move(6, 447, 38, 94);
    imgMeBut[1]->Move(688, 447, 38, 94);
  }
  const int buyX[] = {227, 506, 227, 506}, buyY[] = {190, 190, 348, 348};
  // The buy buttons sit in a 2 x 2 grid at x 227 and 506 and y 190 and 348, one under each
  // catalogue slot.
  for (size_t i = 0; i < imgBuyBut.size() && i < 4; ++i) imgBuyBut[i]->Move(buyX[i], buyY[i], 55, 23);
  SetTypeButLayout();
  const int pageX[] = {11, 370, 420, 470, 520};
  // The two-argument Move only places the labels and keeps their sizes.
  for (size_t i = 0; i < labPage.size() && i < 5; ++i) labPage[i]->Move(pageX[i], 385);
  // Strip slots are 90 pixels apart: slot 6 is at x = 596 and ends at 677, left of the right
  // scroll button at 688.
  for (size_t i = 0; i < imgMyDaoJu.size(); ++i) imgMyDaoJu[i]->Move(56 + 90 * static_cast<int>(i), 454);
}

// i is the row's size before the push, so the new tab's handlers receive its own index. catalogue
// chooses the catalogue handlers or the owned-item handlers.
void frmDaoJuMaket::AddTab(std::vector<std::unique_ptr<platform::PictureBox>>& row, bool catalogue) {
  platform::PictureBox& t = *row[0];
  auto b = std::make_unique<platform::PictureBox>(this);
  b->SetVisible(false);
  b->SetBackColor(t.BackColor());
  b->SetAutoRedraw(false);
  b->Canvas().SetFont(t.Canvas().GetFont());
  b->Move(t.Left(), t.Top(), t.Width(), t.Height());
  const int i = static_cast<int>(row.size());
  if (catalogue) {
    b->Paint = [this, i] { picTypeBut_Paint(i); };
    b->MouseUp = [this, i](int bt, int s, int x, int y) { picTypeBut_MouseUp(i, bt, s, x, y); };
  } else {
    b->Paint = [this, i] { picMeTypeBut_Paint(i); };
    b->MouseUp = [this, i](int bt, int s, int x, int y) { picMeTypeBut_MouseUp(i, bt, s, x, y); };
  }
  row.push_back(std::move(b));
}

void frmDaoJuMaket::SetTypeButLayout() {
  for (size_t i = 0; i < picTypeBut.size(); ++i) {
    picTypeBut[i]->SetVisible(false);
    if (i < picMeTypeBut.size()) picMeTypeBut[i]->SetVisible(false);
  }
  // Index 0 of the type names is unused, so n is the number of real types.
  const int n = static_cast<int>(strDaoJuTypeName.size()) - 1;
  // Tabs are only ever added, never removed; extra tabs from an earlier, longer list stay hidden.
  while (static_cast<int>(picTypeBut.size()) - 1 < n) {
    AddTab(picTypeBut, true);
    // Keeps the owned-item row as long as the catalogue row, so both indices reach n.
    if (picMeTypeBut.size() < picTypeBut.size()) AddTab(picMeTypeBut, false);
  }
  // With fewer than two types, every tab stays hidden and the selections are left as they were.
  if (n < 2) return;
  for (int i = 1; i <= n; ++i) {
    // Tabs are 85 pixels apart, so tab 3 sits at x = 180.
    picTypeBut[static_cast<size_t>(i)]->Move(10 + 85 * (i - 1), 38);
    picTypeBut[static_cast<size_t>(i)]->SetVisible(true);
    picMeTypeBut[static_cast<size_t>(i)]->Move(10 + 85 * (i - 1), 427);
    picMeTypeBut[static_cast<size_t>(i)]->SetVisible(true);
  }
  // Every layout with tabs shown resets both selections to the first type.
  bteCurTypeIdx = 1;
  bteCurMeTypeIdx = 1;
  // A tab shown again is painted again, with the selection of now.
  for (int i = 1; i <= n; ++i) {
    picTypeBut[static_cast<size_t>(i)]->Refresh();
    picMeTypeBut[static_cast<size_t>(i)]->Refresh();
  }
}

// The area from (15, 68) to (573, 386) splits at x 294 and y 227, the origins of PaintDaoJuList's
// slots. For example, (300, 230) gives 1 + 2 * 1 = 3.
int32_t frmDaoJuMaket::GetDaoJuIdxByPos(int32_t x, int32_t y) {
  if (x < 15 || x > 573 || y < 68 || y > 386) return -1;
  const int32_t col = x > 294 ? 1 : 0;
  const int32_t row = y > 227 ? 1 : 0;
  return col + 2 * row;
}

void frmDaoJuMaket::Form_Resize() {
  const bool minimised = GetWindowState() == platform::WindowState::Minimized;
  SetDaoJuMaketLayout();
  // Coming back from the task bar the whole window shows again, drawn anew.
  if (minimised_ && !minimised) {
    Refresh();
    for (auto& b : picSysBut) b->Refresh();
  }
  minimised_ = minimised;
}

void frmDaoJuMaket::Form_Paint() {
  // Guards against a paint that arrives while PaintDaoJuMaket is still drawing.
  if (blnPaintForm) return;
  blnPaintForm = true;
  Canvas().Cls();
  PaintDaoJuMaket();
  blnPaintForm = false;
}

void frmDaoJuMaket::Form_Unload(int& Cancel) {
  (void)Cancel;
  blnDaoJuMaketLoad = false;
  // Moving the window out of open makes DaoJuMaketLoaded return nullptr and lets ShowDaoJuMaket
  // build a fresh window.
  if (g_mall.open.get() == this) {
    g_mall.retired.push_back(std::move(g_mall.open));
    // The posted task destroys the window after this handler and the platform are done with it.
    platform::PostTask([] { g_mall.retired.clear(); });
  }
}

void frmDaoJuMaket::Form_MouseDown(int, int, int, int Y) {
  // The top band stands in for a caption bar.
  if (Y <= 32) StartSystemMove();
}

// Moving over the form itself ends every hover: only buttons whose Tag is 1 are reset and
// repainted, so idle moves do not reload pictures.
void frmDaoJuMaket::Form_MouseMove(int, int, int X, int Y) {
  SetMousePointer(platform::MousePointer::Default);
  for (size_t i = 0; i < picSysBut.size(); ++i)
    if (TagValue(picSysBut[i]->Tag) == 1) {
      picSysBut[i]->Tag = "0";
      PaintSysBut(static_cast<int>(i));
    }
  for (size_t i = 0; i < imgMeBut.size(); ++i)
    if (TagValue(imgMeBut[i]->Tag) == 1) {
      imgMeBut[i]->Tag = "0";
      PaintMeBut(static_cast<int>(i));
    }
  for (size_t i = 0; i < imgBuyBut.size(); ++i)
    if (TagValue(imgBuyBut[i]->Tag) == 1) {
      imgBuyBut[i]->Tag = "0";
      PaintBuyBut(static_cast<int>(i));
    }
  const int32_t idx = GetDaoJuIdxByPos(X, Y);
  if (idx != lngMouseDaoJuIdx) {
    lngMouseDaoJuIdx = idx;
    PaintDaoJuInfo();
  }
}

void frmDaoJuMaket::picSysBut_Paint(int Index) {
  if (Index >= 0 && static_cast<size_t>(Index) < picSysBut.size()) picSysBut[static_cast<size_t>(Index)]->Cls();
  PaintSysBut(Index);
}

// A hover starts only from state 0, so further moves over the same button do not repaint it.
void frmDaoJuMaket::picSysBut_MouseMove(int Index, int, int, int, int) {
  if (Index < 0 || static_cast<size_t>(Index) >= picSysBut.size()) return;
  platform::Control& b = *picSysBut[static_cast<size_t>(Index)];
  if (TagValue(b.Tag) != 0) return;
  b.Tag = "1";
  PaintSysBut(Index);
}

void frmDaoJuMaket::imgMeBut_MouseMove(int Index, int, int, int, int) {
  if (Index < 0 || static_cast<size_t>(Index) >= imgMeBut.size()) return;
  platform::Control& b = *imgMeBut[static_cast<size_t>(Index)];
  if (TagValue(b.Tag) != 0) return;
  b.Tag = "1";
  PaintMeBut(Index);
}

void frmDaoJuMaket::imgBuyBut_MouseMove(int Index, int, int, int, int) {
  if (Index < 0 || static_cast<size_t>(Index) >= imgBuyBut.size()) return;
  platform::Control& b = *imgBuyBut[static_cast<size_t>(Index)];
  if (TagValue(b.Tag) != 0) return;
  b.Tag = "1";
  PaintBuyBut(Index);
}

void frmDaoJuMaket::picSysBut_MouseUp(int Index, int, int, int X, int Y) {
  // Acts only when the release lands inside the 17 x 17 button. Index 0 minimises and index 1
  // unloads.
  if (X < 0 || X > 17 || Y < 0 || Y > 17) return;
  if (Index == 0) SetWindowState(platform::WindowState::Minimized);
  else if (Index == 1) platform::Unload(*this);
}

void frmDaoJuMaket::picTypeBut_Paint(int Index) {
  // Guards against a tab paint that arrives while this one is still drawing.
  if (blnPaintTypeBut) return;
  blnPaintTypeBut = true;
  if (Index >= 0 && static_cast<size_t>(Index) < picTypeBut.size()) picTypeBut[static_cast<size_t>(Index)]->Cls();
  PaintTypeBut(Index);
  blnPaintTypeBut = false;
}

void frmDaoJuMaket::picMeTypeBut_Paint(int Index) {
  if (blnPaintMeTypeBut) return;
  blnPaintMeTypeBut = true;
  if (Index >= 0 && static_cast<size_t>(Index) < picMeTypeBut.size())
    picMeTypeBut[static_cast<size_t>(Index)]->Cls();
  PaintMeTypeBut(Index);
  blnPaintMeTypeBut = false;
}

void frmDaoJuMaket::picTypeBut_MouseUp(int Index, int, int, int X, int Y) {
  if (X < 0 || X > 85 || Y < 0 || Y > 20) return;
  // Clicking the tab that is already selected does nothing. Otherwise every tab is repainted so
  // that the highlight moves.
  if (Index < 1 || Index > kMaxDaoJuTypes || Index == bteCurTypeIdx) return;
  bteCurTypeIdx = static_cast<uint8_t>(Index);
  for (int i = 1; i < static_cast<int>(picTypeBut.size()); ++i) PaintTypeBut(i);
  PaintDaoJuList();
}

void frmDaoJuMaket::picMeTypeBut_MouseUp(int Index, int, int, int X, int Y) {
  if (X < 0 || X > 85 || Y < 0 || Y > 20) return;
  if (Index < 1 || Index > kMaxDaoJuTypes || Index == bteCurMeTypeIdx) return;
  bteCurMeTypeIdx = static_cast<uint8_t>(Index);
  for (int i = 1; i < static_cast<int>(picMeTypeBut.size()); ++i) PaintMeTypeBut(i);
  ShowMyDaoJuList();
}

void frmDaoJuMaket::labPage_Click(int Index) {
  DaoJuTypeList* tab = DaoJuTab(bteCurTypeIdx);
  if (!tab || Index < 1 || Index > 4) return;
  // lngFirstIdx is the 1-based index of the page's first item, and Upper is the last index.
  const int64_t first = tab->lngFirstIdx, U = tab->Upper();
  int64_t next = first;
  switch (Index) {
    case 1: next = 1; break;
    // Paging moves by two items, one row of the 2 x 2 page.
    case 2: next = std::max<int64_t>(1, first - 2); break;
    case 3:
      // Next page moves only while a further row exists. With first = 1 and U = 6, first becomes
      // 3, showing items 3 to 6.
      if (U >= first + 4) next = first + 2;
      break;
    // The last page starts on an odd index: U = 6 gives 3 (items 3 to 6), and U = 7 gives 5 (items
    // 5 and 7).
    case 4: next = std::max<int64_t>(1, U % 2 != 0 ? U - 2 : U - 3); break;
  }
  // A link that would not move the page causes no repaint.
  if (next == first) return;
  tab->lngFirstIdx = static_cast<int32_t>(next);
  PaintDaoJuList();
}

void frmDaoJuMaket::labPage_MouseMove(int, int, int, int, int) { SetMousePointer(platform::MousePointer::Custom); }

// Scrolls the strip by one item. With U = 10, the right button stops at first = 4, when item 10
// fills the seventh slot.
void frmDaoJuMaket::imgMeBut_MouseUp(int Index, int, int, int X, int Y) {
  if (X < 0 || X > 38 || Y < 0 || Y > 94) return;
  MyDaoJuTypeList* tab = MyDaoJuTab(bteCurMeTypeIdx);
  if (!tab) return;
  const int64_t first = tab->lngFirstIdx, U = tab->Upper();
  if (Index == 0) {
    const int64_t next = std::max<int64_t>(1, first - 1);
    if (next == first) return;
    tab->lngFirstIdx = static_cast<int32_t>(next);
    ShowMyDaoJuList();
  } else if (Index == 1 && first + 6 < U) {
    tab->lngFirstIdx = static_cast<int32_t>(first + 1);
    ShowMyDaoJuList();
  }
}

void frmDaoJuMaket::imgBuyBut_MouseUp(int Index, int, int, int X, int Y) {
  if (X < 0 || X > 55 || Y < 0 || Y > 23) return;
  // The slot index 0 to 3 is passed, not the item's index in the list.
  SendBuyDaoJu(Index);
}

// ---- painting ----

void frmDaoJuMaket::PaintDaoJuMaket() {
  // Redraws everything, background first, then the catalogue, the strip and the info panel on top.
  platform::Surface& s = Canvas();
  s.PaintPicture(SkinPicture("DaoJuMain.bmp"), 0, 0);
  s.FontStrikethru = false;
  s.ForeColor = kBlack;
  s.PrintAt(40, 10, strGameCaption + " 的道具商城");
  PaintDaoJuList();
  ShowMyDaoJuList();
  PaintDaoJuInfo();
}

void frmDaoJuMaket::PaintSysBut(int index) {
  if (index < 0 || index > 1 || static_cast<size_t>(index) >= picSysBut.size()) return;
  platform::PictureBox& b = *picSysBut[static_cast<size_t>(index)];
  const int64_t state = TagValue(b.Tag);
  // The sprite sheet is read at 34 * state + 17 * index: minimise at 0, close at 17, hovered
  // minimise at 34 and hovered close at 51.
  const int64_t sx = 34 * state + 17 * index;
  // A Tag whose value is far out of range skips the draw.
  if (sx < -17 || sx > 1 << 20) return;
  b.Canvas().PaintPicture(SkinPicture("SysBut.bmp"), 0, 0, 17, 17, static_cast<int>(sx), 0, 17, 17);
}

void frmDaoJuMaket::PaintMeBut(int index) {
  if (index < 0 || index > 1 || static_cast<size_t>(index) >= imgMeBut.size()) return;
  platform::ImageBox& b = *imgMeBut[static_cast<size_t>(index)];
  // The hover pictures' names begin with a small m. A picture that does not load leaves the one shown.
  const Picture pic = SkinPicture(TagValue(b.Tag) != 0 ? "move" + N(index) + "M.bmp" : "Move" + N(index) + ".bmp");
  if (!pic.IsNull()) b.SetPicture(pic);
}

void frmDaoJuMaket::PaintBuyBut(int index) {
  if (index < 0 || index > 3 || static_cast<size_t>(index) >= imgBuyBut.size()) return;
  platform::ImageBox& b = *imgBuyBut[static_cast<size_t>(index)];
  const Picture pic = SkinPicture(TagValue(b.Tag) != 0 ? "BuyButM.bmp" : "BuyBut.bmp");
  if (!pic.IsNull()) b.SetPicture(pic);
}

namespace {
void PaintTab(platform::PictureBox& b, int index, bool selected) {
  platform::Surface& s = b.Canvas();
  // The selected tab uses TabBut.bmp and the others use TabButM.bmp.
  s.PaintPicture(SkinPicture(selected ? "TabBut.bmp" : "TabButM.bmp"), 0, 0);
  // A tab left from an earlier layout whose type is gone has no name.
  if (index >= 0 && static_cast<size_t>(index) < strDaoJuTypeName.size()) {
    s.ForeColor = kBlack;
    s.PrintAt(10, 5, strDaoJuTypeName[static_cast<size_t>(index)]);
  }
}
}  // namespace

void frmDaoJuMaket::PaintTypeBut(int index) {
  if (index < 0 || static_cast<size_t>(index) >= picTypeBut.size()) return;
  PaintTab(*picTypeBut[static_cast<size_t>(index)], index, index == bteCurTypeIdx);
}

void frmDaoJuMaket::PaintMeTypeBut(int index) {
  if (index < 0 || static_cast<size_t>(index) >= picMeTypeBut.size()) return;
  PaintTab(*picMeTypeBut[static_cast<size_t>(index)], index, index == bteCurMeTypeIdx);
}

// Covers the previous page's items before the next page is drawn.
void frmDaoJuMaket::PaintDaoJuListBack() { Canvas().PaintPicture(SkinPicture("DaoJuInfoBk.bmp"), 10, 63); }

void frmDaoJuMaket::PaintDaoJuList() {
  PaintDaoJuListBack();
  // Entry 0 is unused, so fewer than two entries means there are no types.
  if (udtDaoJuType.size() < 2) return;
  const DaoJuTypeList* tab = DaoJuTab(bteCurTypeIdx);
  const int n = tab ? tab->Upper() : 0;
  if (labPage.empty()) return;
  if (n == 0) {
    labPage[0]->SetCaption("共 0 个");
    return;
  }
  labPage[0]->SetCaption("共 " + N(n) + " 个");
  platform::Surface& s = Canvas();
  for (int k = 0; k < kSlots; ++k) {
    const int64_t j = static_cast<int64_t>(tab->lngFirstIdx) + k;
    // Items are indexed from 1 to n; a short last page leaves the remaining slots showing the
    // blank background.
    if (j > n) break;
    if (j < 1) continue;
    const DaoJuInfo& d = tab->udtDaoJu[static_cast<size_t>(j)];
    // Slot 3 starts at (294, 227); the hit test splits at these same numbers.
    const int ox = 15 + 279 * (k % 2), oy = 68 + 159 * (k / 2);
    Picture pic = ItemPicture("DaoJuInfo_" + N(d.lngID) + ".bmp");
    if (pic.IsNull()) pic = SkinPicture("DaoJuNo.bmp");
    s.PaintPicture(pic, ox, oy);

    const std::vector<std::string> lines = DaoJuItemLines(d);
    for (int i = 0; i < 7; ++i) {
      // Only the list prices are struck through, only the current prices red.
      s.FontStrikethru = i == 2 || i == 4;
      s.ForeColor = i == 3 || i == 5 ? kRed : kBlack;
      // Text starts 126 pixels right of the picture, 17 pixels a line.
      s.PrintAt(ox + 126, oy + 2 + 17 * i, lines[static_cast<size_t>(i)]);
    }
    s.FontStrikethru = false;
  }
}

void frmDaoJuMaket::ClearMyDaoJuImage() {
  const Picture empty = SkinPicture("MyDaoJuBk.bmp");
  // If the blank picture fails to load, the slots keep what they showed.
  if (empty.IsNull()) return;
  for (auto& slot : imgMyDaoJu) slot->SetPicture(empty);
}

void frmDaoJuMaket::ShowMyDaoJuList() {
  // Needs all seven slots from the set-up, because slot i shows item first + i.
  if (imgMyDaoJu.size() != kStripSlots) return;
  ClearMyDaoJuImage();
  if (udtMyDaoJuType.size() < 2) return;
  const MyDaoJuTypeList* tab = MyDaoJuTab(bteCurMeTypeIdx);
  if (!tab || tab->Upper() < 1) return;
  for (int i = 0; i < kStripSlots; ++i) {
    const int64_t j = static_cast<int64_t>(tab->lngFirstIdx) + i;
    if (j > tab->Upper()) break;
    if (j < 1) continue;
    const MyDaoJuInfo& m = tab->udtMyDaoJu[static_cast<size_t>(j)];
    Picture pic = ItemPicture("MyDaoJu_" + N(m.lngID) + ".bmp");
    if (pic.IsNull()) pic = SkinPicture("MeNo.bmp");
    platform::ImageBox& slot = *imgMyDaoJu[static_cast<size_t>(i)];
    if (!pic.IsNull()) slot.SetPicture(pic);
    slot.SetToolTipText(MyDaoJuTip(m));
  }
}

void frmDaoJuMaket::PaintDaoJuNoteBack() {
  platform::Surface& s = Canvas();
  // Repaints the grey panel and the picture frame, which wipes the previous item's picture and
  // text.
  s.FillBox(585, 69, 715, 406, RGB(214, 215, 214));
  s.Box(592, 76, 707, 194, RGB(250, 250, 255));
  s.Box(593, 77, 708, 195, RGB(150, 150, 160));
  s.FontStrikethru = false;
  PrintMultiLineText(s, 589, 350, "注意：本商城里陈列的所有道具都是" + strGameCaption + "道具。", 20);
}

void frmDaoJuMaket::PaintDaoJuInfo() {
  PaintDaoJuNoteBack();
  if (lngMouseDaoJuIdx == -1) return;
  const DaoJuTypeList* tab = DaoJuTab(bteCurTypeIdx);
  if (!tab) return;
  // The panel's item is the page's first index plus the hovered slot, so slot 2 on a page that
  // starts at 5 shows item 7.
  const int64_t k = static_cast<int64_t>(tab->lngFirstIdx) + lngMouseDaoJuIdx;
  if (k < 1 || k > tab->Upper()) return;
  const DaoJuInfo& d = tab->udtDaoJu[static_cast<size_t>(k)];
  Picture pic = ItemPicture("DaoJuInfo_" + N(d.lngID) + ".bmp");
  if (pic.IsNull()) pic = SkinPicture("DaoJuNo.bmp");
  platform::Surface& s = Canvas();
  s.PaintPicture(pic, 594, 78);
  // The note wraps at 20 units, starting below the picture.
  PrintMultiLineText(s, 589, 210, d.strDaoJuNote.empty() ? "暂无说明。" : "说明：" + d.strDaoJuNote, 20);
}

// ---- the one window ----

frmDaoJuMaket* DaoJuMaketLoaded() { return g_mall.open.get(); }

void ShowDaoJuMaket() {
  // An existing window is restored from the task bar and shown again rather than built twice.
  if (frmDaoJuMaket* f = g_mall.open.get()) {
    if (f->GetWindowState() == platform::WindowState::Minimized) f->SetWindowState(platform::WindowState::Normal);
    f->Show();
    return;
  }
  // The order is construction, Form_Load (size, centre and controls), then Show.
  g_mall.open = std::make_unique<frmDaoJuMaket>();
  g_mall.open->Form_Load();
  g_mall.open->Show();
}

void UnloadDaoJuMaket() {
  // The window goes through its Unload handler, which retires it.
  if (frmDaoJuMaket* f = g_mall.open.get()) platform::Unload(*f);
}
