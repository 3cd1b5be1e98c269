/*
 * Moves the player between the hub, the framed menu screens, the HUD and the screens after a run,
 * and lets open dialogs take the pointer. The constructor makes the plain dialogs, CreateScreens
 * adds the rest and wires their callbacks, and Start then picks the art and begins the prompts.
 * Each move first hides what it replaces and updates the current menu screen, which decides where
 * the back key leads. A finished run goes through the card screen when there are tokens, then is
 * folded and reported. Content and advert providers can be swapped at any time, with built-in ones
 * behind them.
 */
#include "ui/ui_manager_qix.h"

#include <algorithm>

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "localisation/localization.h"
#include "profile/settings.h"
#include "run/audio_manager.h"
#include "run/game_controller.h"
#include "ui/advert_choice.h"
#include "ui/no_adverts.h"
#include "ui/rating_prompt.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_download_dialog_local.h"
#include "ui/ui_download_dialog_qix.h"
#include "ui/ui_download_dialog_ui.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_main_menu_view_controller_qix.h"
#include "ui/ui_new_loc_dialog_qix.h"
#include "ui/ui_objectives_view_controller_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "ui/ui_paper_view_controller_qix.h"
#include "ui/ui_reward_dialog_qix.h"
#include "ui/ui_settings_view_controller_qix.h"
#include "ui/ui_leaderboard_view_controller_qix.h"
#include "ui/ui_stat_view_controller_qix.h"
#include "ui/ui_update_dialog_qix.h"
#include "ui/ui_update_no_dialog_qix.h"
#include "ui/ui_view_controller_qix.h"
#include "ui/ui_world_of_qix_view_controller_qix.h"
#include "ui/ui_gatcha_view_controller_qix.h"
#include "ui/ui_post_game_view_controller_qix.h"
#include "ui/menu_tutorials.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"

UIManagerQix* UIManagerQix::SharedInstance = nullptr;

// The built-in adverts object is declared before the pointer that refers to it, so it exists when
// adverts_ is initialised.
UIManagerQix::UIManagerQix(engine::ui::UiRoot& root)
    : root_(root), builtInAdverts_(std::make_unique<NoAdverts>()), adverts_(builtInAdverts_.get()) {
  SharedInstance = this;
  // The root's own mask is remembered here, so closing the last dialog can restore it.
  normalEventLayerMask = root_.EventMask();
  confirmDialog = std::make_unique<UIConfirmDialogQix>(root_);
  okayDialog = std::make_unique<UIOkayDialogQix>(root_);
  rewardDialog = std::make_unique<UIRewardDialogQix>(root_);
}

UIManagerQix::~UIManagerQix() {
  // The logo callback holds a raw pointer to the hub, so it is taken away before the hub is
  // destroyed.
  if (idolMenuVC) Localization::SharedInstance().SetLogoChanger(nullptr);
  // Dialogs take themselves off the modal list as they go, so they go while the list exists.
  newLocDialog.reset();
  updateNoDialog.reset();
  updateDialog.reset();
  downloadLocalDialog.reset();
  downloadUIDialog.reset();
  downloadDialog.reset();
  menuTutorials.reset();
  postGameVC.reset();
  gatchaVC.reset();
  worldOfQixVC.reset();
  leaderboardVC.reset();
  statsVC.reset();
  settingsVC.reset();
  ObjectivesVC.reset();
  inventoryVC.reset();
  idolMenuVC.reset();
  mainVC.reset();
  PaperVC.reset();
  rewardDialog.reset();
  okayDialog.reset();
  confirmDialog.reset();
  // A newer manager may have taken the shared pointer; only this one's own entry is cleared.
  if (SharedInstance == this) SharedInstance = nullptr;
}

// ---------------------------------------------------------------- creation

template <typename Dialog>
void UIManagerQix::Create(std::unique_ptr<Dialog>& slot) {
  // A filled slot is kept, so the three dialogs made by the constructor survive CreateScreens.
  if (!slot) slot = std::make_unique<Dialog>(root_);
}

