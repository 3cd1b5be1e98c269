/*
 * Cancels a download that stops moving. Each frame step adds to a stall counter, the progress
 * handler sets it back to zero when the shown progress changes, and a count above kStallSeconds
 * cancels the download and finishes the dialog with false.
 */
#include "ui/ui_update_dialog_qix.h"

#include "common/kx.h"
#include "localisation/localization.h"

UIUpdateDialogQix::UIUpdateDialogQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIDownloadDialogQix(root, "UIUpdateDialogQix", layout, ContentDeliveryStatus::Download::Environments,
                          "DownloadDFCancelCtr") {}

std::string UIUpdateDialogQix::MessageText() const { return Localization::SharedInstance().Get("Msg_UpdateContent"); }

void UIUpdateDialogQix::OnProgressUpdate(float value) {
  // Taken before the base call, which may change it; a report that leaves the shown value as it
  // was does not restart the count.
  const float before = ShownProgress();
  UIDownloadDialogQix::OnProgressUpdate(value);
  if (ShownProgress() != before) stalledFor_ = 0.0f;
}

void UIUpdateDialogQix::Refresh(float dt, float unscaledDt) {
  if (!IsWaitingForDownload()) {
    stalledFor_ = 0.0f;
    return;
  }
  UIDownloadDialogQix::Refresh(dt, unscaledDt);
  if (!IsWaitingForDownload()) return;  // it finished in this frame
  // Unscaled time, so a slowed game clock does not lengthen the wait.
  stalledFor_ += unscaledDt;
  if (stalledFor_ <= kStallSeconds) return;
  KX::WARN("UIUpdateDialogQix: the update made no progress for {0} s and is cancelled", kStallSeconds);
  stalledFor_ = 0.0f;
  if (ContentDeliveryStatus* content = Content()) content->CancelDownload(Kind());
  Finish(false);
}
