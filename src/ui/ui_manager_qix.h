#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/signal.h"
#include "engine/ui/ui_root.h"
#include "ui/all_content_present.h"
#include "ui/ui_art_level.h"
#include "ui/ui_resolution_type.h"

class AdvertChoice;
class GameController;
class RatingPrompt;
class UIViewControllerQix;
class UIModalDialogQix;
class UIConfirmDialogQix;
class UIOkayDialogQix;
class UIRewardDialogQix;
class UIPaperViewControllerQix;
class UIMainMenuViewControllerQix;
class UIIdolMenuViewControllerQix;
class UIInGameViewControllerQix;
class UIInventoryViewControllerQix;
class UIObjectivesViewControllerQix;
class UISettingsViewControllerQix;
class UIStatViewControllerQix;
class UILeaderboardViewControllerQix;
class UIWorldOfQixViewControllerQix;
class UIDownloadDialogQix;
class UIDownloadDialogUI;
class UIDownloadDialogLocal;
class UIUpdateDialogQix;
class UIUpdateNoDialogQix;
class UINewLocDialogQix;
class UIGatchaViewControllerQix;
class UIPostGameViewControllerQix;
class MenuTutorials;
struct RunFoldReport;

// The screen manager: owns every screen and dialog, shows and hides them, keeps the list of
// open modal dialogs (and narrows the pointer to the dialog layer while one is open), routes
// the back key, raises the play event, picks the interface art for the screen and runs the
// start-up prompt sequence (language pack, art and environment downloads, update notices).
class UIManagerQix {
 public:
  static UIManagerQix* SharedInstance;
  static constexpr int kPromptDone = 5;

  // Creates the three plain dialogs; `CreateScreens` creates the rest.
  explicit UIManagerQix(engine::ui::UiRoot& root);
  ~UIManagerQix();
  UIManagerQix(const UIManagerQix&) = delete;
  UIManagerQix& operator=(const UIManagerQix&) = delete;

  engine::ui::UiRoot& Root() { return root_; }

  // ---- creation, in the game's order ----
  // Every screen and dialog of the table, then all of them hidden. `hud` is the run's HUD
  // (it belongs to the run's side and is only shown and hidden here).
  void CreateScreens(UIInGameViewControllerQix* hud);
  // The run controller the play event and the resume rules speak to.
  void AttachController(GameController* controller) { controller_ = controller; }
  // Chooses the art, then runs the first prompt sequence.
  void Start(const UIArtLevel::Facts& facts);
  void HideAll();

  // ---- what the platform and the other subsystems provide (built-in stand-ins) ----
  void UseContentDelivery(ContentDeliveryStatus* content);
  ContentDeliveryStatus& Content() { return *content_; }
  void UseAdverts(AdvertChoice* adverts);
  AdvertChoice& Adverts() { return *adverts_; }
  void UseRatingPrompt(RatingPrompt* rating) { rating_ = rating; }

  // ---- screens ----
  std::unique_ptr<UIPaperViewControllerQix> PaperVC;
  std::unique_ptr<UIMainMenuViewControllerQix> mainVC;
  std::unique_ptr<UIIdolMenuViewControllerQix> idolMenuVC;
  UIInGameViewControllerQix* inGameVC = nullptr;
  std::unique_ptr<UIInventoryViewControllerQix> inventoryVC;
  std::unique_ptr<UIObjectivesViewControllerQix> ObjectivesVC;
  std::unique_ptr<UISettingsViewControllerQix> settingsVC;
  std::unique_ptr<UIStatViewControllerQix> statsVC;
  std::unique_ptr<UILeaderboardViewControllerQix> leaderboardVC;
  std::unique_ptr<UIWorldOfQixViewControllerQix> worldOfQixVC;
  std::unique_ptr<UIGatchaViewControllerQix> gatchaVC;
  std::unique_ptr<UIPostGameViewControllerQix> postGameVC;
  // The menus' one-time hints.
  std::unique_ptr<MenuTutorials> menuTutorials;
  // ---- dialogs ----
  std::unique_ptr<UIConfirmDialogQix> confirmDialog;
  std::unique_ptr<UIOkayDialogQix> okayDialog;
  std::unique_ptr<UIRewardDialogQix> rewardDialog;
  std::unique_ptr<UIDownloadDialogQix> downloadDialog;
  std::unique_ptr<UIDownloadDialogUI> downloadUIDialog;
  std::unique_ptr<UIDownloadDialogLocal> downloadLocalDialog;
  std::unique_ptr<UIUpdateDialogQix> updateDialog;
  std::unique_ptr<UIUpdateNoDialogQix> updateNoDialog;
  std::unique_ptr<UINewLocDialogQix> newLocDialog;

  // ---- the modal list ----
  void AddToActiveList(UIModalDialogQix& dialog);
  void RemoveFromActiveList(UIModalDialogQix& dialog);
  bool NoModalDialogsCurrentlyShowing() const { return activeModals.empty(); }
  // The pointer reaches only the dialog layer while a dialog is open.
  void SetUICameraLayerMask(bool toModal);
  std::vector<UIModalDialogQix*> activeModals;
  std::uint32_t normalEventLayerMask = 0xFFFFFFFFu;
  std::uint32_t modalEventLayerMask = 1u << 20;