void UIManagerQix::CreateScreens(UIInGameViewControllerQix* hud) {
  // In the order of the manager's table.
  Create(PaperVC);
  PaperVC->adverts = adverts_;
  Create(mainVC);
  Create(idolMenuVC);
  // The language's logo reaches the hub.
  if (idolMenuVC) {
    Localization::SharedInstance().SetLogoChanger(
        [hub = idolMenuVC.get()](const std::string& picture) { hub->ChangeLogo(picture); });
  }
  inGameVC = hud;
  Create(inventoryVC);
  Create(ObjectivesVC);
  Create(settingsVC);
  Create(statsVC);
  Create(leaderboardVC);
  Create(worldOfQixVC);
  Create(gatchaVC);
  Create(postGameVC);
  if (!menuTutorials) menuTutorials = std::make_unique<MenuTutorials>(*this);
  if (gatchaVC) gatchaVC->onLeft.Connect([this] { ShowPostGameAfterRun(); });
  Create(confirmDialog);
  Create(okayDialog);
  Create(rewardDialog);
  Create(downloadDialog);
  Create(downloadUIDialog);
  Create(downloadLocalDialog);
  Create(updateDialog);
  Create(updateNoDialog);
  Create(newLocDialog);
  // Passing the current provider again hands it to the download dialogs just created; an earlier
  // UseContentDelivery call could not reach them.
  UseContentDelivery(content_);
  showCounter = engine::PlayerPrefs::GetInt("DownloadPromptCounter", -1);
  lastPromptedLevel = engine::PlayerPrefs::GetInt("LastPromptedLevel", -1);
  if (inGameVC != nullptr) {
    inGameVC->onHomePressed = [this] { OnHomeClicked(); };
    inGameVC->onRunOverMenu = [this] { LeaveRunOverForMenus(); };
    // With the post-run screen in place it takes the results, not the HUD's own panel.
    inGameVC->RunOverPanelInUse = !(postGameVC && postGameVC->IsLoaded());
    inGameVC->UseAdverts(adverts_);
    inGameVC->onDeathPortrait = [this](int deathType) {
      if (postGameVC) postGameVC->SetDeathPortrait(deathType);
    };
  }
  // Comes last so that it also covers the HUD and everything created above.
  HideAll();
}

void UIManagerQix::Start(const UIArtLevel::Facts& facts) {
  // The art is chosen before the prompts start, since the choice also settles whether a
  // high-resolution download is still wanted. The hub's tips are seeded only if a controller was
  // attached beforehand.
  ChooseAtlasBasedOnScreenResolution(facts);
  if (idolMenuVC && controller_ != nullptr) idolMenuVC->SeedTips(static_cast<std::uint32_t>(controller_->Seed));
  StartDownloadPrompts(false, false, false, {});
}

void UIManagerQix::HideAll() {
  HideMenuScreens();
  HideIfShowing(PaperVC.get());
  HideIfShowing(idolMenuVC.get());
  if (inGameVC != nullptr && inGameVC->Screen() != nullptr) inGameVC->Screen()->SetActive(false);
  // Walks a copy, because a closing dialog takes itself off activeModals and would invalidate the
  // loop's iterators.
  for (UIModalDialogQix* dialog : std::vector<UIModalDialogQix*>(activeModals)) dialog->Close();
  currentScreen_ = nullptr;
}

void UIManagerQix::HideMenuScreens() {
  // The frame and the hub are left out on purpose: ShowScreen keeps the frame up between menu
  // screens, and the hub fades itself out when play begins. Callers that want them gone hide them
  // separately.
  for (UIViewControllerQix* screen : std::initializer_list<UIViewControllerQix*>{
           mainVC.get(), inventoryVC.get(), ObjectivesVC.get(), settingsVC.get(), statsVC.get(), leaderboardVC.get(), worldOfQixVC.get(),
           gatchaVC.get(), postGameVC.get()}) {
    HideIfShowing(screen);
  }
}

void UIManagerQix::RefreshShownBadges() {
  if (mainVC && mainVC->IsShowing()) mainVC->RefreshBadges();
  if (idolMenuVC && idolMenuVC->IsShowing()) idolMenuVC->RefreshBadges();
  if (ObjectivesVC && ObjectivesVC->IsShowing()) ObjectivesVC->RefreshBadges();
  if (leaderboardVC && leaderboardVC->IsShowing()) leaderboardVC->RefreshBadges();
}

void UIManagerQix::RefreshCurrencyDisplays() {
  if (PaperVC) PaperVC->RefreshCurrency();
  if (idolMenuVC) idolMenuVC->RefreshCurrency();
}

