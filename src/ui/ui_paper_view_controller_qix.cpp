#include "ui/ui_paper_view_controller_qix.h"

#include "engine/text_format.h"
#include "profile/game_profile.h"
#include "ui/ui_manager_qix.h"

UIPaperViewControllerQix::UIPaperViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIPaperViewControllerQix", layout) {
  Connect("back", [this] { OnBack(); });
}

void UIPaperViewControllerQix::appear() {
  UIViewControllerQix::appear();
  shownCoins_ = shownGems_ = -1;
  RefreshCurrency();
}

void UIPaperViewControllerQix::ShowBackButton(bool on) {
  SetShown("back", on);
}

void UIPaperViewControllerQix::RefreshCurrency() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr) return;
  const PlayerStats& player = profile->Player();
  if (player.coinCount != shownCoins_) {
    shownCoins_ = player.coinCount;
    SetText("currency/coins_label", engine::Format("{0}", shownCoins_));
  }
  if (player.specialCurrencyCount != shownGems_) {
    shownGems_ = player.specialCurrencyCount;
    SetText("currency/gems_label", engine::Format("{0}", shownGems_));
  }
}

void UIPaperViewControllerQix::OnBack() {
  if (!IsShowing()) return;
  if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->BackFromMenus();
}

void UIPaperViewControllerQix::OnEscapeButtonClicked(engine::ui::BackKeyPress& press) {
  const engine::ui::Widget* back = Part("back");
  if (press.handled || !IsShowing() || back == nullptr || !back->ActiveSelf()) return;
  press.handled = true;
  OnBack();
}
