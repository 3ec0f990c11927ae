#pragma once
// Base of every control the game code places on a form: position and size in pixels, visibility, Tag.
// Game code sees only this interface; the widget behind it stays inside the platform layer.
#include <functional>
#include <string>

class QWidget;

namespace platform {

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

  bool Visible() const;
  void SetVisible(bool on);
  bool Enabled() const;
  void SetEnabled(bool on);
  void SetFocus();
  void ZOrderTop();

  // Free text the game keeps on a control (a countdown, a dragging mark, a user name).
  std::string Tag;

  void SetToolTipText(const std::string& text);  // always plain text

  // Places this control inside another one (a form or a frame).
  void SetParent(Control* parent);

  QWidget* widget() const { return w_; }

 protected:
  explicit Control(QWidget* w);

 private:
  QWidget* w_;
};

}  // namespace platform
