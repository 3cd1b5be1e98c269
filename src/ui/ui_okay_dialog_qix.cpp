/*
 * Shows a message with one button and raises onOkay after closing; listeners last for one press
 * and must connect again.
 */
#include "ui/ui_okay_dialog_qix.h"

UIOkayDialogQix::UIOkayDialogQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIModalDialogQix(root, "UIOkayDialogQix", layout) {
  Connect("ok", [this] { Okay(); });
}

void UIOkayDialogQix::ShowOkayDialog(std::string messageKey, std::string buttonKey) {
  Open();
  SetKey("message", std::move(messageKey));
  SetKey("ok/label", std::move(buttonKey));
}

void UIOkayDialogQix::ShowOkayText(std::string message, std::string buttonKey) {
  Open();
  SetText("message", std::move(message));
  SetKey("ok/label", std::move(buttonKey));
}

void UIOkayDialogQix::Okay() {
  if (!IsOpen()) return;
  Close();
  // Listeners are moved out before the raise, so one may reopen the dialog and connect afresh
  // without losing that connection.
  engine::ui::Signal<> okay = std::move(onOkay);
  onOkay.DisconnectAll();
  okay.Raise();
}
