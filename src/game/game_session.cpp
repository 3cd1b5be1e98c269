#include "game/game_session.h"

#include <algorithm>
#include <ostream>

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "profile/settings.h"
#include "objectives/objectives_profile_link.h"
#include "objectives/player_objectives.h"
#include "pickups/consumable_rewards.h"
#include "pickups/pickup_catalogues.h"
#include "pickups/pickup_objectives_link.h"
#include "profile/app_counters.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "profile/profile_hooks.h"
#include "common/safe_math.h"
#include "run/game_controller.h"
#include "track/environment_set_manager.h"
#include "run/game_player.h"
#include "run/run_track.h"

namespace {

OneShotNotificationType OneShotTypeOf(ObjectiveNotice notice) {
  struct NoticeType {
    ObjectiveNotice notice;
    OneShotNotificationType type;
  };
  // Every notice the objectives raise, with the badge event it becomes.
  static constexpr NoticeType kTypes[] = {
      {ObjectiveNotice::ActivityChallengeCompleted, OneShotNotificationType::ActivityChallengeCompleted},
      {ObjectiveNotice::LegendaryChallengeCompleted, OneShotNotificationType::LegendaryChallengeCompleted},
      {ObjectiveNotice::WeeklyChallengeCompleted, OneShotNotificationType::WeeklyChallengeCompleted},
      {ObjectiveNotice::TeamChallengeCompleted, OneShotNotificationType::TeamChallengeCompleted},
      {ObjectiveNotice::NewWeeklyChallenge, OneShotNotificationType::NewWeeklyChallenge},
      {ObjectiveNotice::NewTeamChallenge, OneShotNotificationType::NewTeamChallenge},
  };
  for (const NoticeType& entry : kTypes) {
    if (entry.notice == notice) return entry.type;
  }
  return OneShotNotificationType::ActivityChallengeCompleted;
}

struct PositionEvent {
  bool distance;
  bool wentUp;
  OneShotNotificationType type;
};
// One event id per kind of move, apart from every objective id: a move is one badge until seen.
constexpr PositionEvent kPositionEvents[] = {
    {false, true, OneShotNotificationType::TopScorePositionWentUp},
    {false, false, OneShotNotificationType::TopScorePositionWentDown},
    {true, true, OneShotNotificationType::TopDistancePositionWentUp},
    {true, false, OneShotNotificationType::TopDistancePositionWentDown},
};
constexpr std::int64_t kPositionEventIdBase = -1000;

OneShotNotificationType PositionEventType(LeaderboardManager::PositionChange change) {
  for (const PositionEvent& event : kPositionEvents) {
    if (event.distance == change.distance && event.wentUp == change.wentUp) return event.type;
  }
  return OneShotNotificationType::TopScorePositionWentUp;
}

std::int64_t PositionEventId(LeaderboardManager::PositionChange change) {
  return kPositionEventIdBase - static_cast<std::int64_t>(PositionEventType(change));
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
  ObjectivesManager::LoadLocalWeeklyChallenge();
  if (mode_ == Mode::Play) StartNotifications();
  if (mode_ == Mode::Play) StartOnlineServices();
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
  ObjectivesManager::GetWeeklyObjectivesClass().BindToContext();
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

// Without a game server nothing is created: no request is made, and the challenges stay as
// their file keeps them.
void GameSession::StartOnlineServices() {
  NetAgentConfig config = NetAgent::ConfigFromSettings();
  if (config.serverUrl.empty()) return;
  OnlineServices::Hooks hooks;
  hooks.inMenus = [this] { return InMenus(); };
  hooks.appVersion = AMBERTRAIL_VERSION;
  online_ = std::make_unique<OnlineServices>(std::move(config), std::move(hooks));
  // A move on the standings raises the leaderboard badges until the list is looked at.
  online_->Leaderboards().positionChanged = [this](LeaderboardManager::PositionChange change) {
    if (notifications_) notifications_->SendOneShotNotificationEvent(PositionEventId(change), PositionEventType(change));
  };
  online_->Start();
  // The hub reads the weekly lists as it comes up: the first query goes out now.
  ObjectivesManager::GetWeeklyObjectives();
}

bool GameSession::InMenus() {
  const GameController* controller = runHooks_.Controller();
  return controller == nullptr || controller->gameState == GameState::PRE_RUN ||
         controller->gameState == GameState::IN_MENUS;
}

// Bundles stored by earlier downloads are mounted with or without an asset server; without
// one no request is ever made (the screens keep their stand-in).
void GameSession::StartContentDelivery() {
  ContentConfig config = ContentServices::ConfigFromSettings();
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
  folded_ = false;
  PlayerObjectives::ClearObjectivesEarnedDuringRun();
  ObjectivesManager::BackUpWeeklyChallengeProgressForAnimationsNextTime();
  // The artifacts gemmed for the last run are un-gemmed by the bonus bar's run start.
}

SaveMePayment GameSession::PayForSaveMe() {
  GameProfile& profile = Profile();
  PlayerStats& player = profile.Player();
  GamePlayer* runner = runHooks_.Player();
  SaveMePayment payment;
  if (runner == nullptr || !player.CanAffordResurrect()) {
    KX::LOG("save-me declined: not enough gems");
    return payment;
  }
  const int cost = profile.GetResurrectionCost();
  const int banked = player.specialCurrencyCount;
  payment.paid = true;
  payment.price = cost;
  if (banked < cost) {
    // The banked gems run out first; the rest comes out of the gems picked up this run.
    payment.fromBank = std::max(banked, 0);
    payment.fromRun = cost - payment.fromBank;
    player.specialCurrencyCount = 0;
    runner->GemCountTotal -= payment.fromRun;
  } else {
    payment.fromBank = cost;
    player.specialCurrencyCount = banked - cost;
  }
  profile.Serialize();
  return payment;
}

void GameSession::RefundSaveMe(const SaveMePayment& payment) {
  if (!payment.paid) return;
  PlayerStats& player = Profile().Player();
  player.specialCurrencyCount = SafeMath::SaturatingAdd(player.specialCurrencyCount, payment.fromBank);
  if (GamePlayer* runner = runHooks_.Player()) {
    runner->GemCountTotal = SafeMath::SaturatingAdd(runner->GemCountTotal, payment.fromRun);
  }
  KX::WARN("save-me found no safe spot: {0} gems given back", payment.price);
  Profile().Serialize();
}

void GameSession::OnPostRunOpened() {
  GameController* controller = runHooks_.Controller();
  GamePlayer* runner = runHooks_.Player();
  if (postRunDone_ || controller == nullptr || runner == nullptr) return;
  postRunDone_ = true;
  folded_ = false;
  GameProfile& profile = Profile();
  profile.UpdateCoinsPostSession(runner->CoinCountTotal, false);
  profile.Serialize();
  controller->MenusEntered();
  // Back in the menus the weekly lists are read again: a query may be due.
  if (online_) ObjectivesManager::GetWeeklyObjectives();
  if (!screensFold_) FoldRun();
}

void GameSession::FoldRun() {
  GameController* controller = runHooks_.Controller();
  GamePlayer* runner = runHooks_.Player();
  if (!IsFoldPending() || controller == nullptr || runner == nullptr) return;
  folded_ = true;
  GameProfile& profile = Profile();
  PlayerStats& player = profile.Player();
  report_ = RunFoldReport{};
  report_.bestDistanceBefore = player.bestDistanceScore;
  report_.bestScoreBefore = player.bestScore;
  report_.rankBefore = player.GetCurrentRank();
  report_.rankProgressBefore = player.GetCurrentRankProgress();
  report_.distance = SafeMath::TruncateToInt(controller->DistanceTraveled);
  report_.score = runner->Score;
  report_.coins = runner->CoinCountTotal;
  report_.gems = runner->GemCountTotal;
  report_.multiplier =
      SafeMath::SaturatingAdd(profile.GetPermanentScoreMultiplier(), profile.GetTemporaryScoreMultiplier());
  report_.deathType = static_cast<int>(runner->DeathType);
  if (const ObjectiveList* weekly = ObjectivesContext::Shared().challenges.weekly) {
    // Challenges that reached their goal only now are paid by the challenge list (and leave
    // the unclaimed list); those completed during the run are paid from the unclaimed list
    // by the rows. Either way once, and the report says which.
    const std::vector<int> paidNow = ObjectivesManager::CompleteChallenges();
    PlayerObjectives::CompleteWeeklyChallengesAfterRun(*weekly, &report_.weekly);
    NoteChallengesPaidNow(*weekly, paidNow, report_.weekly);
  }
  PlayerObjectives::CompleteSlotsAfterRun(&report_.slots);
  controller->UpdateAndSaveRecords();
  ObjectivesDataUpdater::objectivesQueue().clear();
  report_.rankAfter = player.GetCurrentRank();
  report_.rankProgressAfter = player.GetCurrentRankProgress();
  report_.folded = true;
}

void GameSession::NoteChallengesPaidNow(const ObjectiveList& weekly, const std::vector<int>& paidNow,
                                        std::vector<RunFoldRow>& rows) {
  for (RunFoldRow& row : rows) {
    if (std::find(paidNow.begin(), paidNow.end(), row.objectiveId) == paidNow.end() || !row.rewards.empty()) continue;
    for (const ObjectiveRef& challenge : weekly) {
      if (challenge && challenge->_id == row.objectiveId) {
        row.completed = true;
        row.rewards.push_back({challenge->_rewardType, challenge->_rewardValue, -1});
      }
    }
  }
}

void GameSession::OnApplicationPause(bool paused) {
  if (!started_ || quit_ || mode_ != Mode::Play) return;
  if (online_) online_->Schedule().OnApplicationPause(paused);
  if (paused) {
    AppCounters::OnPause();
    if (notifications_) notifications_->SaveClearedNotificationsToPlayerPrefs();
  } else {
    AppCounters::OnResume();
  }
}

void GameSession::Quit() {
  if (!started_ || quit_) return;
  // A finished run the screens had not folded yet is folded before the last save.
  FoldRun();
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
  online_.reset();
  ObjectivesManager::GetWeeklyObjectivesClass().Unload();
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
