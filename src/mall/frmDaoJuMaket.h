#pragma once
// The item-mall window: a borderless skinned window with a colour key, dragged by its top band, with
// its own minimise and close buttons, two rows of type tabs, a catalogue page of 2 x 2 items with buy
// buttons and paging links, a panel for the item under the mouse and a strip of seven owned items.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"

// Catalogue slot under the mouse, 0..3, or -1.
extern int32_t lngMouseDaoJuIdx;

class frmDaoJuMaket : public platform::Form {
 public:
  frmDaoJuMaket();
  ~frmDaoJuMaket() override;

  // Control arrays; element 0 of each exists from the start, the set-up creates the others.
  std::vector<std::unique_ptr<platform::PictureBox>> picSysBut;
  std::vector<std::unique_ptr<platform::ImageBox>> imgMeBut;
  std::vector<std::unique_ptr<platform::ImageBox>> imgBuyBut;
  std::vector<std::unique_ptr<platform::PictureBox>> picTypeBut;
  std::vector<std::unique_ptr<platform::PictureBox>> picMeTypeBut;
  std::vector<std::unique_ptr<platform::Label>> labPage;
  std::vector<std::unique_ptr<platform::ImageBox>> imgMyDaoJu;

  bool blnPaintForm = false;
  bool blnPaintTypeBut = false;
  bool blnPaintMeTypeBut = false;

  void LoadDaoJuMaketCtrl();
  void SetDaoJuMaketLayout();
  void SetTypeButLayout();
  static int32_t GetDaoJuIdxByPos(int32_t x, int32_t y);

  // Event handlers.
  void Form_Load();
  void Form_Resize();
  void Form_Paint();
  void Form_Unload(int& Cancel);
  void Form_MouseDown(int Button, int Shift, int X, int Y);
  void Form_MouseMove(int Button, int Shift, int X, int Y);
  void picSysBut_Paint(int Index);
  void picSysBut_MouseMove(int Index, int Button, int Shift, int X, int Y);
  void picSysBut_MouseUp(int Index, int Button, int Shift, int X, int Y);
  void imgMeBut_MouseMove(int Index, int Button, int Shift, int X, int Y);
  void imgMeBut_MouseUp(int Index, int Button, int Shift, int X, int Y);
  void imgBuyBut_MouseMove(int Index, int Button, int Shift, int X, int Y);
  void imgBuyBut_MouseUp(int Index, int Button, int Shift, int X, int Y);
  void picTypeBut_Paint(int Index);
  void picTypeBut_MouseUp(int Index, int Button, int Shift, int X, int Y);
  void picMeTypeBut_Paint(int Index);
  void picMeTypeBut_MouseUp(int Index, int Button, int Shift, int X, int Y);
  void labPage_Click(int Index);
  void labPage_MouseMove(int Index, int Button, int Shift, int X, int Y);

  // Painting.
  void PaintDaoJuMaket();
  void PaintSysBut(int index);
  void PaintMeBut(int index);
  void PaintBuyBut(int index);
  void PaintTypeBut(int index);
  void PaintMeTypeBut(int index);
  void PaintDaoJuListBack();
  void PaintDaoJuList();
  void ClearMyDaoJuImage();
  void ShowMyDaoJuList();
  void PaintDaoJuNoteBack();
  void PaintDaoJuInfo();

 private:
  bool minimised_ = false;
  void AddTab(std::vector<std::unique_ptr<platform::PictureBox>>& row, bool catalogue);
};

struct DaoJuInfo;
struct MyDaoJuInfo;
// The seven text lines of a catalogue item: name, validity, list price, current price, member list
// price, member current price, use target.
std::vector<std::string> DaoJuItemLines(const DaoJuInfo& d);
// The tooltip of an owned item in the strip.
std::string MyDaoJuTip(const MyDaoJuInfo& m);

// Prints a text from (x, y) in lines of about `width` units (a character 1, one of code 256 or more 2),
// 15 pixels apart, in black with the surface's font.
void PrintMultiLineText(platform::Surface& s, int32_t x, int32_t y, const std::string& text, int32_t width);

// The loaded window or nullptr.
frmDaoJuMaket* DaoJuMaketLoaded();
// Opens the mall: creates, sets up and shows it, or restores and raises the open one.
void ShowDaoJuMaket();
// Unloads the open mall, if any.
void UnloadDaoJuMaket();
