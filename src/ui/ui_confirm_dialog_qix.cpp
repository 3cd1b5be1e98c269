/*
 * Sends both buttons through one answer path, which closes the dialog before raising the matching
 * event.
 */
#include "ui/ui_confirm_dialog_qix.h"

UIConfirmDialogQix::UIConfirmDialogQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIModalDialogQix(root, "UIConfirmDialogQix", layout) {
  Connect("no", [this] { Answer(false); });
  Connect("yes", [this] { Answer(true); });
}

void UIConfirmDialogQix::ShowConfirmDialog(std::string messageKey, std::string negativeKey, std::string positiveKey) {
  Open();
  SetKey("message", std::move(messageKey));
  SetKey("no/label", std::move(negativeKey));
  SetKey("yes/label", std::move(positiveKey));
}

void UIConfirmDialogQix::Answer(bool positive) {
  // A press that comes after the dialog has closed is dropped.
  if (!IsOpen()) return;
  Close();
  // Taken out first: a handler may ask the next question at once.
  engine::ui::Signal<> negative = std::move(onNegativeResponse);
  engine::ui::Signal<> positiveEvent = std::move(onPositiveResponse);
  // Cleared before the raise, so a handler that connects for a follow-up question keeps its
  // connection.
  onNegativeResponse.DisconnectAll();
  onPositiveResponse.DisconnectAll();
  (positive ? positiveEvent : negative).Raise();
}
