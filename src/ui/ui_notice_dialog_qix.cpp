/*
 * Shows a fixed message and calls its opener back after closing.
 */
#include "ui/ui_notice_dialog_qix.h"

UINoticeDialogQix::UINoticeDialogQix(engine::ui::UiRoot& root, std::string className, std::string_view layout,
                                     std::string messageKey)
    : UIModalDialogQix(root, std::move(className), layout), messageKey_(std::move(messageKey)) {
  Connect("ok", [this] { OnOkay(); });
}

void UINoticeDialogQix::ShowNotice(std::function<void()> onClosed) {
  onClosed_ = std::move(onClosed);
  Open();
  SetKey("message", messageKey_);
}

void UINoticeDialogQix::OnOkay() {
  if (!IsOpen()) return;
  Close();
  // The callback leaves the member before it runs, so it may show this same notice again without
  // its new callback being wiped.
  std::function<void()> closed = std::move(onClosed_);
  onClosed_ = nullptr;
  if (closed) closed();
}
