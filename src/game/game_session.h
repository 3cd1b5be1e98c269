#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "game/app_hooks_adapter.h"
#include "game/content_services.h"
#include "game/online_services.h"
#include "game/run_hooks_adapter.h"
#include "game/run_prefs_adapter.h"
#include "game/run_profile_adapter.h"
#include "game/run_stats_adapter.h"
#include "objectives/objective_proto_data.h"
#include "objectives/run_fold_report.h"
#include "run/save_me_payment.h"
#include "notifications/notification_system.h"

class GameController;
class GamePlayer;
class GameProfile;
class RunTrack;

namespace game {

// The long-lived side of the game for one invocation: the profile with its save file, the
// objectives and the stored settings, started in the game's one start-up order, and the
// bindings that fold every run into them. The headless driver and the window both start the
// session first and then bind each run they play.
class GameSession {
 public:
  // Playing counts a launch and the time spent; looking at the profile only loads it.
  enum class Mode { Play, Inspect };

  GameSession() = default;
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The start-up order: the objectives' profile link, the application hooks the save file's
  // post-update fix-ups ask, the profile (which loads the save from the data folder), the
  // objectives context, the pickups' statistics link, the run hooks, the profile's start (catalogues, slots, legendary
  // progress) and, when playing, the usage counters and, with an asset server configured,
  // content delivery (stored bundles mounted, the sets they carry present), the weekly and team
  // challenges from their file and, with a game server configured, the online managers.
  void StartUp(Mode mode = Mode::Play);
  bool IsStarted() const { return started_; }

  // Points the run's profile, statistics and stored settings at the session. The run's own
  // stored settings stay pinned over the stored ones (the invocation's choices win). A
  // post-run callback already set on the controller still runs, after the session's.
  void BindRun(GameController& controller, GamePlayer& runner, RunTrack* track);
  void UnbindRun();

  // After the run controller started a run (play pressed).
  void OnRunStarted();
  // The save-me's price, paid from the banked gems and then from the run's, and saved; not
  // paid (nothing taken) when the player cannot afford it.
  SaveMePayment PayForSaveMe();
  // A paid save-me found no safe spot: exactly what it took goes back, saved.
  void RefundSaveMe(const SaveMePayment& payment);
  // The save-me declined (or a run left), once per run: the run's coins are banked and the
  // profile saved. Without screens to fold it later the run is folded at once.
  void OnPostRunOpened();
  // Folds the banked run into the profile, once: the weekly challenges and the objective
  // slots completed and refilled with their rewards, the records folded in, the achievement
  // queue cleared, the profile saved. What it did is written to `LastFold`.
  void FoldRun();
  // The screens fold the run when the card-flip screen is done (or at once without cards).
  void LetScreensFold(bool on) { screensFold_ = on; }
  const RunFoldReport& LastFold() const { return report_; }
  // The last finished run was banked and is waiting for its fold.
  bool IsFoldPending() const { return postRunDone_ && !folded_; }

  // The application went to the background (true) or came back: the usage counters stop
  // and start counting the time spent.
  void OnApplicationPause(bool paused);

  // End of the invocation: an owed save is written and the usage counters are stored.
  void Quit();

  GameProfile& Profile();
  // The menu badges, while playing; null otherwise.
  NotificationSystem* Notifications() { return notifications_.get(); }
  // Content delivery while playing with an asset server configured; null otherwise.
  ContentServices* Content() { return content_.get(); }
  // The online managers while playing with a game server configured ("server-url"); null otherwise.
  OnlineServices* Online() { return online_.get(); }
  bool LastSaveSucceeded() const { return profile_.LastSaveSucceeded(); }
  // After Quit: the owed profile save or the stored settings did not reach the disk.
  bool FinalSaveFailed() const { return finalSaveFailed_; }
  // One line about the profile after the runs: games played, lifetime distance, rank, balances.
  void PrintSummary(std::ostream& out);

 private:
  // The weekly rows of challenges the challenge list paid at the fold carry that reward.
  static void NoteChallengesPaidNow(const ObjectiveList& weekly, const std::vector<int>& paidNow,
                                    std::vector<RunFoldRow>& rows);
  void BindObjectivesContext();
  void StartNotifications();
  void StartContentDelivery();
  void StartOnlineServices();
  bool InMenus();
  // The runner while a run is being played and not yet banked; none otherwise.
  GamePlayer* RunnerOfRunInPlay();

  Mode mode_ = Mode::Play;
  bool started_ = false;
  bool quit_ = false;
  bool postRunDone_ = false;
  bool folded_ = false;
  bool screensFold_ = false;
  RunFoldReport report_;
  bool finalSaveFailed_ = false;
  AppHooksAdapter appHooks_;
  RunHooksAdapter runHooks_;
  RunProfileAdapter profile_;
  RunStatsAdapter stats_;
  RunPrefsAdapter prefs_;
  std::unique_ptr<ContentServices> content_;
  std::unique_ptr<OnlineServices> online_;
  std::unique_ptr<NotificationSystem> notifications_;
};

}  // namespace game
