#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/signal.h"
#include "ui/content_delivery_status.h"
#include "ui/ui_modal_dialog_qix.h"

// The environment download prompt, and the base of the art, language and update prompts:
// a question, OK to download with a progress bar, close to decline. Each kind counts its
// refusals in a stored key and stops asking (unless forced) after `maxNumCancel`. The one who
// opened it hears the real outcome once: true only when the download succeeded.
class UIDownloadDialogQix : public UIModalDialogQix {
 public:
  static constexpr int maxNumCancel = 5;
  // The set whose title the environment prompt names.
  static constexpr std::string_view kFirstSetTitleKey = "Env_Fernholm";
  using Completion = std::function<void(bool succeeded)>;

  explicit UIDownloadDialogQix(engine::ui::UiRoot& root, std::string_view layout = "ui/download_dialog");

  void SetContent(ContentDeliveryStatus* content) { content_ = content; }
  // Opens the prompt. False when it gave up at once (refused too often and not forced); the
  // completion has then been told false already.
  bool StartPrompt(Completion onDone, bool forced, bool noOKPrompt);

  // The buttons.
  void OnOkay();
  void OnClose();
  void OnFailedButton();

  int CancelCount() const;
  const std::string& CancelCounterKey() const { return cancelCounterKey_; }
  float ShownProgress() const;

  engine::ui::Signal<> onPositiveResponse;
  engine::ui::Signal<> onNegativeResponse;

  void Refresh(float dt, float unscaledDt) override;

 protected:
  UIDownloadDialogQix(engine::ui::UiRoot& root, std::string className, std::string_view layout,
                      ContentDeliveryStatus::Download kind, std::string cancelCounterKey);

  virtual std::string MessageText() const;
  // The bar only moves forward: a smaller value is a stale report.
  virtual void OnProgressUpdate(float value);
  void OnBack() override { OnClose(); }
  // Closes the dialog and tells the opener, once.
  void Finish(bool succeeded);
  ContentDeliveryStatus* Content() const { return content_; }
  ContentDeliveryStatus::Download Kind() const { return kind_; }
  bool IsWaitingForDownload() const { return downloading_; }

 private:
  void Wire();
  void StartDownload();
  void OnDownloadDone(bool succeeded);
  void ShowButtons(bool ok, bool close, bool failed);

  ContentDeliveryStatus* content_ = nullptr;
  ContentDeliveryStatus::Download kind_;
  std::string cancelCounterKey_;
  Completion onDone_;
  bool downloading_ = false;
  // Bumped on every prompt, so a download of an earlier prompt reports to nobody.
  int promptSerial_ = 0;
};
