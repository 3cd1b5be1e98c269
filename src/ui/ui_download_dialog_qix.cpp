/*
 * Runs a download prompt from question to outcome. StartPrompt stores the opener's completion,
 * OnOkay fetches the asset list if it is needed and starts the download, Refresh polls the
 * progress, and Finish closes the dialog and passes on the result. Callbacks carry the
 * promptSerial_ they were started under; together with downloading_ it tells a live answer from
 * one that belongs to a closed or replaced prompt.
 */
#include "ui/ui_download_dialog_qix.h"

#include <algorithm>

#include "engine/player_prefs.h"
#include "engine/text_format.h"
#include "engine/ui/progress_bar.h"
#include "localisation/localization.h"

using Download = ContentDeliveryStatus::Download;

UIDownloadDialogQix::UIDownloadDialogQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIDownloadDialogQix(root, "UIDownloadDialogQix", layout, Download::Environments, "DownloadDFCancelCtr") {}

UIDownloadDialogQix::UIDownloadDialogQix(engine::ui::UiRoot& root, std::string className, std::string_view layout,
                                         Download kind, std::string cancelCounterKey)
    : UIModalDialogQix(root, std::move(className), layout), kind_(kind), cancelCounterKey_(std::move(cancelCounterKey)) {
  Wire();
}

void UIDownloadDialogQix::Wire() {
  Connect("ok", [this] { OnOkay(); });
  Connect("close", [this] { OnClose(); });
  Connect("failed", [this] { OnFailedButton(); });
}

int UIDownloadDialogQix::CancelCount() const { return engine::PlayerPrefs::GetInt(cancelCounterKey_, 0); }

float UIDownloadDialogQix::ShownProgress() const {
  const auto* bar = Part<engine::ui::ProgressBar>("progress");
  return bar != nullptr ? bar->Value() : 0.0f;
}

std::string UIDownloadDialogQix::MessageText() const {
  Localization& words = Localization::SharedInstance();
  return engine::Format(words.Get("Msg_DownloadNow"), words.Get(kFirstSetTitleKey));
}

void UIDownloadDialogQix::ShowButtons(bool ok, bool close, bool failed) {
  for (auto [path, on] : {std::pair{"ok", ok}, std::pair{"close", close}, std::pair{"failed", failed}}) {
    SetShown(path, on);
  }
}

bool UIDownloadDialogQix::StartPrompt(Completion onDone, bool forced, bool noOKPrompt) {
  ++promptSerial_;
  if (auto* bar = Part<engine::ui::ProgressBar>("progress")) bar->SetValue(0.0f);
  // With the limit at 5, the fifth refusal brings the count to 5 and the next unforced prompt ends
  // here without opening.
  if (CancelCount() >= maxNumCancel && !forced) {
    // Refused often enough: the player is not asked again unless they ask.
    if (onDone) onDone(false);
    return false;
  }
  onDone_ = std::move(onDone);
  Open();
  SetText("message", MessageText());
  ShowButtons(true, true, false);
  Hide("progress");
  if (content_ != nullptr && content_->IsDownloading(kind_)) {
    // One already running: follow it.
    downloading_ = true;
    ShowButtons(false, true, false);
    Show("progress");
  } else if (forced && noOKPrompt) {
    // noOKPrompt counts only together with forced: the download then starts as if OK had been
    // pressed.
    OnOkay();
  }
  return true;
}

void UIDownloadDialogQix::OnOkay() {
  if (!IsOpen() || downloading_) return;
  onPositiveResponse.Raise();
  ShowButtons(false, true, false);
  Show("progress");
  downloading_ = true;
  // Without a content service the press ends as a failed download, shown through the same failed
  // button.
  if (content_ == nullptr) {
    OnDownloadDone(false);
    return;
  }
  if (content_->IsAssetListPresent()) {
    StartDownload();
    return;
  }
  const int serial = promptSerial_;
  content_->RequestAssetList([this, serial](bool listed) {
    // The player may have closed the prompt while the list was on its way; a download must not
    // start after that.
    if (serial != promptSerial_ || !downloading_) return;
    if (listed) {
      StartDownload();
    } else {
      OnDownloadDone(false);
    }
  });
}

void UIDownloadDialogQix::StartDownload() {
  const int serial = promptSerial_;
  content_->StartDownload(kind_, [this, serial](bool succeeded) {
    if (serial == promptSerial_ && downloading_) OnDownloadDone(succeeded);
  });
}

void UIDownloadDialogQix::OnDownloadDone(bool succeeded) {
  downloading_ = false;
  if (succeeded) {
    OnProgressUpdate(1.0f);
    Finish(true);
    return;
  }
  // The player sees that it failed before the dialog goes.
  ShowButtons(false, false, true);
}

void UIDownloadDialogQix::OnFailedButton() {
  if (!IsOpen()) return;
  Finish(false);
}

void UIDownloadDialogQix::OnClose() {
  if (!IsOpen()) return;
  // Adds one but stops at the limit: a count of 2 becomes 3, 4 becomes 5, and 5 gives min(5, 4) +
  // 1, which is 5 again.
  engine::PlayerPrefs::SetInt(cancelCounterKey_, std::min(CancelCount(), maxNumCancel - 1) + 1);
  onNegativeResponse.Raise();
  if (downloading_ && content_ != nullptr) content_->CancelDownload(kind_);
  downloading_ = false;
  Finish(false);
}

void UIDownloadDialogQix::Finish(bool succeeded) {
  // A callback still under way now holds an old serial and is ignored.
  ++promptSerial_;
  downloading_ = false;
  Close();
  // Taken out before the call, because the completion may start the next prompt and store its own
  // in onDone_.
  Completion done = std::move(onDone_);
  onDone_ = nullptr;
  if (done) done(succeeded);
}

void UIDownloadDialogQix::OnProgressUpdate(float value) {
  auto* bar = Part<engine::ui::ProgressBar>("progress");
  if (bar != nullptr && value > bar->Value()) bar->SetValue(value);
}

void UIDownloadDialogQix::Refresh(float, float) {
  if (downloading_ && content_ != nullptr) OnProgressUpdate(content_->Progress(kind_));
}
