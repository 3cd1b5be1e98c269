#pragma once

#include <string>

#include "engine/ui/signal.h"
#include "ui/ui_modal_dialog_qix.h"

// A reward just paid: its text (already localised and formatted) and its icon, one button.
class UIRewardDialogQix : public UIModalDialogQix {
 public:
  explicit UIRewardDialogQix(engine::ui::UiRoot& root, std::string_view layout = "ui/reward_dialog");

  void ShowReward(std::string text, std::string iconSprite);

  engine::ui::Signal<> onClosed;

 protected:
  void OnBack() override { Dismiss(); }

 private:
  void Dismiss();
};