void UIManagerQix::UseContentDelivery(ContentDeliveryStatus* content) {
  // Null brings back the built-in provider, so content_ can be used without a null check.
  content_ = content != nullptr ? content : &builtInContent_;
  for (UIDownloadDialogQix* dialog : std::initializer_list<UIDownloadDialogQix*>{
           downloadDialog.get(), downloadUIDialog.get(), downloadLocalDialog.get(), updateDialog.get()}) {
    if (dialog != nullptr) dialog->SetContent(content_);
  }
}

void UIManagerQix::UseAdverts(AdvertChoice* adverts) {
  // Null brings back the built-in adverts. The HUD and the frame hold their own pointer and are
  // told at once; CreateScreens gives the current one to those made later.
  adverts_ = adverts != nullptr ? adverts : builtInAdverts_.get();
  if (inGameVC != nullptr) inGameVC->UseAdverts(adverts_);
  if (PaperVC) PaperVC->adverts = adverts_;
}

// ---------------------------------------------------------------- the modal list

void UIManagerQix::AddToActiveList(UIModalDialogQix& dialog) {
  // Adding a dialog twice lists it once, so a single removal is enough to release the pointer.
  if (std::find(activeModals.begin(), activeModals.end(), &dialog) == activeModals.end()) {
    activeModals.push_back(&dialog);
  }
  SetUICameraLayerMask(true);
}

void UIManagerQix::RemoveFromActiveList(UIModalDialogQix& dialog) {
  std::erase(activeModals, &dialog);
  // With two dialogs open, closing one leaves the list non-empty and the pointer stays on the
  // dialog layer; closing the second restores the normal mask.
  SetUICameraLayerMask(!activeModals.empty());
}

void UIManagerQix::SetUICameraLayerMask(bool toModal) {
  root_.SetEventMask(toModal ? modalEventLayerMask : normalEventLayerMask);
}

// ---------------------------------------------------------------- moving between screens

void UIManagerQix::HideIfShowing(UIViewControllerQix* screen) {
  if (screen != nullptr && screen->IsShowing()) screen->disappear();
}

// The frame appears before the screen it surrounds, and is not made to appear again when moving
// from one menu screen to another. CurrentScreen still gives the previous screen while the new
// one's appear runs.
void UIManagerQix::ShowScreen(UIViewControllerQix& screen) {
  HideMenuScreens();
  HideIfShowing(idolMenuVC.get());
  if (PaperVC && !PaperVC->IsShowing()) PaperVC->appear();
  screen.appear();
  // The frame offers its back button only when the screen has none of its own, so there are never
  // two. A screen without a loaded layout gets the frame's.
  if (PaperVC) PaperVC->ShowBackButton(screen.Screen() == nullptr || screen.Screen()->Find("back_button") == nullptr);
  currentScreen_ = &screen;
}

void UIManagerQix::ShowMainMenu() {
  if (mainVC) ShowScreen(*mainVC);
}

void UIManagerQix::ShowIdolMenu() {
  HideMenuScreens();
  HideIfShowing(PaperVC.get());
  currentScreen_ = nullptr;
  if (PaperVC) PaperVC->goBackToIdolMenu = false;
  if (idolMenuVC) idolMenuVC->appear();
}

void UIManagerQix::BackFromMenus() {
  // From the leaderboards, one step back shows the main menu and a second shows the hub. In the
  // hub or in a run there is no current screen and the call does nothing.
  if (currentScreen_ == nullptr) return;
  if (currentScreen_ == mainVC.get()) {
    ShowIdolMenu();
  } else {
    ShowMainMenu();
  }
}

// ---------------------------------------------------------------- the run

bool UIManagerQix::IsInGameShowing() const {
  // Looks at the HUD's activity in the hierarchy, so an inactive parent also counts as not
  // showing.
  return inGameVC != nullptr && inGameVC->Screen() != nullptr && inGameVC->Screen()->ActiveInHierarchy();
}

void UIManagerQix::ShowInGame() {
  HideMenuScreens();
  HideIfShowing(PaperVC.get());
  currentScreen_ = nullptr;
  if (inGameVC != nullptr && inGameVC->Screen() != nullptr) inGameVC->Screen()->SetActive(true);
}

