#pragma once
// The chat control: a history of chat, notice and server lines (always plain text), a recipient
// choice ("所有人" or one user), a line to type in and a send button.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/maker/KeyedList.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {

class ChatUserModel;

class TeoChat : public Control {
 public:
  static constexpr const char* kEveryone = "所有人";

  explicit TeoChat(QWidget* parent = nullptr);
  ~TeoChat() override;

  // Kept for the face pictures and the page; the plain-text view uses neither.
  std::string FacePath, AppPath, PageFile;

  std::string MyUserName() const { return myName_; }
  void SetMyUserName(const std::string& name) { myName_ = name; }
  // The recipient of the next message: "所有人" or a user name (added to the choice when missing).
  std::string ToUserName() const;
  void SetToUserName(const std::string& name);

  // Empties the history and sets the recipient choice up again.
  void Init();
  // Shows or hides the title bar.
  void SetShowTitle(bool on);
  // Whether chat lines carry their time.
  void SetShowTime(bool on) { showTime_ = on; }
  std::string Title() const { return title_; }
  void SetTitle(const std::string& title);

  // "ADD" or "DEL" a name of the recipient choice; other actions are ignored.
  void UserList(const std::string& action, const std::string& name);
  void ClearUsers();
  std::vector<std::string> Users() const;

  void Notice(const std::string& text);
  void ServerText(const std::string& text);
  // A relayed message: sender, recipient, time, colour "#RRGGBB", font size, bold "0"/"1", face, text.
  void ShowChat(const std::string& from, const std::string& to, const std::string& time, const std::string& colour,
                const std::string& size, const std::string& bold, const std::string& face, const std::string& text);

  // Style of the user's own messages.
  std::string FontColour = "#000000";
  int FontSize = 9;
  bool FontBold = false;

  // Sends what is typed (nothing when the line is empty); the send button and Enter do the same.
  void SendTyped();

  // sender, recipient, sender, recipient, time "HH:MM:SS", colour, size, bold, face ("" for none),
  // message; no field holds a backquote.
  std::function<void(const std::vector<std::string>& texts)> SendMsg;

  // The history as plain text, one line per entry, as it was given, every character kept (the view
  // shows the start of a very long line).
  std::string HistoryText() const;
  QLineEdit* input() const { return input_; }
  QPushButton* sendButton() const { return send_; }
  QComboBox* recipients() const { return to_; }
  QPlainTextEdit* history() const { return view_; }

 private:
  void append(const std::string& text, const std::string& colour, int size, bool bold);
  friend class ChatUserModel;
  void rebuildChoice();
  void addChoice(const std::string& name);

  QLabel* titleLabel_;
  QPlainTextEdit* view_;
  QComboBox* to_;
  ChatUserModel* toModel_;
  QLineEdit* input_;
  QPushButton* send_;
  std::string myName_, title_;
  std::deque<std::string> lines_;  // the history's lines, as the view's blocks
  maker::KeyedList users_{false};  // in the order of the choice, after "所有人"
  bool showTime_ = true;
};

}  // namespace platform
