#pragma once

#include "ui/ui_download_dialog_qix.h"

// The prompt to bring old environment content up to date. It watches its download: one that
// has not moved for `kStallSeconds` is cancelled and reported as failed, so a dead
// connection never holds the player in the dialog.
class UIUpdateDialogQix : public UIDownloadDialogQix {
 public:
  static constexpr float kStallSeconds = 15.0f;

  explicit UIUpdateDialogQix(engine::ui::UiRoot& root, std::string_view layout = "ui/update_dialog");

  void Refresh(float dt, float unscaledDt) override;
  float SecondsWithoutProgress() const { return stalledFor_; }

 protected:
  std::string MessageText() const override;
  void OnProgressUpdate(float value) override;

 private:
  float stalledFor_ = 0.0f;
};
