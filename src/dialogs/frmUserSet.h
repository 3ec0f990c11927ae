#pragma once
// The user-options dialog: five check boxes for the user options; "确定(&Y)" stores them and tells
// the server when the first one (spectators may see my cards) changed.
#include <cstdint>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"

class frmUserSet : public platform::Form {
 public:
  frmUserSet();
  ~frmUserSet() override;

  platform::Frame famBase{this};
  platform::Frame famPrompt{this};
  platform::CheckBox chkUser[5] = {platform::CheckBox{&famBase}, platform::CheckBox{&famBase},
                                   platform::CheckBox{&famBase}, platform::CheckBox{&famPrompt},
                                   platform::CheckBox{&famPrompt}};
  platform::CommandButton cmdUser[3] = {platform::CommandButton{this}, platform::CommandButton{this},
                                        platform::CommandButton{this}};

  void Form_Load();
  void Form_Unload(int& Cancel);
  void cmdUser_Click(int Index);
  void ShowUserSet();

 private:
  // bteAllowPangGuanSeePai when the dialog was filled.
  uint8_t bteOldAllowPangGuanSeePai_ = 0;
};

// [113, 1] + own name + "`" + "0" or "1", the own name empty or not.
std::vector<uint8_t> BuildAllowSeePaiMsg(uint8_t bteAllow);

// Loads the dialog when none is loaded (a fresh one, filled from the options) and shows it without
// blocking; an open one just comes up again.
void ShowUserSet();
void UnloadUserSet();
frmUserSet* UserSetLoaded();