  // ---- moving between screens ----
  // Hides the menu screens that show and shows `screen` in the menu frame (the back
  // buttons of the menus' screens lead to the main menu).
  void ShowScreen(UIViewControllerQix& screen);
  void ShowMainMenu();
  void ShowIdolMenu();
  // The menu frame's way back: from a menu screen to the main menu, from there to the hub.
  void BackFromMenus();
  // The menu screen in the frame; none outside the menus.
  UIViewControllerQix* CurrentScreen() const { return currentScreen_; }
  // Something the badges count changed: the screens on show redraw theirs.
  void RefreshShownBadges();
  // The balances changed outside a screen (a challenge paid): every display of them redraws.
  void RefreshCurrencyDisplays();
  // Calls `disappear` on a screen that is showing.
  static void HideIfShowing(UIViewControllerQix* screen);

  // ---- the run ----
  // Play from the hub: ignored while the HUD shows; the menus go, the HUD comes, and the
  // play event starts the run.
  void OnPlayClicked();
  void OnPlayClicked2() { OnPlayClicked(); }
  engine::ui::Signal<> onPlayClickedHandler;
  // The HUD for a run already under way (a game started straight into a run).
  void ShowInGame();
  bool IsInGameShowing() const;
  // The pause menu's home button: asks "Msg_QuitGame" when the setting allows leaving.
  void OnHomeClicked();
  // Yes to leaving the run: the run is left for the main menu.
  void ExitGame();
  // The run-over panel's menu button: the finished run is left for the main menu.
  void LeaveRunOverForMenus();
  // The run is over and the player declined the save-me (or no safe spot was found): the
  // card-flip screen when the player holds chance tokens, else the post-run screen.
  void OnDiePostGame(bool choseToResurrect = false);
  // After the cards (or at once without them): the finished run is folded (`foldRun`) and
  // the post-run screen opens on its weekly page or its objectives page.
  void ShowPostGameAfterRun();
  // Folds the finished run into the profile once (bound by the session); the post-run pages
  // animate what it wrote and grant nothing themselves.
  std::function<void()> foldRun;
  // What the fold wrote (the session's report, bound with `foldRun`).
  const RunFoldReport* foldReport = nullptr;
  // The run was left, from the pause menu or once over: a run not yet folded is folded, and
  // the world goes back to its pre-run state (bound by the session).
  engine::ui::Signal<> onRunLeft;
  // The game is to close (the hub's "leave the game", answered yes).
  void QuitApplication() { onQuitApplication.Raise(); }
  engine::ui::Signal<> onQuitApplication;

  // ---- the application going to the background and back ----
  void OnApplicationPause(bool paused);
  void promptForRateMyApp();

  // ---- art ----
  void ChooseAtlasBasedOnScreenResolution(const UIArtLevel::Facts& facts);
  void ChangeUISet(std::string atlas, std::string opaqueAtlas, std::string atlas2, int level);
  int GetUISizeVal() const { return UIArtLevel::SizeValOf(currentAtlases_[0]); }
  const std::string& CurrentAtlas(int index) const { return currentAtlases_[static_cast<std::size_t>(index)]; }
  UIResolutionType chosenUIResType = UIResolutionType::kResolution960;
  bool deviceSupportsHiRes = true;

  // ---- the start-up prompt sequence ----
  void StartDownloadPrompts(bool forceDF, bool forceUI, bool noOKPrompt, std::function<void()> onPromptSequenceDone);
  void NextPrompt();
  bool IsPromptSequenceInProgress() const { return promptID != -1; }
  int promptID = -1;
  bool isStarting = true;
  int showCounter = -1;
  int hiPromptInterval = 2147483647;
  // The player's rank when the rank prompt last showed (stored "LastPromptedLevel").
  int lastPromptedLevel = -1;
  bool forceDFDownloadPrompt = false;
  bool forceUIDownloadPrompt = false;
  bool noDownloadOKPrompt = false;
  bool firstPassOnUpdateDialogCompleted = false;
  // Keeps the art and environment prompts back while set; cleared when a sequence ends.
  bool HasShownOfferWall = false;
  // The dialog the sequence waits on reported the real outcome of its download.
  bool lastPromptOutcome = true;

 private:
  // The run (over, or left from the pause menu) gives way to the main menu; the way back
  // from there leads to the hub.
  void LeaveRunForMenus();
  using PromptStep = bool (UIManagerQix::*)();
  bool PromptRequestServer();
  bool PromptLanguagePack();
  bool PromptHiResArt();
  bool PromptEnvironments();
  bool PromptNothing();
  bool PromptEnd();
  bool NeedHiresUI() const;
  bool OfferEnvironmentDownload() const;
  // True while the sequence waits on the dialog; `then` hears the outcome and says whether
  // it holds the sequence itself (it continues it later).
  bool WaitOnDownload(UIDownloadDialogQix& dialog, bool forced, bool noOKPrompt, std::function<bool(bool)> then = {});
  bool WaitOnNeedConnect();
  void ContinuePrompts();
  void OnUpdateDone(bool succeeded);
  void HideMenuScreens();
  template <typename Dialog>
  void Create(std::unique_ptr<Dialog>& slot);

  engine::ui::UiRoot& root_;
  GameController* controller_ = nullptr;
  AllContentPresent builtInContent_;
  ContentDeliveryStatus* content_ = &builtInContent_;
  std::unique_ptr<AdvertChoice> builtInAdverts_;
  AdvertChoice* adverts_ = nullptr;
  RatingPrompt* rating_ = nullptr;
  UIViewControllerQix* currentScreen_ = nullptr;
  std::function<void()> downloadDoneMsgObject;
  std::string currentAtlases_[3];
  // The screen the art was chosen for: a completed art download chooses again for it.
  UIArtLevel::Facts artFacts_{};
  bool waitingOnPrompt_ = false;
  bool languagePromptOffered_ = false;
};
