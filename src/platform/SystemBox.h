#pragma once
// The system's own message box: an icon, one OK button (reading "确定"), a text and a title, modal,
// with events still running while it is open. Tests install a handler that answers instead of showing anything.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Control;

enum class BoxIcon { Error, Warning, Information };

struct SystemBoxCall {
  BoxIcon icon = BoxIcon::Information;
  std::string text;
  std::string title;
  Control* owner = nullptr;
};

// Shows the box owned by `owner` (nullptr: no owner window) and returns when OK is pressed or the box
// is closed. Text and title are shown as plain text.
void ShowSystemBox(BoxIcon icon, const std::string& text, const std::string& title, Control* owner = nullptr);

// While a handler is set, ShowSystemBox calls it instead of showing a box. Returns the previous handler.
using SystemBoxHandler = std::function<void(const SystemBoxCall&)>;
SystemBoxHandler SetSystemBoxHandler(SystemBoxHandler handler);

// Records every box shown during its lifetime instead of showing it; restores the previous handler.
class SystemBoxRecorder {
 public:
  SystemBoxRecorder();
  ~SystemBoxRecorder();
  SystemBoxRecorder(const SystemBoxRecorder&) = delete;
  SystemBoxRecorder& operator=(const SystemBoxRecorder&) = delete;

  std::vector<SystemBoxCall> calls;
  // Runs inside each recorded box, as if the user looked at it for a while (e.g. a WaitMs).
  std::function<void(const SystemBoxCall&)> onShow;

 private:
  SystemBoxHandler previous_;
};

}  // namespace platform