void UIManagerQix::OnPlayClicked() {
  if (IsInGameShowing()) return;
  if (PaperVC) PaperVC->goBackToIdolMenu = false;
  // Every screen goes but the hub, which fades itself out.
  HideMenuScreens();
  HideIfShowing(PaperVC.get());
  currentScreen_ = nullptr;
  // The HUD is made active before the play event is raised, so a second press during the handlers
  // stops at the check above. PrepareForRun comes after the handlers have started the run.
  ShowInGame();
  onPlayClickedHandler.Raise();
  if (inGameVC != nullptr) inGameVC->PrepareForRun();
}

void UIManagerQix::OnHomeClicked() {
  // Home counts only while the pause menu is up. The setting allows leaving when it is absent,
  // since its default is true.
  if (inGameVC == nullptr || !inGameVC->IsPauseMenuShowing()) return;
  if (!Settings::GetBool("activate-quit-game-button", true) || !confirmDialog) return;
  confirmDialog->onPositiveResponse.Connect([this] { ExitGame(); });
  confirmDialog->ShowConfirmDialog("Msg_QuitGame", "Btn_No", "Btn_Yes");
  // This moment is reported as soon as the question is up, whatever the answer; QuitConfirmed
  // follows only after a yes.
  adverts_->AtMoment(AdvertMoment::HomePressed);
}

void UIManagerQix::ExitGame() {
  if (inGameVC == nullptr) return;
  adverts_->AtMoment(AdvertMoment::QuitConfirmed);
  inGameVC->ExitGame();
  LeaveRunForMenus();
}

void UIManagerQix::LeaveRunOverForMenus() { LeaveRunForMenus(); }

// Shared by quitting from the pause menu and leaving a finished run. Listeners hear that the run
// was left before the HUD is hidden and the main menu comes up, so the menus open on the state
// they leave behind.
void UIManagerQix::LeaveRunForMenus() {
  if (inGameVC == nullptr) return;
  onRunLeft.Raise();
  // Menu music that is already playing is left alone rather than switched to again.
  if (AudioManager* audio = AudioManager::sharedInstance; audio != nullptr && !audio->IsMenuMusicPlaying()) {
    audio->SwitchToMainMenuMusic();
  }
  if (inGameVC->Screen() != nullptr) inGameVC->Screen()->SetActive(false);
  ShowMainMenu();
  if (PaperVC) PaperVC->goBackToIdolMenu = true;
}

void UIManagerQix::OnDiePostGame(bool choseToResurrect) {
  // A resurrected player goes on with the run, so nothing on screen is touched.
  if (choseToResurrect || inGameVC == nullptr) return;
  HideMenuScreens();
  HideIfShowing(PaperVC.get());
  currentScreen_ = nullptr;
  GameProfile* profile = GameProfile::SharedInstance();
  // Without a profile the count is 0, which leads straight to the post-run screen. With 3 tokens
  // the card screen opens with 3 cards, and its onLeft signal later calls ShowPostGameAfterRun.
  const int tokens = profile != nullptr ? profile->Player().GetNumberChanceTokens() : 0;
  if (tokens > 0 && gatchaVC && gatchaVC->IsLoaded()) {
    if (inGameVC->Screen() != nullptr) inGameVC->Screen()->SetActive(false);
    // The HUD's run-over panel narrowed the pointer to the dialog layer; it went with the HUD.
    SetUICameraLayerMask(!activeModals.empty());
    // The controller and the card count are set before appear, so the screen has them when it
    // opens.
    gatchaVC->controller = controller_;
    gatchaVC->availableCards = tokens;
    gatchaVC->appear();
    return;
  }
  ShowPostGameAfterRun();
}

void UIManagerQix::ShowPostGameAfterRun() {
  // Folding comes before anything is shown, because the report read further down holds what the
  // fold wrote. The fallback to the HUD's panel gets a folded run as well.
  if (foldRun) foldRun();
  HideIfShowing(gatchaVC.get());
  if (!postGameVC || !postGameVC->IsLoaded()) {
    // Without the post-run screen the HUD's run-over panel shows the results.
    ShowInGame();
    // A panel already open is not opened a second time.
    if (inGameVC != nullptr && !inGameVC->IsRunOverShowing()) inGameVC->ShowRunOver();
    return;
  }
  if (inGameVC != nullptr && inGameVC->Screen() != nullptr) inGameVC->Screen()->SetActive(false);
  postGameVC->controller = controller_;
  postGameVC->report = foldReport;
  // One completed weekly row is enough to open the weekly page; without one, or without a report,
  // the setting decides, and it is off by default.
  const bool weeklyCompleted = foldReport != nullptr && std::any_of(foldReport->weekly.begin(), foldReport->weekly.end(),
                                                                    [](const RunFoldRow& row) { return row.completed; });
  postGameVC->ShowAfterRun(Settings::GetBool("always-display-weekly-postrun", false) || weeklyCompleted);
}

