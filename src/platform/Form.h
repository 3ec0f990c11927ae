#pragma once
// A top-level window of the program. Its own surface (Canvas) is what it shows behind its controls:
// with AutoRedraw off, Paint is raised when the window is first shown, when it grew and on Refresh,
// and the handler draws again; with it on, drawings simply stay. Left/Top are the outer (frame)
// position, Width/Height and ScaleWidth/ScaleHeight the inner area, OuterWidth/OuterHeight the frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/Control.h"

namespace platform {

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
// Edges for a system resize; combine two for a corner.
enum ResizeEdge : int { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };

class Form : public Control {
 public:
  Form();
  ~Form() override;

  void SetCaption(const std::string& text);
  std::string Caption() const;
  void SetIcon(const Picture& pic);
  void SetBorderStyle(BorderStyle s);
  void SetControlBox(bool on);      // the system menu and the caption's close button
  void SetMinMaxButtons(bool on);
  void SetShowInTaskbar(bool on);
  void SetTopmost(bool on);          // above every window that is not topmost
  bool Topmost() const;
  void SetAutoRedraw(bool on);
  bool AutoRedraw() const;
  // Pixels of this colour are see-through (a layered window's colour key): the window's surface and
  // what its controls show alike.
  void SetColorKey(Colour key);
  void ClearColorKey();

  Surface& Canvas();
  int ScaleWidth() const { return Width(); }
  int ScaleHeight() const { return Height(); }
  int OuterWidth() const;
  int OuterHeight() const;
  void SetOuterSize(int width, int height);
  void MoveOuter(int left, int top, int width, int height);
  // Centres the outer rectangle on the screen.
  void CentreOnScreen();
  // Keeps the user from sizing the window (the program still can).
  void LockSize();
  // Runs `handler` when the key sequence ("Ctrl+M") is pressed anywhere in the window, whichever of
  // its controls has the focus.
  void AddShortcut(const std::string& keys, std::function<void()> handler);

  // Shows the window (loading it again after an unload).
  void Show();
  // Shows it modally over `owner` (nullptr: the whole program) and returns when it is hidden or unloaded;
  // every event of the program keeps running meanwhile, the other windows take no input.
  void ShowModal(Control* owner = nullptr);
  void Hide();
  bool Loaded() const;
  // With AutoRedraw off, raises Paint now; then shows the surface.
  void Refresh();

  WindowState GetWindowState() const;
  void SetWindowState(WindowState s);

  // Hands the pressed mouse to the window system's move or size loop; where the platform has none, the
  // window follows the mouse itself until the button is released, and a dragged edge stops where the
  // outer size reaches minWidth x minHeight, the opposite edge staying.
  void StartSystemMove();
  void StartSystemResize(int edges, int minWidth = 0, int minHeight = 0);
  bool FollowingMouse() const;

  // The program ends when this window is unloaded.
  void SetQuitOnUnload(bool on);

  std::function<void()> Paint;
  std::function<void()> Resize;
  // Runs before the window goes; setting cancel to non-zero keeps it.
  std::function<void(int& cancel)> Unload;
  // The system's close command (the frame's close button, Alt+F4, the task bar). When set it runs
  // instead of unloading the window.
  std::function<void()> SysCommandClose;
  std::function<void()> Activate;

  struct Impl;

 private:
  std::unique_ptr<Impl> f_;
  friend void Unload(Form& form);
  friend class FormWidget;
};

// Unloads the window: runs its Unload handler, then hides it and ends a modal show of it.
void Unload(Form& form);

}  // namespace platform
