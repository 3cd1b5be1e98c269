#pragma once

#include "ui/ui_notice_dialog_qix.h"

// The notice that a new location has arrived and can be played.
class UINewLocDialogQix : public UINoticeDialogQix {
 public:
  explicit UINewLocDialogQix(engine::ui::UiRoot& root, std::string_view layout = "ui/new_loc_dialog")
      : UINoticeDialogQix(root, "UINewLocDialogQix", layout, "Msg_NewLocation") {}
};