// ---------------------------------------------------------------- background and back

void UIManagerQix::OnApplicationPause(bool paused) {
  // Only a return from the background matters, and not while the game is still starting.
  if (paused || isStarting) return;
  promptForRateMyApp();
  // No controller means no run to disturb, so the prompts may start. Otherwise the controller
  // decides whether this is a moment for them.
  const bool safe = controller_ == nullptr || controller_->IsSafeToUpdateWeeklyObjectives();
  if (safe) StartDownloadPrompts(false, false, false, {});
}

void UIManagerQix::promptForRateMyApp() {
  // Without a rating service or a connection no request is built. The settings supply the limits
  // passed with it, 24 hours between prompts and 3 launches by default.
  if (rating_ == nullptr || !content_->HasConnection()) return;
  Localization& words = Localization::SharedInstance();
  RatingRequest request;
  request.title = words.Get("RATE_TITLE");
  request.prompt = words.Get("RATE_PROMPT");
  request.hoursBetweenPrompts = Settings::GetInt("rate-app-hours-between-prompts", 24);
  request.launchMinimum = Settings::GetInt("rate-app-launch-minimum", 3);
  rating_->Offer(request);
}

// ---------------------------------------------------------------- art

void UIManagerQix::ChooseAtlasBasedOnScreenResolution(const UIArtLevel::Facts& facts) {
  artFacts_ = facts;
  const UIArtLevel::Choice choice = UIArtLevel::Choose(facts);
  deviceSupportsHiRes = choice.needsHiRes;
  chosenUIResType = choice.level;
  const auto wanted = static_cast<int>(choice.level);
  // Tries the wanted level first and steps down until a set is present. Say level 2 is wanted but
  // its bundle is not downloaded: the flag turns true, level 1 is tried and, if present, is used
  // with the flag still true. If no level is present the atlases stay as they were.
  for (int level = wanted; level >= 0; --level) {
    const UIArtLevel::AtlasNames& names = UIArtLevel::AtlasesFor(static_cast<UIResolutionType>(level));
    // Every set outside the high-resolution bundle is built into the game.
    const bool inBundle = names[0].find(UIArtLevel::kHiResBundle) != std::string_view::npos;
    const bool present = !inBundle || content_->IsHiResArtDownloaded();
    if (!present) {
      // The wanted set is not here yet: it needs the download; a lower one serves meanwhile.
      deviceSupportsHiRes = true;
      continue;
    }
    ChangeUISet(std::string(names[0]), std::string(names[1]), std::string(names[2]), level);
    // Cleared only when the wanted set itself is in use, so after this method deviceSupportsHiRes
    // means that better art is still to be downloaded, whatever its name suggests.
    if (level == wanted) deviceSupportsHiRes = false;
    return;
  }
}

void UIManagerQix::ChangeUISet(std::string atlas, std::string opaqueAtlas, std::string atlas2, int level) {
  currentAtlases_[0] = std::move(atlas);
  currentAtlases_[1] = std::move(opaqueAtlas);
  currentAtlases_[2] = std::move(atlas2);
  // A level of -1 changes the atlases and keeps the current level. Otherwise the level becomes the
  // one really in use, which may be lower than the one first chosen.
  if (level != -1) chosenUIResType = static_cast<UIResolutionType>(level);
  // The low-resolution art draws its words with the fonts made for it.
  Localization& words = Localization::SharedInstance();
  const bool lowRes = chosenUIResType == UIResolutionType::kResolution480;
  // The font is reloaded only when the choice flips. Before any language is loaded just the flag
  // is set, as there is no font to replace yet.
  if (words.useLowResUI != lowRes) {
    words.useLowResUI = lowRes;
    if (!words.GetLoadedLanguage().empty()) words.UpdateMainFont();
  }
  KX::LOG("UIManagerQix: interface art {0} (level {1})", currentAtlases_[0], static_cast<int>(chosenUIResType));
}
