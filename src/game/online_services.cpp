/*
 * Ties the online managers together and drives them from the engine's update phase. Construction
 * only builds and registers them; Start sets them going and adds the frame hook that steps the
 * agent until destruction.
 */
#include "game/online_services.h"

#include "localisation/localization.h"
#include "objectives/objectives_manager.h"

namespace game {

namespace {

Initializer::Hooks ScheduleHooks(const OnlineServices::Hooks& hooks, NewsManager& news) {
  Initializer::Hooks schedule;
  schedule.inMenus = hooks.inMenus;
  schedule.now = hooks.now;
  schedule.appVersion = hooks.appVersion;
  schedule.languageCode = [] { return Localization::SharedInstance().GetISO1LanguageCode(); };
  // A bare pointer: news_ is declared before initializer_, so it is built first and destroyed
  // last.
  schedule.news = &news;
  return schedule;
}

}  // namespace

OnlineServices::OnlineServices(NetAgentConfig config, Hooks hooks)
    : agent_(std::move(config)), news_(hooks.tipSeed), initializer_(ScheduleHooks(hooks, news_)) {
  registry_.Register("NetAgent", agent_);
  registry_.Register("NewsManager", news_);
  registry_.Register("LeaderboardManager", leaderboards_);
  registry_.Register("Initializer", initializer_);
  registry_.Register("ObjectivesManager", ObjectivesManager::GetWeeklyObjectivesClass());
}

OnlineServices::~OnlineServices() {
  engine::Engine::Shared().RemoveFrameHook(hook_);
  WeeklyObjectives& weekly = ObjectivesManager::GetWeeklyObjectivesClass();
  // The callback captures this and sits in an object not owned here, so it must not outlive the
  // services.
  weekly.checkForChallenges = nullptr;
}

void OnlineServices::Start() {
  news_.Start();
  leaderboards_.Start();
  ObjectivesManager::GetWeeklyObjectivesClass().checkForChallenges = [this] { initializer_.CheckForChallenges(); };
  hook_ = engine::Engine::Shared().AddFrameHook(engine::Engine::FramePhase::Update, [this] { Frame(); });
}

void OnlineServices::Frame() { agent_.Frame(); }

void OnlineServices::RefreshLeaderboards() {
  const bool stale = initializer_.RefreshLeaderboards();
  // The schedule was asked beforehand, so its refresh runs even when there are no standings.
  if (stale || !leaderboards_.HasStandings()) leaderboards_.RefreshLeaderboards();
}

void OnlineServices::FinishPending() {
  // Blocks the caller; Wait alone is not enough, since Frame moves the transfer on.
  while (agent_.Busy()) {
    agent_.Wait(10);
    agent_.Frame();
  }
}

}  // namespace game
