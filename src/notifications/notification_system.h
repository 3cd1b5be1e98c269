#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "notifications/badge_counts.h"
#include "notifications/notification_types.h"
#include "notifications/stored_id_table.h"
#include "pickups/sale_manager.h"

class PlayerStats;

// The menu badges: which store items, environments and characters deserve one, which of
// them the player has already seen (each seen mark lasts a while in application time), and
// the one-shot events (challenges new or completed, leaderboard moves) until their screen is
// opened. The seen tables and the events are stored on every change, so a crash or a kill
// keeps what the player already acknowledged.
class NotificationSystem {
 public:
  // The one badge service of the game, while one exists (the game session owns it).
  static NotificationSystem* SharedInstance;

  static constexpr std::int64_t powerupClearTime = 360;
  static constexpr std::int64_t modifierClearTime = 540;
  static constexpr std::int64_t consumableClearTime = 180;
  static constexpr std::int64_t landClearTime = 180;
  static constexpr std::int64_t characterClearTime = 540;
  static constexpr std::int64_t saleClearTime = 180;
  static constexpr std::string_view kCharactersNewFeatureKey = "charactersNewFeature";
  static constexpr std::string_view kOneShotKey = "oneShotNotifications";

  using IdList = std::vector<int>;
  using Clock = std::function<std::int64_t()>;  // seconds spent in the application

  // Reads the stored tables and the new-feature mark. `clock` defaults to the application
  // counters' seconds.
  explicit NotificationSystem(Clock clock = {});
  ~NotificationSystem();
  NotificationSystem(const NotificationSystem&) = delete;
  NotificationSystem& operator=(const NotificationSystem&) = delete;

  // Environments that can be downloaded now (content delivery); none without it.
  std::function<IdList()> landsSource;
  // Where the items on sale come from: the store's sale manager unless another is given.
  void UseSales(const SaleManager* sales) { sales_ = sales != nullptr ? sales : &SaleManager::Store(); }

  void RefreshAllNotifications();
  static IdList GetActualNotifications(const IdList& list, const StoredIdTable::Map& cleared);
  void ClearNotification(NotificationType type, int id);
  bool GetNotificationStatusForThisCell(NotificationType type, int id) const;

  // Records the event; the same event sent again keeps its first record, a later stage of it
  // (another type) replaces it.
  void SendOneShotNotificationEvent(std::int64_t id, OneShotNotificationType type);
  // A new event was recorded: the badges on show can say so at once (bound by the window).
  std::function<void()> oneShotRecorded;
  int GetOneShotCount(OneShotNotificationType type) const;
  void ClearOneShotNotification(std::int64_t id);
  void ClearOneShotNotification(OneShotNotificationType type);
  void ClearCharactersNewFeatureNotification();
  int charactersNewFeature() const { return charactersNewFeature_; }

  // Refreshes, then hands each button of `screen` its value (see BadgeCounts::ButtonValues).
  void SetNotificationIconsForThisPage(UiScreenName screen, const std::function<void(int button, int value)>& set);
  BadgeCounts Counts() const;

  // Writes every table to the stored settings and flushes them (pause and quit).
  void SaveClearedNotificationsToPlayerPrefs();
  void RestoreAllClearedNotificationsFromPlayerPrefs();

  const IdList& List(NotificationType type) const;
  const StoredIdTable::Map& Cleared(NotificationType type) const;

 private:
  struct Kind {
    NotificationType type;
    std::string_view key;
    std::int64_t clearTime;
    IdList list;
    StoredIdTable::Map cleared;
  };
  Kind* KindOf(NotificationType type);
  const Kind* KindOf(NotificationType type) const;
  void ExpireClears();
  void StoreTable(const Kind& kind);
  void StoreOneShots();
  std::int64_t Now() const;

  void RefreshSales(const PlayerStats* player);

  Clock clock_;
  const SaleManager* sales_ = &SaleManager::Store();
  std::array<Kind, 9> kinds_;
  StoredIdTable::Map oneShotNotifications_;
  int charactersNewFeature_ = 1;
};
