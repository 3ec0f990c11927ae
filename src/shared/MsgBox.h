#pragma once
// The program's own message box and the registry of open boxes: a notice without title or buttons, a
// box with one button and a two-button question, both counting down on their default button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"

enum MsgBoxType : uint8_t { MsgBoxTypeNotice = 0, MsgBoxTypeOk = 1, MsgBoxTypeYesNo = 2 };

class frmMsg : public platform::Form {
 public:
  frmMsg();
  ~frmMsg() override;

  void SetMsgInfo(uint8_t bteMsgType, const std::string& strNote, const std::string& strCaption,
                  const std::string& strYesCmdCaption, const std::string& strNoCmdCaption, int32_t lngMaxDelayTime,
                  bool blnYesDefault);

  void Form_Load();
  void Form_Resize();
  void Form_Paint();
  void Form_Unload(int& Cancel);
  void tmrDelay_Timer();
  void cmdUser_Click(int Index);

  int32_t lngRoomObjectIdx = 0;
  int32_t lngMsgObjectIdx = 0;
  // This box's own answer: true once its first button was pressed.
  bool blnResult = false;

  uint8_t bteMsgType = MsgBoxTypeNotice;
  std::string strNote, strCaption, strYesCmdCaption, strNoCmdCaption;
  int32_t lngMaxDelayTime = 0;
  bool blnYesDefault = true;

  platform::Label labNote;
  std::unique_ptr<platform::CommandButton> cmdUser[2];
  platform::Timer tmrDelay;

 private:
  int DefaultButton() const;
};

struct MsgObject {
  bool blnResult = false;
  frmMsg* frmMsgObject = nullptr;  // the box in this slot; nullptr = free
};

extern std::vector<MsgObject> udtMsgObject;  // slots 0 .. lngMsgObjectCount
extern int32_t lngMsgObjectCount;            // -1: no slot
extern std::string strResPath;               // the lobby's "res/" folder with the box icons

void InitMsgObjects();
// Opens a box. Types 1 and 2 return when it has closed: true when its first button was pressed. A notice
// (type 0) returns false at once and stays until UnloadMsgObjects closes it.
bool ShowMsgBox(int32_t lngRoomObjectIdx, platform::Form* frmOwner, uint8_t bteMsgType, const std::string& strNote,
                const std::string& strCaption, int32_t lngMaxDelayTime, const std::string& strYesCmdCaption,
                const std::string& strNoCmdCaption, bool blnYesDefault);
// Closes every open box whose lngRoomObjectIdx equals the tag.
void UnloadMsgObjects(int32_t lngRoomObjectIdx);
