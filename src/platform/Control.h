#pragma once
// Base of every control the game code places on a form: position and size in pixels, visibility, Tag,
// tooltip, mouse pointer, colours and font, and the mouse events. Game code sees only this interface;
// the widget behind it stays inside the platform layer.
#include <functional>
#include <memory>
#include <string>

#include "platform/Cursor.h"
#include "platform/Picture.h"
#include "platform/Surface.h"

class QWidget;
class QMouseEvent;
class QFont;

namespace platform {

// Mouse buttons and shift keys as the mouse events report them.
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftKey : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// button: for MouseDown/MouseUp the button that changed, for MouseMove the buttons held; x, y in the
// control's pixels.
using MouseHandler = std::function<void(int button, int shift, int x, int y)>;

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(int left, int top);
  void Move(int left, int top, int width, int height);
  void SetSize(int width, int height);
  // A point between this control's pixels and the screen's.
  void ClientToScreen(int& x, int& y) const;
  void ScreenToClient(int& x, int& y) const;

  bool Visible() const;
  void SetVisible(bool on);
  bool Enabled() const;
  void SetEnabled(bool on);
  void SetFocus();
  bool HasFocus() const;
  void ZOrderTop();

  // Free text the game keeps on a control (a countdown, a dragging mark, a user name).
  std::string Tag;

  void SetToolTipText(const std::string& text);  // always plain text
  std::string ToolTipText() const;

  // Custom uses the picture given to SetMouseIcon (hot spot at its top-left corner unless told).
  void SetMousePointer(MousePointer p);
  MousePointer GetMousePointer() const { return pointer_; }
  void SetMouseIcon(const Picture& pic, int hotX = 0, int hotY = 0);

  void SetBackColor(Colour c);
  Colour BackColor() const { return back_; }
  void SetForeColor(Colour c);
  Colour ForeColor() const { return fore_; }
  void SetFont(const Font& f);

  // Places this control inside another one (a form, a frame or a picture box); nullptr: no parent.
  void SetParent(Control* parent);

  MouseHandler MouseDown, MouseMove, MouseUp;
  std::function<void()> Click, DblClick;

  // Platform side only. Null once the widget is gone (its parent window was destroyed).
  QWidget* widget() const;
  // Raises the mouse events for a widget event; true when it was one. Used by the controls' widgets.
  bool DeliverMouse(QMouseEvent* e, int kind);

 protected:
  explicit Control(QWidget* w);
  virtual void ApplyColours();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  MousePointer pointer_ = MousePointer::Default;
  Colour back_ = RGB(240, 240, 240);
  Colour fore_ = RGB(0, 0, 0);
  bool backSet_ = false;
  bool foreSet_ = false;

 protected:
  bool BackColorSet() const { return backSet_; }
  bool ForeColorSet() const { return foreSet_; }
  // Buttons and check boxes raise Click from their own press logic instead of a plain release.
  bool clickOnRelease_ = true;
};

// Platform side: runs `change` (a resize by the program) on a window whose border keeps the user from
// sizing it, lifting that lock meanwhile and locking the new size again afterwards.
void ResizeByProgram(QWidget* w, const std::function<void()>& change);

// Platform side: the Qt font for a game font; Windows faces ("宋体", "黑体") map to the installed CJK face.
QFont QFontOf(const Font& f);

}  // namespace platform
