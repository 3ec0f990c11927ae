#pragma once
// The table-settings dialog: the table master sets the table size and the escape penalty within the
// server's ranges, the other players agree or refuse; unanswered, it gives the default answer after
// a 20-second countdown. It builds its answer itself and hands it to the room connection.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"

class frmGameSet : public platform::Form {
 public:
  frmGameSet();
  ~frmGameSet() override;

  platform::Frame famGameSet{this};
  platform::Label Label1{&famGameSet};
  platform::Label Label2{&famGameSet};
  platform::TextBox txtUser[2] = {platform::TextBox{&famGameSet}, platform::TextBox{&famGameSet}};
  platform::CommandButton cmdUser[2] = {platform::CommandButton{this}, platform::CommandButton{this}};
  platform::Timer tmrDelay;

  bool blnDeskMaster = false;
  std::string strYesCaption;
  int32_t lngDeskSizeMax = 0, lngDeskSizeMin = 0;
  int32_t lngTaoPaoScoreMax = 0, lngTaoPaoScoreMin = 0;
  int32_t lngDelayTick = 0;

  // Fills the dialog from a settings text of six backquoted fields and starts the countdown; false
  // (nothing changed) for any other number of fields.
  bool SetInitGameSetInfo(bool blnDeskMaster, const std::string& strAllGameSetInfo);

  void Form_Load();
  void Form_Resize();
  void Form_Unload(int& Cancel);
  void cmdUser_Click(int Index);
  void txtUser_KeyPress(int Index, int& KeyAscii);
  void txtUser_Change(int Index);
  void tmrDelay_Timer();

  // True while the check's warning is open.
  bool Checking() const { return blnChecking_; }

 private:
  void SetGameSetInputState();
  bool ParseGameSetInfo(const std::string& strAllGameSetInfo);
  bool CheckGameSetInput();
  bool blnChecking_ = false;
  bool blnUnloaded_ = false;
  bool blnFilling_ = false;     // the dialog itself puts the server's text in
  std::string strShown_[2];     // each box's text after its last change
};

// The dialog's answers, as the dialog builds them; empty when there is no own name to put in.
std::vector<uint8_t> BuildGameSetResultMsg(const std::string& strDeskSize, int32_t lngDeskSizeMax,
                                           int32_t lngDeskSizeMin, const std::string& strTaoPaoScore,
                                           int32_t lngTaoPaoScoreMax, int32_t lngTaoPaoScoreMin);
std::vector<uint8_t> BuildHandUpMsg();
std::vector<uint8_t> BuildLeaveTableMsg();

// Loads the dialog when it is not loaded (the loaded one is reused) and returns it.
frmGameSet& LoadGameSet();
// Unloads the dialog and drops the reference; the dialog itself goes once no event of it runs.
void UnloadGameSet();
// The loaded dialog or nullptr.
frmGameSet* GameSetLoaded();
