#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "ads/advert_banner.h"
#include "ads/advert_overlay.h"
#include "ads/advert_result.h"
#include "ads/local_advert_network.h"
#include "engine/ui/ui_root.h"

class AdvertRewards;

// The game's one advertising component. Network A serves the top banner, interstitials and
// rewarded adverts; network B serves the placements "video" and "rewardedVideo". Whichever
// has an advert ready is used, A first. Three timers, first after 5 s then every 20 s, reload
// what is missing; an interstitial shows at most once between two reloads of the
// interstitial timer, however many moments ask for one.
//
// A rewarded video is tied to the request that showed it: its reward is the one asked for
// then, paid once when it finishes, and never by a later video's report. The stored keys
// say which reward is due, and are written before the show, since a network may report the
// video finished before the show call returns.
class AdsCaller {
 public:
  static AdsCaller* Instance;

  static constexpr std::string_view kContinueRewardedKey = "ContinueRewarded";
  static constexpr std::string_view kGoldRewardedKey = "GoldRewarded";
  // Read by the save-me offer: a continuation video was watched to its end.
  static constexpr std::string_view kContinuationWatchedKey = "CR";
  static constexpr std::string_view kInterstitial = "interstitial";
  static constexpr std::string_view kRewarded = "rewarded";
  static constexpr std::string_view kBanner = "banner";
  static constexpr std::string_view kVideo = "video";
  static constexpr std::string_view kRewardedVideo = "rewardedVideo";
  static constexpr float kFirstRefreshSeconds = 5.0f;
  static constexpr std::string_view kFailedLine = "The ad did not finish due to an error.";

  AdsCaller(engine::ui::UiRoot& root, AdvertRewards& rewards);
  ~AdsCaller();
  AdsCaller(const AdsCaller&) = delete;
  AdsCaller& operator=(const AdsCaller&) = delete;

  // Requests the first adverts, starts the timers and loads the top banner.
  void Start();
  // The application's real time (adverts run while the game is paused).
  void Update(float realSeconds);

  void Show_Ad_Choice();
  void Show_Rewarded_Ad_Choice(AdvertReward reward);
  bool IsRewardedVideoReady() const;
  void RequestInterstitial();
  void RequestRewardedVideo();
  void RemoveBanner();
  // The large banner is never shown (the game places no large banner); removing it still
  // keeps it away for good, as the screens ask when a run is left or resumed.
  void RemoveLargeBanner();

  bool IsAdvertShowing() const { return overlay_.IsOpen(); }
  AdvertOverlay& Overlay() { return overlay_; }
  const AdvertBanner& Banner() const { return banner_; }
  const AdvertBanner& LargeBanner() const { return largeBanner_; }
  LocalAdvertNetwork& NetworkA() { return networkA_; }
  LocalAdvertNetwork& NetworkB() { return networkB_; }
  int InterstitialsShown() const { return interstitialsShown_; }

  float interstitialRefreshInterval = 20.0f;
  float rewardedRefreshInterval = 20.0f;
  float networkBRefreshInterval = 20.0f;

 private:
  struct RefreshTimer {
    float AdsCaller::*interval;
    void (AdsCaller::*refresh)();
    float secondsToNext;
  };
  struct PendingReward {
    int ticket;
    AdvertReward reward;
  };

  void InitialiseNetworkB();
  void RefreshInterstitial();
  void RefreshRewarded();
  void RefreshNetworkB();
  void OnInterstitialResult(AdvertResult result);
  void OnRewardedResult(int ticket, AdvertResult result);
  void Reward(AdvertReward reward);

  AdvertRewards& rewards_;
  AdvertOverlay overlay_;
  AdvertBanner banner_;
  AdvertBanner largeBanner_;
  LocalAdvertNetwork networkA_;
  LocalAdvertNetwork networkB_;
  std::array<RefreshTimer, 3> timers_;
  std::optional<PendingReward> pending_;
  int nextTicket_ = 0;
  int interstitialsShown_ = 0;
  bool interstitialShownSinceReload_ = false;
  bool started_ = false;
};
