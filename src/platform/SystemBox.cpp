#include "platform/SystemBox.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform/Control.h"

namespace platform {

namespace {
SystemBoxHandler& Handler() {
  static SystemBoxHandler h;
  return h;
}
}  // namespace

void ShowSystemBox(BoxIcon icon, const std::string& text, const std::string& title, Control* owner) {
  if (Handler()) {
    // Copy first: the handler may replace itself while it runs.
    SystemBoxHandler h = Handler();
    h(SystemBoxCall{icon, text, title, owner});
    return;
  }
  QMessageBox::Icon qi = icon == BoxIcon::Error     ? QMessageBox::Critical
                         : icon == BoxIcon::Warning ? QMessageBox::Warning
                                                    : QMessageBox::Information;
  QWidget* parent = owner ? owner->widget() : nullptr;
  QPointer<QMessageBox> box = new QMessageBox(qi, QString::fromStdString(title), QString::fromStdString(text),
                                              QMessageBox::Ok, parent);
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  box->exec();
  // The owner may have gone while the box waited; the box then went with it.
  delete box.data();
}

SystemBoxHandler SetSystemBoxHandler(SystemBoxHandler handler) {
  SystemBoxHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

SystemBoxRecorder::SystemBoxRecorder() {
  previous_ = SetSystemBoxHandler([this](const SystemBoxCall& c) {
    calls.push_back(c);
    if (onShow) onShow(c);
  });
}

SystemBoxRecorder::~SystemBoxRecorder() { SetSystemBoxHandler(std::move(previous_)); }

}  // namespace platform
