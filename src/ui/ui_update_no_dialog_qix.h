#pragma once

#include "ui/ui_notice_dialog_qix.h"

// The notice that new content could not be fetched (no connection, or the update failed).
class UIUpdateNoDialogQix : public UINoticeDialogQix {
 public:
  explicit UIUpdateNoDialogQix(engine::ui::UiRoot& root, std::string_view layout = "ui/update_no_dialog")
      : UINoticeDialogQix(root, "UIUpdateNoDialogQix", layout, "Msg_UpdateFailed") {}
};
