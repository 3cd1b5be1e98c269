#pragma once

#include "ui/ui_view_controller_qix.h"

class AdvertChoice;

// The frame around the menus: the banked coins and gems, kept up to date while it shows, and
// the way back (its button and the back key): from a menu screen to the main menu, from the
// main menu to the hub. Its free-coins button plays a rewarded video, and shows only while
// one is ready.
class UIPaperViewControllerQix : public UIViewControllerQix {
 public:
  explicit UIPaperViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/paper");

  // Set when a run was left for the menus: the next way back leads to the hub.
  bool goBackToIdolMenu = false;
  // The advertising side (the screen manager's).
  AdvertChoice* adverts = nullptr;

  void appear() override;
  // A screen with a way back of its own (settings steps back from its about page first)
  // hides the frame's.
  void ShowBackButton(bool on);
  void RefreshCurrency();
  void OnBack();
  void OnCoinsVideoClicked();
  void RefreshCoinsVideo();

  void OnEscapeButtonClicked(engine::ui::BackKeyPress& press) override;
  void Refresh(float dt, float unscaledDt) override {
    RefreshCurrency();
    RefreshCoinsVideo();
  }

 private:
  int shownCoins_ = -1;
  int shownGems_ = -1;
};
