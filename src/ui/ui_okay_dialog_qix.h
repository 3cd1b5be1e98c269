#pragma once

#include <string>

#include "engine/ui/signal.h"
#include "ui/ui_modal_dialog_qix.h"

// A message with one button ("Msg_NeedConnect" with "Btn_Ok"); the button or the back key
// closes it and raises onOkay once. `ShowOkayDialog` takes a key; `ShowOkayText` a text
// already put together (a formatted reward toast).
class UIOkayDialogQix : public UIModalDialogQix {
 public:
  explicit UIOkayDialogQix(engine::ui::UiRoot& root, std::string_view layout = "ui/okay_dialog");

  void ShowOkayDialog(std::string messageKey, std::string buttonKey);
  void ShowOkayText(std::string message, std::string buttonKey);

  engine::ui::Signal<> onOkay;

 protected:
  void OnBack() override { Okay(); }

 private:
  void Okay();
};
