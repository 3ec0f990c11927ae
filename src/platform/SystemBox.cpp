#include "platform/SystemBox.h"

#include <QAbstractButton>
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

// The button texts a Chinese system gives its boxes, as the program's own boxes read.
void ChineseButtons(QMessageBox& box) {
  static const std::pair<QMessageBox::StandardButton, const char*> kTexts[] = {
      {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
  for (const auto& [which, text] : kTexts)
    if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(text));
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
  ChineseButtons(*box);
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
