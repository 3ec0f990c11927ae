#pragma once
// A horizontal splitter bar that the user drags up and down; it moves itself while dragged and reports
// the start and the end of each move.
#include <functional>

#include "platform/Control.h"
#include "platform/Picture.h"

namespace platform {

class SplitterWidget;

class HSplitterBar : public Control {
 public:
  explicit HSplitterBar(QWidget* parent = nullptr);
  ~HSplitterBar() override;

  using Control::Move;
  // Left, top and width; the height stays.
  void Move(int left, int top, int width);
  void SetTop(int top);
  void SetHeight(int height);

  // Colour: the base's SetBackColor.

  std::function<void()> BeginMove;
  std::function<void()> Moved;

 private:
  SplitterWidget* bar_;
};

}  // namespace platform
