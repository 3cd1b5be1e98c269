#pragma once

#include "ui/ui_download_dialog_qix.h"

// The language-pack prompt: the words and fonts of the device's language, fetched on OK.
class UIDownloadDialogLocal : public UIDownloadDialogQix {
 public:
  explicit UIDownloadDialogLocal(engine::ui::UiRoot& root, std::string_view layout = "ui/download_local_dialog");

 protected:
  std::string MessageText() const override;
};
