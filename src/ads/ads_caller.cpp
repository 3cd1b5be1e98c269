/*
 * Keeps adverts requested on two networks and picks one of them when the game asks for an advert.
 * Start makes the first requests; Update then moves the networks, their shared overlay and the
 * refresh timers forward. The two Show methods open an advert with a callback that brings its
 * result back here later, or even before the show call returns. A rewarded result must match the
 * pending ticket before Reward changes the stored keys or opens the coins dialogue.
 */
#include "ads/ads_caller.h"

#include "ads/advert_rewards.h"
#include "common/kx.h"
#include "engine/player_prefs.h"

using engine::PlayerPrefs;

AdsCaller* AdsCaller::Instance = nullptr;

// Both networks are handed the same overlay, so overlay_ must stay declared before them: members
// are built in declaration order and destroyed in reverse.
AdsCaller::AdsCaller(engine::ui::UiRoot& root, AdvertRewards& rewards)
    : rewards_(rewards),
      overlay_(root),
      banner_(root, "advert_banner"),
      largeBanner_(root, "advert_large_banner"),
      networkA_("A", overlay_),
      networkB_("B", overlay_),
      timers_{{{&AdsCaller::interstitialRefreshInterval, &AdsCaller::RefreshInterstitial, kFirstRefreshSeconds},
               {&AdsCaller::rewardedRefreshInterval, &AdsCaller::RefreshRewarded, kFirstRefreshSeconds},
               {&AdsCaller::networkBRefreshInterval, &AdsCaller::RefreshNetworkB, kFirstRefreshSeconds}}} {
  // The first object built becomes the shared one; a second does not replace it, and its
  // destructor leaves the pointer alone.
  if (Instance == nullptr) Instance = this;
}

AdsCaller::~AdsCaller() {
  if (Instance == this) Instance = nullptr;
}

void AdsCaller::Start() {
  if (started_) return;
  started_ = true;
  InitialiseNetworkB();
  RequestInterstitial();
  RequestRewardedVideo();
  networkA_.Request(kBanner);
}

void AdsCaller::Update(float realSeconds) {
  if (!started_) return;
  networkA_.Tick(realSeconds);
  networkB_.Tick(realSeconds);
  overlay_.Tick(realSeconds);
  for (RefreshTimer& timer : timers_) {
    timer.secondsToNext -= realSeconds;
    if (timer.secondsToNext > 0.0f) continue;
    // Adding the interval keeps the overshoot: 0.01 s left and a 0.03 s frame give -0.02, then
    // 19.98. Each timer fires at most once per call, so a 30 s step on the first 5 s wait leaves
    // -5 and fires again on the next frame.
    timer.secondsToNext += this->*timer.interval;
    (this->*timer.refresh)();
  }
  // Polled each frame because the banner requested in Start may load at a later time.
  if (!banner_.IsShowing() && !banner_.IsRemoved() && networkA_.IsLoaded(kBanner)) banner_.Show(networkA_.Name());
}

void AdsCaller::InitialiseNetworkB() {
  networkB_.Request(kVideo);
  networkB_.Request(kRewardedVideo);
}

void AdsCaller::RefreshInterstitial() {
  // Cleared even when an interstitial is already loaded, since this timer is what allows the next
  // one to show.
  interstitialShownSinceReload_ = false;
  if (!networkA_.IsLoaded(kInterstitial)) RequestInterstitial();
}

void AdsCaller::RefreshRewarded() {
  if (!networkA_.IsLoaded(kRewarded)) RequestRewardedVideo();
}

void AdsCaller::RefreshNetworkB() {
  // One missing placement is enough to request both again.
  if (!networkB_.IsLoaded(kVideo) || !networkB_.IsLoaded(kRewardedVideo)) InitialiseNetworkB();
}

void AdsCaller::RequestInterstitial() { networkA_.Request(kInterstitial); }

void AdsCaller::RequestRewardedVideo() { networkA_.Request(kRewarded); }

void AdsCaller::RemoveBanner() { banner_.Remove(); }

void AdsCaller::RemoveLargeBanner() { largeBanner_.Remove(); }

void AdsCaller::Show_Ad_Choice() {
  if (!started_ || overlay_.IsOpen() || interstitialShownSinceReload_) return;
  auto done = [this](AdvertResult result) { OnInterstitialResult(result); };
  bool shown = false;
  if (networkA_.IsLoaded(kInterstitial)) {
    shown = networkA_.Show(kInterstitial, AdvertFormat::Interstitial, done);
  } else {
    // Network B may fill in now, while A is asked to have one ready for a later moment.
    RequestInterstitial();
    if (networkB_.IsLoaded(kVideo)) shown = networkB_.Show(kVideo, AdvertFormat::Interstitial, done);
  }
  // A refused show leaves the flag clear, so the next moment may try again without waiting for the
  // timer.
  if (!shown) return;
  interstitialShownSinceReload_ = true;
  ++interstitialsShown_;
}

bool AdsCaller::IsRewardedVideoReady() const {
  return started_ && !overlay_.IsOpen() && (networkA_.IsLoaded(kRewarded) || networkB_.IsLoaded(kRewardedVideo));
}

void AdsCaller::Show_Rewarded_Ad_Choice(AdvertReward reward) {
  if (!IsRewardedVideoReady()) {
    KX::LOG("adverts: no rewarded video ready; nothing shown");
    return;
  }
  // Readiness was checked above, so if A has no video loaded, B has.
  const bool fromA = networkA_.IsLoaded(kRewarded);
  // Both keys are written each time, so a 1 left by an earlier request for the other reward cannot
  // remain.
  PlayerPrefs::SetInt(kContinueRewardedKey, reward == AdvertReward::Continue ? 1 : 0);
  PlayerPrefs::SetInt(kGoldRewardedKey, reward == AdvertReward::Gold ? 1 : 0);
  const int ticket = ++nextTicket_;
  // Set before Show, because a result reported during that call is dropped unless its ticket is
  // already pending.
  pending_ = PendingReward{ticket, reward};
  LocalAdvertNetwork& network = fromA ? networkA_ : networkB_;
  const bool shown = network.Show(fromA ? kRewarded : kRewardedVideo, AdvertFormat::Rewarded,
                                  [this, ticket](AdvertResult result) { OnRewardedResult(ticket, result); });
  // The callback may already have cleared or replaced the pending reward, so only this request's
  // own ticket is withdrawn.
  if (!shown && pending_ && pending_->ticket == ticket) pending_.reset();
}

void AdsCaller::OnInterstitialResult(AdvertResult result) {
  if (result == AdvertResult::Failed) KX::LOG("{0}", kFailedLine);
}

void AdsCaller::OnRewardedResult(int ticket, AdvertResult result) {
  // Only the video last asked for pays, and only once.
  if (!pending_ || pending_->ticket != ticket) return;
  const AdvertReward reward = pending_->reward;
  pending_.reset();
  if (result == AdvertResult::Failed) {
    KX::LOG("{0}", kFailedLine);
    return;
  }
  // A skipped video ends here, with no reward and no log line.
  if (result == AdvertResult::Finished) Reward(reward);
}

void AdsCaller::Reward(AdvertReward reward) {
  if (reward == AdvertReward::Continue) {
    // The save-me offer picks this up on its next frame and continues the run.
    PlayerPrefs::SetInt(kContinueRewardedKey, 0);
    PlayerPrefs::SetInt(kContinuationWatchedKey, 1);
    return;
  }
  PlayerPrefs::SetInt(kGoldRewardedKey, 0);
  rewards_.ShowGetCoinsDialogue();
}
