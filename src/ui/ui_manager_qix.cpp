#include "ui/ui_manager_qix.h"

#include <algorithm>

#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "ui/ui_reward_dialog_qix.h"
#include "ui/ui_view_controller_qix.h"

UIManagerQix* UIManagerQix::SharedInstance = nullptr;

UIManagerQix::UIManagerQix(engine::ui::UiRoot& root) : root_(root) {
  SharedInstance = this;
  normalEventLayerMask = root_.EventMask();
  confirmDialog = std::make_unique<UIConfirmDialogQix>(root_);
  okayDialog = std::make_unique<UIOkayDialogQix>(root_);
  rewardDialog = std::make_unique<UIRewardDialogQix>(root_);
}

UIManagerQix::~UIManagerQix() {
  rewardDialog.reset();
  okayDialog.reset();
  confirmDialog.reset();
  if (SharedInstance == this) SharedInstance = nullptr;
}

void UIManagerQix::AddToActiveList(UIModalDialogQix& dialog) {
  if (std::find(activeModals.begin(), activeModals.end(), &dialog) == activeModals.end()) {
    activeModals.push_back(&dialog);
  }
  SetUICameraLayerMask(true);
}

void UIManagerQix::RemoveFromActiveList(UIModalDialogQix& dialog) {
  std::erase(activeModals, &dialog);
  SetUICameraLayerMask(!activeModals.empty());
}

void UIManagerQix::SetUICameraLayerMask(bool toModal) {
  root_.SetEventMask(toModal ? modalEventLayerMask : normalEventLayerMask);
}

void UIManagerQix::HideIfShowing(UIViewControllerQix* screen) {
  if (screen != nullptr && screen->IsShowing()) screen->disappear();
}

void UIManagerQix::ShowScreen(UIViewControllerQix& screen) { screen.appear(); }

void UIManagerQix::ShowMainMenu() {}
