#pragma once
// The controls placed on forms. Each takes the control it sits in (a form, frame or picture box; nullptr
// for none yet). Every text a control shows is plain text: no markup is ever guessed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Control.h"

namespace platform {

// "&" before a letter of the caption makes it the access key (underlined; Alt+letter presses it).
// Enter or Space on the focused button presses it too.
class CommandButton : public Control {
 public:
  explicit CommandButton(Control* parent = nullptr);
  void SetCaption(const std::string& text);
  std::string Caption() const;
  // Presses the button as a click would (Click runs now).
  void PerformClick();
};

enum class Alignment { Left = 0, Right = 1, Center = 2 };

class Label : public Control {
 public:
  explicit Label(Control* parent = nullptr);
  void SetCaption(const std::string& text);
  std::string Caption() const;
  // Transparent: what lies behind shows through; otherwise the back colour fills the label.
  void SetTransparent(bool on);
  void SetAlignment(Alignment a);
  void SetWordWrap(bool on);  // the text wraps within the label's width
  // The label takes its caption's size, now and at each new caption.
  void SetAutoSize(bool on);
  // Mouse events over the label go to what lies beneath it.
  void SetMouseTransparent(bool on);

 private:
  bool autoSize_ = false;
};

class TextBox : public Control {
 public:
  explicit TextBox(Control* parent = nullptr);
  void SetText(const std::string& text);
  std::string Text() const;
  void SetLocked(bool on);  // read-only
  bool Locked() const;
  // A typed character (its code; Backspace 8, Enter 13). Setting it to 0 discards the key; another
  // code types that character instead.
  std::function<void(int& keyAscii)> KeyPress;
  std::function<void()> Change;
};

class CheckBox : public Control {
 public:
  explicit CheckBox(Control* parent = nullptr);
  void SetCaption(const std::string& text);
  std::string Caption() const;
  int Value() const;  // 0 unticked, 1 ticked
  // Click runs whenever the value changes, by the user or by this call.
  void SetValue(int v);
};

// A group frame with an optional caption; children are placed inside it in its own pixels.
class Frame : public Control {
 public:
  explicit Frame(Control* parent = nullptr);
  void SetCaption(const std::string& text);
  std::string Caption() const;
  void SetBorder(bool on);
};

// Shows a picture at its own size from its top-left corner and takes the mouse over its rectangle.
// Setting a picture sizes the control to it.
class ImageBox : public Control {
 public:
  explicit ImageBox(Control* parent = nullptr);
  void SetPicture(const Picture& pic);
  const Picture& GetPicture() const;
 private:
  Picture pic_;
};

// A picture surface on screen. With AutoRedraw on, drawings stay in the surface; with it off, Paint is
// raised when it is first shown, when it grew and on Refresh, and the handler draws again.
class PictureBox : public Control {
 public:
  explicit PictureBox(Control* parent = nullptr);
  ~PictureBox() override;
  Surface& Canvas();
  int ScaleWidth() const { return Width(); }
  int ScaleHeight() const { return Height(); }
  void SetAutoRedraw(bool on);
  bool AutoRedraw() const;
  void Cls();
  void Refresh();

  std::function<void()> Paint;
  std::function<void()> Resize;

  struct Impl;
 private:
  std::unique_ptr<Impl> p_;
  void ApplyColours() override;
  friend class PictureWidget;
};

// A pop-up menu of items; a caption of "-" is a separator.
class PopupMenu {
 public:
  PopupMenu();
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  int AddItem(const std::string& caption);  // its index, from 0
  void Clear();
  int Count() const;
  void SetCaption(int index, const std::string& caption);
  std::string Caption(int index) const;
  void SetItemEnabled(int index, bool on);
  bool ItemEnabled(int index) const;
  void SetItemChecked(int index, bool on);
  bool ItemChecked(int index) const;
  void SetItemVisible(int index, bool on);
  bool ItemVisible(int index) const;

  // Shows the menu at the cursor and returns when it is closed; ItemClick runs for the chosen item.
  void Popup(Control* owner = nullptr);
  std::function<void(int index)> ItemClick;

 private:
  struct Item {
    std::string caption;
    bool enabled = true, checked = false, visible = true;
  };
  std::vector<Item> items_;
};

// While set, PopupMenu::Popup asks this handler which item to choose (-1: none) instead of showing.
using PopupMenuHandler = std::function<int(const PopupMenu& menu)>;
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);

}  // namespace platform
