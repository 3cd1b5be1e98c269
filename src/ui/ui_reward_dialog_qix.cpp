/*
 * Shows a paid reward and tells its listeners once when it is dismissed.
 */
#include "ui/ui_reward_dialog_qix.h"

#include "engine/ui/sprite.h"

UIRewardDialogQix::UIRewardDialogQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIModalDialogQix(root, "UIRewardDialogQix", layout) {
  Connect("ok", [this] { Dismiss(); });
}

void UIRewardDialogQix::ShowReward(std::string text, std::string iconSprite) {
  Open();
  SetText("message", std::move(text));
  if (auto* icon = Part<engine::ui::Sprite>("icon")) icon->spriteName = std::move(iconSprite);
}

void UIRewardDialogQix::Dismiss() {
  if (!IsOpen()) return;
  Close();
  // The listeners are moved out before being raised, so one that reopens the dialog can connect
  // anew without being cleared.
  engine::ui::Signal<> closed = std::move(onClosed);
  onClosed.DisconnectAll();
  closed.Raise();
}
