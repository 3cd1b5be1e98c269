#include "game/game_session.h"

#include <ostream>

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_profile_link.h"
#include "objectives/player_objectives.h"
#include "pickups/consumable_rewards.h"
#include "pickups/pickup_catalogues.h"
#include "pickups/pickup_objectives_link.h"
#include "profile/app_counters.h"
#include "profile/game_profile.h"
#include "profile/profile_hooks.h"
#include "common/safe_math.h"
#include "run/game_controller.h"
#include "track/environment_set_manager.h"
#include "run/game_player.h"
#include "run/run_track.h"

namespace {

OneShotNotificationType OneShotTypeOf(ObjectiveNotice notice) {
  switch (notice) {
    case ObjectiveNotice::ActivityChallengeCompleted: return OneShotNotificationType::ActivityChallengeCompleted;
    case ObjectiveNotice::LegendaryChallengeCompleted: return OneShotNotificationType::LegendaryChallengeCompleted;
    case ObjectiveNotice::WeeklyChallengeCompleted: return OneShotNotificationType::WeeklyChallengeCompleted;
    case ObjectiveNotice::TeamChallengeCompleted: return OneShotNotificationType::TeamChallengeCompleted;
  }
  return OneShotNotificationType::ActivityChallengeCompleted;
}

}  // namespace

