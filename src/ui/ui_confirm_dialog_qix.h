#pragma once

#include <string>

#include "engine/ui/signal.h"
#include "ui/ui_modal_dialog_qix.h"

// The yes/no question ("Msg_QuitGame" with "Btn_No" and "Btn_Yes"). Each answer closes the
// dialog and raises its event once; the back key answers no. Handlers connected for one
// question are dropped when it is answered, so the next question starts clean.
class UIConfirmDialogQix : public UIModalDialogQix {
 public:
  explicit UIConfirmDialogQix(engine::ui::UiRoot& root, std::string_view layout = "ui/confirm_dialog");

  void ShowConfirmDialog(std::string messageKey, std::string negativeKey, std::string positiveKey);

  engine::ui::Signal<> onNegativeResponse;
  engine::ui::Signal<> onPositiveResponse;

 protected:
  void OnBack() override { Answer(false); }

 private:
  void Answer(bool positive);
};
