#pragma once
// The advert pane's web view: a light HTML view of one http(s) page. No scripts run, nothing but
// http(s) is ever fetched (no file: or other schemes, also not through redirects or links), and the
// view is blank whenever the page cannot be loaded in time.
#include <functional>
#include <string>

#include "platform/Control.h"

class QTextBrowser;

namespace platform {

class WebView;

class ZymWebMain : public Control {
 public:
  explicit ZymWebMain(QWidget* parent = nullptr);
  ~ZymWebMain() override;

  // 0 no border, 1 a flat single line.
  int BorderStyle() const { return border_; }
  void SetBorderStyle(int style);

  std::string Url() const { return url_; }
  // Loads the page; an address that is not http(s) leaves the view blank without any access.
  void SetUrl(const std::string& url);

  // Limits of one load (a page is at most MaxBytes long and must arrive within TimeoutMs).
  int TimeoutMs = 10000;
  long long MaxBytes = 2 * 1024 * 1024;

  // After each load attempt: true when a page is shown.
  std::function<void(bool shown)> Loaded;

  // The shown text as plain text ("" when blank).
  std::string PlainText() const;
  QTextBrowser* view() const;

 private:
  friend class WebView;
  WebView* view_;
  std::string url_;
  int border_ = 0;
};

}  // namespace platform