namespace game {

GameSession::~GameSession() { Quit(); }

void GameSession::StartUp(Mode mode) {
  if (started_) return;
  mode_ = mode;
  ObjectivesProfileLink::Install();
  // Loading the save runs the post-update fix-ups, which ask the application and the device.
  ProfileHooks::app = &appHooks_;
  // The profile reads the power, artifact and consumable catalogues while it loads.
  PickupCatalogues::Register();
  GameProfile& profile = GameProfile::Create();
  BindObjectivesContext();
  PickupObjectivesLink::Register();
  ProfileHooks::run = &runHooks_;
  profile.Start();
  if (mode_ == Mode::Play) AppCounters::Start();
  if (mode_ == Mode::Play) StartContentDelivery();
  if (mode_ == Mode::Play) StartNotifications();
  started_ = true;
  quit_ = false;
  const PlayerStats& player = profile.Player();
  KX::LOG("profile loaded: {0} games played, rank {1}", player.lifetimePlays, player.GetCurrentRank());
}

void GameSession::BindObjectivesContext() {
  auto& context = ObjectivesContext::Shared();
  context.isTutorialRunWithRunnerAlive = [this] {
    const GameController* controller = runHooks_.Controller();
    const GamePlayer* runner = runHooks_.Player();
    return controller != nullptr && controller->IsTutorialMode && runner != nullptr && !runner->IsDead;
  };
  context.currentEnvironmentId = [this] {
    if (const RunTrack* track = runHooks_.Track()) return track->CurrentEnvironmentSetId();
    const PlayerStats* player = PlayerObjectives::Player();
    return player != nullptr ? player->savedEnvSet : 0;
  };
  // Legendary coin and gem rewards land on the runner's counters while a run is being played,
  // banked after it. Outside a run (a reward collected in the menus, before the first run or
  // after the run was banked) they go to the bank itself: the next run starts the counters
  // afresh and the reward would be gone.
  context.addCoinsToScore = [this](int coins) {
    if (GamePlayer* runner = RunnerOfRunInPlay()) {
      runner->CoinCountTotal = SafeMath::SaturatingAdd(runner->CoinCountTotal, coins);
    } else if (PlayerStats* player = PlayerObjectives::Player()) {
      player->coinCount = SafeMath::SaturatingAdd(player->coinCount, coins);
    }
  };
  context.addGemsToScore = [this](int gems) {
    if (GamePlayer* runner = RunnerOfRunInPlay()) {
      runner->GemCountTotal = SafeMath::SaturatingAdd(runner->GemCountTotal, gems);
    } else if (PlayerStats* player = PlayerObjectives::Player()) {
      player->specialCurrencyCount = SafeMath::SaturatingAdd(player->specialCurrencyCount, gems);
    }
  };
  // Level and activity rewards of the consumable kinds: the consumable the bar offers for it.
  context.earnConsumable = [](RankRewardType kind, int amount) {
    if (PlayerStats* player = PlayerObjectives::Player()) ConsumableRewards::Earn(*player, kind, amount);
  };
  // Objectives fed only by a change of world are offered while the bound run has a switcher
  // and another set to change to.
  context.environmentChangesPossible = [this] {
    const GameController* controller = runHooks_.Controller();
    return controller != nullptr && controller->EnvironmentSwitch != nullptr &&
           EnvironmentSetManager::SharedInstance().LocallyAvailableCount() >= 2;
  };
  // The objectives' one-shot events feed the menu badges while they exist.
  context.sendOneShotEvent = [this](int objectiveId, ObjectiveNotice notice) {
    if (notifications_) notifications_->SendOneShotNotificationEvent(objectiveId, OneShotTypeOf(notice));
  };
  context.clearOneShotEvent = [this](int objectiveId) {
    if (notifications_) notifications_->ClearOneShotNotification(objectiveId);
  };
  // Hook point: context.challenges, once the weekly and team challenges exist.
}

// The badges read their stored tables now, before any screen asks for them; environments
// not stored at their latest version are the ones to download.
void GameSession::StartNotifications() {
  notifications_ = std::make_unique<NotificationSystem>();
  notifications_->landsSource = [] {
    NotificationSystem::IdList ids;
    const EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
    for (const EnvironmentSetBootstrapData& entry : sets.BootstrapList()) {
      const EnvironmentSetData* set = sets.ForCode(entry.SetCode);
      if (set != nullptr && !sets.IsLocallyAvailableAndLatestVersion(set->SetId)) ids.push_back(set->SetId);
    }
    return ids;
  };
}

// Without an asset server nothing is created: no request is made and every set stays as the
// game ships it.
void GameSession::StartContentDelivery() {
  ContentConfig config = ContentServices::ConfigFromSettings();
  const bool served = config.usePyxServer ? !config.pyxServer.empty() : !config.altBundleUrl.empty();
  if (!served) return;
  content_ = std::make_unique<ContentServices>(std::move(config));
  // The first completed batch of this launch pays its gems into the bank, saved at once.
  content_->Downloads().grantDownloadReward = [this](int gems) {
    PlayerStats& player = Profile().Player();
    player.specialCurrencyCount = SafeMath::SaturatingAdd(player.specialCurrencyCount, gems);
    Profile().Serialize();
  };
  content_->Start();
}

GamePlayer* GameSession::RunnerOfRunInPlay() {
  const GameController* controller = runHooks_.Controller();
  if (controller == nullptr || controller->gameState != GameState::IN_RUN || postRunDone_) return nullptr;
  return runHooks_.Player();
}

void GameSession::BindRun(GameController& controller, GamePlayer& runner, RunTrack* track) {
  runHooks_.Bind(&controller, &runner, track);
  if (controller.Prefs != &prefs_) prefs_.Pin(controller.Prefs);
  controller.Prefs = &prefs_;
  controller.Profile = &profile_;
  controller.Stats = &stats_;
  runner.Profile = &profile_;
  runner.Stats = &stats_;
  auto screens = std::move(controller.onPostRunOpened);
  controller.onPostRunOpened = [this, screens = std::move(screens)] {
    OnPostRunOpened();
    if (screens) screens();
  };
}

void GameSession::UnbindRun() {
  runHooks_.Bind(nullptr, nullptr, nullptr);
  prefs_.Pin(nullptr);
}

void GameSession::OnRunStarted() {
  profile_.BeginRun();
  postRunDone_ = false;
  // The tokens picked up count afresh each run; the tokens held stay.
  Profile().Player().numberChanceTokensThisRun = 0;
  PlayerObjectives::ClearObjectivesEarnedDuringRun();
  // Hook point: the artifacts gemmed for the last run are un-gemmed here (and the profile
  // saved) once artifacts exist.
}

bool GameSession::PayForSaveMe() {
  GameProfile& profile = Profile();
  PlayerStats& player = profile.Player();
  GamePlayer* runner = runHooks_.Player();
  if (runner == nullptr || !player.CanAffordResurrect()) {
    KX::LOG("save-me declined: not enough gems");
    return false;
  }
  const int cost = profile.GetResurrectionCost();
  const int banked = player.specialCurrencyCount;
  if (banked < cost) {
    // The banked gems run out first; the rest comes out of the gems picked up this run.
    player.specialCurrencyCount = 0;
    runner->GemCountTotal += banked - cost;
  } else {
    player.specialCurrencyCount = banked - cost;
  }
  profile.Serialize();
  return true;
}

void GameSession::OnPostRunOpened() {
  GameController* controller = runHooks_.Controller();
  GamePlayer* runner = runHooks_.Player();
  if (postRunDone_ || controller == nullptr || runner == nullptr) return;
  postRunDone_ = true;
  GameProfile& profile = Profile();
  profile.UpdateCoinsPostSession(runner->CoinCountTotal, false);
  // Hook point: the card-flip screen takes the chance tokens here once it exists.
  // Hook point: the weekly-challenge page completes and pays challenges here once they exist.
  PlayerObjectives::CompleteSlotsAfterRun();
  controller->UpdateAndSaveRecords();
  ObjectivesDataUpdater::objectivesQueue().clear();
  controller->MenusEntered();
}

void GameSession::OnApplicationPause(bool paused) {
  if (!started_ || quit_ || mode_ != Mode::Play) return;
  if (paused) {
    AppCounters::OnPause();
    if (notifications_) notifications_->SaveClearedNotificationsToPlayerPrefs();
  } else {
    AppCounters::OnResume();
  }
}

void GameSession::Quit() {
  if (!started_ || quit_) return;
  quit_ = true;
  bool saved = true;
  if (GameProfile* profile = GameProfile::SharedInstance(); profile != nullptr && !profile->FlushPendingSave()) {
    KX::ERROR("the profile could not be saved before quitting");
    saved = false;
  }
  if (mode_ == Mode::Play) AppCounters::OnQuit();
  if (notifications_) notifications_->SaveClearedNotificationsToPlayerPrefs();
  if (!engine::PlayerPrefs::SaveIfDirty()) saved = false;
  // A look writes nothing on purpose; only play owes the disk its progress.
  finalSaveFailed_ = mode_ == Mode::Play && !saved;
  UnbindRun();
  content_.reset();
  if (ProfileHooks::run == &runHooks_) ProfileHooks::run = nullptr;
  if (ProfileHooks::app == &appHooks_) ProfileHooks::app = nullptr;
  ObjectivesContext::Reset();
}

GameProfile& GameSession::Profile() {
  if (!started_) StartUp(mode_);
  if (GameProfile* profile = GameProfile::SharedInstance()) return *profile;
  return GameProfile::Create();
}

void GameSession::PrintSummary(std::ostream& out) {
  const PlayerStats& player = Profile().Player();
  out << "profile: " << player.lifetimePlays << " games played, lifetime distance " << player.lifetimeDistance
      << " m, rank " << player.GetCurrentRank() << ", coins " << player.coinCount << ", gems "
      << player.specialCurrencyCount << (LastSaveSucceeded() ? ", saved" : ", not saved") << "\n";
}

}  // namespace game
