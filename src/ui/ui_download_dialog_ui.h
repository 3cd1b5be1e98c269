#pragma once

#include "ui/ui_download_dialog_qix.h"

// The high-resolution art prompt: the art drawn for large screens, fetched on OK.
class UIDownloadDialogUI : public UIDownloadDialogQix {
 public:
  explicit UIDownloadDialogUI(engine::ui::UiRoot& root, std::string_view layout = "ui/download_ui_dialog");

 protected:
  std::string MessageText() const override;
};
