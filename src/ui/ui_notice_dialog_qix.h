#pragma once

#include <functional>
#include <string>

#include "ui/ui_modal_dialog_qix.h"

// A notice with one OK button and a fixed message; OK or the back key closes it and tells
// whoever opened it, once.
class UINoticeDialogQix : public UIModalDialogQix {
 public:
  void ShowNotice(std::function<void()> onClosed);
  void OnOkay();

 protected:
  UINoticeDialogQix(engine::ui::UiRoot& root, std::string className, std::string_view layout, std::string messageKey);
  void OnBack() override { OnOkay(); }

 private:
  std::string messageKey_;
  std::function<void()> onClosed_;
};
