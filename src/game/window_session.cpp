#include "game/window_session.h"

#include "game/content_services.h"

#include "run/audio_manager.h"

#include "ads/ads_caller.h"
#include "ads/ads_controller.h"
#include "engine/system_address_opener.h"
#include "game/coin_video_reward.h"
#include "game/screen_adverts.h"

#include "engine/device_info.h"
#include "engine/input/input.h"
#include "localisation/localization.h"
#include "objectives/objectives_context.h"
#include "pickups/bonus_item_pool.h"
#include "profile/game_profile.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_pickups.h"
#include "notifications/notification_system.h"
#include "objectives/objectives_manager.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_leaderboard_view_controller_qix.h"
#include "ui/debug_console.h"
#include "ui/frame_rate_display.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_okay_dialog_qix.h"

namespace game {

WindowSession::WindowSession(GameOptions options, bool scratchProfile)
    : scratch_(scratchProfile),
      driver_(std::move(options)),
      systemOpener_(std::make_unique<engine::SystemAddressOpener>()),
      opener_(systemOpener_.get()) {}

WindowSession::~WindowSession() {
  Quit();
  // The screens and the HUD let go of the run before the world goes.
  console_.reset();
  frameRate_.reset();
  crossPromotion_.reset();
  if (screens_) screens_->UseAdverts(nullptr);
  screenAdverts_.reset();
  ads_.reset();
  screens_.reset();
  hud_.reset();
}

void WindowSession::StartUp() {
  session_.StartUp();
  rating_.CountLaunch();
  // The screens ask the session's content delivery, with or without an asset server (stored
  // bundles mount without one); a status given before starting wins.
  if (content_ == nullptr && session_.Content() != nullptr) {
    content_ = &session_.Content()->Status();
  }
  // Chosen after the data folder is in use, so the choice is stored with the player's settings.
  if (const std::string& language = driver_.Options().language; !language.empty()) {
    Localization::SharedInstance().SetLanguage(language);
  }
  driver_.AttachSession(&session_);
  driver_.beforeFrame = [this](int frame) {
    if (beforeFrame) beforeFrame(frame);
  };
}

void WindowSession::Start() {
  StartUp();
  driver_.Start();
  BindHud();
  CreateScreens();
  screens_->ShowInGame();
  screens_->Start(ArtFacts(engine::DeviceInfo::ScreenHeight()));
}

void WindowSession::StartOnHub(int screenHeight) {
  StartUp();
  driver_.StartPreRun();
  // The game opens to its launch tune, over the menus' music coming in.
  if (AudioManager* audio = driver_.Audio()) audio->StartLaunchMusic();
  BindHud();
  CreateScreens();
  // The start-up prompts end on the hub.
  screens_->Start(ArtFacts(screenHeight));
}

WindowSession::IconAtlasFiles WindowSession::HiResIconAtlas() {
  ContentServices* content = session_.Content();
  if (screens_ == nullptr || content == nullptr || &screens_->Content() != &content->Status()) return {};
  if (screens_->CurrentAtlas(0).find(UIArtLevel::kHiResBundle) == std::string::npos) return {};
  return {content->Status().HiResAtlasIndex(), content->Status().HiResAtlasPicture()};
}

UIArtLevel::Facts WindowSession::ArtFacts(int screenHeight) {
  GameController& controller = *driver_.Controller();
  UIArtLevel::Facts facts;
  facts.screenHeight = screenHeight;
  facts.systemMemoryMegabytes = engine::DeviceInfo::SystemMemorySize();
  facts.lowEndDevice = controller.IsDeviceLowEnd();
  facts.screenDpi = engine::DeviceInfo::ScreenDpi();
  facts.deviceGeneration = static_cast<int>(controller.GetDeviceGeneration());
  facts.userSelectedQuality = GameController::userSelectedQuality;
  return facts;
}

void WindowSession::BindHud() {
  GameController& controller = *driver_.Controller();
  // The manager's dialogs exist before any screen that may open one.
  screens_ = std::make_unique<UIManagerQix>(ui_);
  hud_ = std::make_unique<UIInGameViewControllerQix>(ui_);
  // The offer shows the profile's price (the run's, less the bought discount) and takes it
  // from the banked gems first, then from the run's.
  hud_->SaveMePrice = [] {
    GameProfile* profile = GameProfile::SharedInstance();
    return profile != nullptr ? profile->GetResurrectionCost() : 1;
  };
  hud_->PayForSaveMe = [this](int) { return session_.PayForSaveMe(); };
  hud_->RefundSaveMe = [this](const SaveMePayment& payment) { session_.RefundSaveMe(payment); };
  hud_->SaveProfile = [this] { session_.Profile().Serialize(); };
  // The decline banks the run; the screens fold it after the cards, so their prizes count.
  session_.LetScreensFold(true);
  hud_->Bind(controller, *driver_.Player());
  if (RunPickups* pickups = driver_.Pickups()) pickups->ItemRunner.HudView = &hud_->ItemView();
  // The session's post-run pages ran before the HUD's panel opens (Bind keeps them first);
  // the screen manager then routes the player to the results.
  auto shown = std::move(controller.onPostRunOpened);
  controller.onPostRunOpened = [this, shown = std::move(shown)] {
    ++runsFinished_;
    if (shown) shown();
    if (screens_) screens_->OnDiePostGame();
  };
  // The controller's restart resets the chase camera with the run.
  hud_->onRunAgain.Connect([this] { session_.OnRunStarted(); });
  // A challenge completed in the run is announced by the HUD's pop-up banner, in its turn.
  ObjectivesContext::Shared().showPopup = [this](std::string_view, std::string_view textKey) {
    if (hud_) hud_->Popup().ShowQueued(Localization::SharedInstance().Get(textKey), false);
  };
}

void WindowSession::CreateScreens() {
  UIManagerQix& screens = *screens_;
  screens.UseContentDelivery(content_);
  screens.UseRatingPrompt(&rating_);
  if (screens.confirmDialog) rating_.Bind(*screens.confirmDialog, *opener_);
  screens.AttachController(driver_.Controller());
  screens.CreateScreens(hud_.get());
  screens.onPlayClickedHandler.Connect([this] { driver_.PlayFromPreRun(); });
  screens.onRunLeft.Connect([this] { OnRunLeft(); });
  screens.foldRun = [this] { session_.FoldRun(); };
  screens.foldReport = &session_.LastFold();
  screens.onQuitApplication.Connect([this] { quitRequested_ = true; });
  BindContentDialogs();
  BindNewsLine();
  BindLeaderboards();
  BindNotices();
  CreateAdverts();
  // Over every screen and dialog.
  console_ = std::make_unique<DebugConsole>(ui_, log_);
  console_->controller = driver_.Controller();
  frameRate_ = std::make_unique<FrameRateDisplay>(ui_);
}

// The adverts come over every screen but the console; the cross-promotion button sits on the
// hub.
void WindowSession::CreateAdverts() {
  if (driver_.Options().adverts) {
    coinVideoReward_ = std::make_unique<CoinVideoReward>(session_, *screens_);
    ads_ = std::make_unique<AdsCaller>(ui_, *coinVideoReward_);
    screenAdverts_ = std::make_unique<ScreenAdverts>(*ads_);
    screens_->UseAdverts(screenAdverts_.get());
    ads_->Start();
  }
  if (screens_->idolMenuVC && screens_->idolMenuVC->Screen() != nullptr) {
    crossPromotion_ = std::make_unique<AdsController>(*screens_->idolMenuVC->Screen(), *opener_);
  }
}

// A failed list or download shows the screens' OK dialog with its message key.
void WindowSession::BindContentDialogs() {
  ContentServices* content = session_.Content();
  if (content == nullptr || !content->Served()) return;
  content->AssetList().showErrorDialog = [this](const std::string& messageKey) {
    if (screens_ && screens_->okayDialog) screens_->okayDialog->ShowOkayDialog(messageKey, "Btn_Ok");
  };
}

// The hub's news line shows what the news manager last put there, and every later text.
void WindowSession::BindNewsLine() {
  OnlineServices* online = session_.Online();
  if (online == nullptr || !screens_->idolMenuVC) return;
  online->News().showNewsLine = [this](const std::string& text) {
    if (screens_ && screens_->idolMenuVC) screens_->idolMenuVC->SetNewsLine(text);
  };
  screens_->idolMenuVC->SetNewsLine(online->News().NewsLine());
}

// The leaderboard screen asks the session's online services; the standings come back when the
// server answers (or fails to). Without a server the lists stay empty and only the player's
// stored ranks show.
void WindowSession::BindLeaderboards() {
  UILeaderboardViewControllerQix* screen = screens_->leaderboardVC.get();
  if (screen == nullptr) return;
  OnlineServices* online = session_.Online();
  screen->refreshLeaderboards = [this] {
    if (OnlineServices* services = session_.Online()) {
      services->RefreshLeaderboards();
    } else {
      ShowStandings();
    }
  };
  if (online == nullptr) return;
  online->Leaderboards().onUpdated = [this] { ShowStandings(); };
  leaderboardToken_ = online->Schedule().RegisterForLeaderBoardLoaded([this] { ShowStandings(); });
}

void WindowSession::ShowStandings() {
  if (!screens_ || !screens_->leaderboardVC) return;
  UILeaderboardViewControllerQix::Standings standings;
  const auto rows = [](const std::vector<LeaderboardManager::LeaderboardEntry>& entries, bool distance) {
    std::vector<LeaderboardRow> out;
    for (const auto& entry : entries) {
      out.push_back({distance ? entry.rankDistance : entry.rankScore, entry.name, distance ? entry.meters : entry.score,
                     entry.isCurrentUser});
    }
    return out;
  };
  constexpr int kRows = UILeaderboardViewControllerQix::kRowCount;
  if (OnlineServices* online = session_.Online()) {
    LeaderboardManager& boards = online->Leaderboards();
    // Read without keeping the previous rank: a move on the lists is noted (and badged) here.
    standings.distances = rows(boards.GetTopDistances(kRows, false), true);
    standings.scores = rows(boards.GetTopScores(kRows, false), false);
    standings.errorKey = boards.LastError();
    standings.loading = boards.Loading();
  }
  if (GameProfile* profile = GameProfile::SharedInstance()) {
    standings.yourDistanceRank = profile->Player().previousDistanceRank;
    standings.yourScoreRank = profile->Player().previousScoreRank;
  }
  screens_->leaderboardVC->SetStandings(std::move(standings));
}

void WindowSession::BindNotices() {
  if (NotificationSystem* notices = session_.Notifications()) {
    notices->oneShotRecorded = [this] {
      if (screens_) screens_->RefreshShownBadges();
    };
  }
  ObjectivesManager::GetWeeklyObjectivesClass().refreshCurrency = [this] {
    if (screens_) screens_->RefreshCurrencyDisplays();
  };
}

void WindowSession::UnbindNotices() {
  if (NotificationSystem* notices = session_.Notifications()) notices->oneShotRecorded = nullptr;
  ObjectivesManager::GetWeeklyObjectivesClass().refreshCurrency = nullptr;
  if (OnlineServices* online = session_.Online()) {
    online->Leaderboards().onUpdated = nullptr;
    online->News().showNewsLine = nullptr;
    if (leaderboardToken_ != 0) online->Schedule().UnregisterForLeaderBoardLoaded(leaderboardToken_);
  }
  leaderboardToken_ = 0;
}

bool WindowSession::DeveloperKeys(const engine::Input& input) {
  if (!console_ || !frameRate_) return false;
  DebugConsole& console = *console_;
  if (input.GetKeyDown(engine::KeyCode::F2)) frameRate_->Toggle();
  if (input.GetKeyDown(engine::KeyCode::F1) || input.GetKeyDown(engine::KeyCode::BackQuote)) {
    console.Toggle();
    return true;
  }
  if (!console.IsOpen()) return false;
  engine::ui::TextField* field = console.Input();
  if (input.GetKeyDown(engine::KeyCode::Escape)) console.Close();
  if (field != nullptr && input.GetKeyDown(engine::KeyCode::Backspace)) field->Backspace();
  if (field != nullptr && input.GetKeyDown(engine::KeyCode::Return)) field->Submit();
  return true;
}

void WindowSession::OnRunLeft() {
  // A run left from the pause menu counts as a run ended there: its coins are banked once
  // and the profile saved, then the world waits before its next run.
  session_.OnPostRunOpened();
  session_.FoldRun();
  driver_.EnterPreRun();
  if (GameController* controller = driver_.Controller()) controller->MenusEntered();
}

void WindowSession::StepFrame(float dt) {
  if (!hud_ || quit_) return;  // not started, or already over
  GameController& controller = *driver_.Controller();
  const float scale = controller.TimeScale;
  driver_.StepFrame();  // the engine's frame, with the run and the chase camera in it
  if (const BonusItemPool* pool = driver_.Items()) {
    items_.Follow(*pool);
    hud_->ItemView().Follow(*pool);
  }
  if (ads_) ads_->Update(dt);
  if (crossPromotion_) crossPromotion_->Update();
  ui_.Update(dt * scale, dt);
  if (console_) console_->Refresh();
}

void WindowSession::OnApplicationPause(bool paused) {
  if (!hud_ || quit_ || paused == appPaused_) return;
  appPaused_ = paused;
  session_.OnApplicationPause(paused);
  if (GameController* controller = driver_.Controller()) controller->OnApplicationPause(paused);
  screens_->OnApplicationPause(paused);
}

void WindowSession::Quit() {
  if (quit_) return;
  quit_ = true;
  // A run the player declined but whose screens never folded it is folded now.
  session_.FoldRun();
  if (RunPickups* pickups = driver_.Pickups()) pickups->ItemRunner.HudView = nullptr;
  if (hud_) hud_->Unbind();
  ObjectivesContext::Shared().showPopup = nullptr;
  // The session's content delivery ends with it; the screens go back to the stand-in.
  if (ContentServices* content = session_.Content()) content->AssetList().showErrorDialog = nullptr;
  if (ContentServices* content = session_.Content(); content != nullptr && content_ == &content->Status()) {
    if (screens_) screens_->UseContentDelivery(nullptr);
    content_ = nullptr;
  }
  UnbindNotices();
  driver_.AttachSession(nullptr);
  session_.Quit();
}

}  // namespace game
