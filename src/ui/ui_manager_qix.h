#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/signal.h"
#include "engine/ui/ui_root.h"

class UIViewControllerQix;
class UIModalDialogQix;
class UIConfirmDialogQix;
class UIOkayDialogQix;
class UIRewardDialogQix;

// The screen manager: owns every screen and dialog, shows and hides them, keeps the list of
// open modal dialogs (and narrows the pointer to the dialog layer while one is open), routes
// the back key, raises the play, pause and un-pause events, picks the interface art for the
// screen and runs the start-up prompt sequence.
class UIManagerQix {
 public:
  static UIManagerQix* SharedInstance;

  explicit UIManagerQix(engine::ui::UiRoot& root);
  ~UIManagerQix();
  UIManagerQix(const UIManagerQix&) = delete;
  UIManagerQix& operator=(const UIManagerQix&) = delete;

  engine::ui::UiRoot& Root() { return root_; }

  // ---- dialogs (always created) ----
  std::unique_ptr<UIConfirmDialogQix> confirmDialog;
  std::unique_ptr<UIOkayDialogQix> okayDialog;
  std::unique_ptr<UIRewardDialogQix> rewardDialog;

  // ---- the modal list ----
  void AddToActiveList(UIModalDialogQix& dialog);
  void RemoveFromActiveList(UIModalDialogQix& dialog);
  bool NoModalDialogsCurrentlyShowing() const { return activeModals.empty(); }
  // The pointer reaches only the dialog layer while a dialog is open.
  void SetUICameraLayerMask(bool toModal);
  std::vector<UIModalDialogQix*> activeModals;
  std::uint32_t normalEventLayerMask = 0xFFFFFFFFu;
  std::uint32_t modalEventLayerMask = 1u << 20;

  // Hides the menu screens that show and shows `screen` (the back buttons of the menus'
  // screens lead to the main menu).
  void ShowScreen(UIViewControllerQix& screen);
  void ShowMainMenu();

  // Calls `disappear` on a screen that is showing.
  static void HideIfShowing(UIViewControllerQix* screen);

 private:
  engine::ui::UiRoot& root_;
};
