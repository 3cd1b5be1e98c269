/*
 * Works out which items deserve a badge and remembers which of them the player has seen. A refresh
 * drops expired seen marks and rebuilds the list of each kind from the stores, the profile, the
 * land source and the sales. Counts then subtracts the seen marks from those lists, adds the
 * one-shot events, and BadgeCounts turns the result into button values. Lists are as old as the
 * last refresh, so the queries and ClearNotification depend on one having run. Changes to the seen
 * marks and events are written to the stored settings as they happen.
 */
#include "notifications/notification_system.h"

#include <algorithm>

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "pickups/artifact_store.h"
#include "pickups/consumable_store.h"
#include "pickups/pickup_inventory.h"
#include "pickups/power_store.h"
#include "profile/app_counters.h"
#include "profile/game_profile.h"

NotificationSystem* NotificationSystem::SharedInstance = nullptr;

namespace {

bool Contains(const NotificationSystem::IdList& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// What the player could buy now, kind by kind.
NotificationSystem::IdList AffordablePowerups(const PlayerStats& player) {
  NotificationSystem::IdList ids;
  for (const auto& power : PowerStore::Powers()) {
    if (power && PickupInventory::CanAffordPower(player, power->PowerID)) ids.push_back(power->PowerID);
  }
  return ids;
}

NotificationSystem::IdList AffordableModifiers(const PlayerStats& player) {
  NotificationSystem::IdList ids;
  for (const ArtifactProtoData& artifact : ArtifactStore::Artifacts()) {
    // An artifact at its maximum is left out even when the player has the price, since there is
    // nothing more to buy.
    if (!PickupInventory::IsArtifactMaxedOut(player, artifact._id) &&
        PickupInventory::CanAffordArtifact(player, artifact._id, &artifact)) {
      ids.push_back(artifact._id);
    }
  }
  return ids;
}

NotificationSystem::IdList AffordableConsumables(const PlayerStats& player) {
  NotificationSystem::IdList ids;
  for (const auto& consumable : ConsumableStore::consumablesList()) {
    if (consumable && !PickupInventory::IsConsumableMaxedOut(player, consumable->PID) &&
        PickupInventory::CanAffordConsumable(player, consumable->PID)) {
      ids.push_back(consumable->PID);
    }
  }
  return ids;
}

NotificationSystem::IdList AffordableCharacters(GameProfile& profile) {
  NotificationSystem::IdList ids;
  const PlayerStats& player = profile.Player();
  for (const CharacterStats& character : profile.Characters) {
    // The balance is taken in the character's own cost type, so characters priced in different
    // currencies are compared with different balances. A balance equal to the final cost is
    // enough.
    if (!character.unlocked && PickupInventory::Balance(player, character.unlockCostType) >= character.GetFinalCost()) {
      ids.push_back(character.characterId);
    }
  }
  return ids;
}

}  // namespace

// Each row ties a type to its storage key and to how long a seen mark lasts. KindOf finds rows by
// type, and the refresh uses its result without a null check, so every type refreshed there needs
// a row here. The newest instance becomes SharedInstance.
NotificationSystem::NotificationSystem(Clock clock)
    : clock_(std::move(clock)),
      kinds_{{{NotificationType::Powerup, "powerupsCleared", powerupClearTime, {}, {}},
              {NotificationType::Modifier, "modifiersCleared", modifierClearTime, {}, {}},
              {NotificationType::Consumable, "consumablesCleared", consumableClearTime, {}, {}},
              {NotificationType::Land, "landsCleared", landClearTime, {}, {}},
              {NotificationType::Character, "charactersCleared", characterClearTime, {}, {}},
              {NotificationType::ArtifactSale, "artifactSalesCleared", saleClearTime, {}, {}},
              {NotificationType::ConsumableSale, "consumableSalesCleared", saleClearTime, {}, {}},
              {NotificationType::PowerupSale, "powerupSalesCleared", saleClearTime, {}, {}},
              {NotificationType::CharacterSale, "characterSalesCleared", saleClearTime, {}, {}}}} {
  RestoreAllClearedNotificationsFromPlayerPrefs();
  SharedInstance = this;
}

NotificationSystem::~NotificationSystem() {
  // If a newer instance has taken over the pointer, destroying the older one must leave it alone.
  if (SharedInstance == this) SharedInstance = nullptr;
}

// Seen marks are stamped and expired by this one clock; mixing in another time source would make
// their ages meaningless.
std::int64_t NotificationSystem::Now() const { return clock_ ? clock_() : AppCounters::GetSecondsSpentInApp(); }

NotificationSystem::Kind* NotificationSystem::KindOf(NotificationType type) {
  for (Kind& kind : kinds_) {
    if (kind.type == type) return &kind;
  }
  return nullptr;
}

const NotificationSystem::Kind* NotificationSystem::KindOf(NotificationType type) const {
  return const_cast<NotificationSystem*>(this)->KindOf(type);
}

// The static empty list gives the returned reference something lasting to point to when the type
// has no row.
const NotificationSystem::IdList& NotificationSystem::List(NotificationType type) const {
  static const IdList kNone;
  const Kind* kind = KindOf(type);
  return kind != nullptr ? kind->list : kNone;
}

const StoredIdTable::Map& NotificationSystem::Cleared(NotificationType type) const {
  static const StoredIdTable::Map kNone;
  const Kind* kind = KindOf(type);
  return kind != nullptr ? kind->cleared : kNone;
}

void NotificationSystem::ExpireClears() {
  const std::int64_t now = Now();
  for (Kind& kind : kinds_) {
    const std::size_t before = kind.cleared.size();
    // The mark outlives its last second: a powerup cleared at 100 lasts 360 seconds, is still kept
    // at 460 and goes at 461.
    std::erase_if(kind.cleared, [&](const auto& entry) { return entry.second + kind.clearTime < now; });
    // Entries are only removed above, so an equal size means nothing changed and the write can be
    // skipped. This runs on every refresh.
    if (kind.cleared.size() != before) StoreTable(kind);
  }
}

void NotificationSystem::RefreshAllNotifications() {
  ExpireClears();
  // Emptied first, so that without a profile or a land source the lists that depend on them end up
  // empty and do not keep old items.
  for (Kind& kind : kinds_) kind.list.clear();
  if (GameProfile* profile = GameProfile::SharedInstance()) {
    const PlayerStats& player = profile->Player();
    KindOf(NotificationType::Powerup)->list = AffordablePowerups(player);
    KindOf(NotificationType::Modifier)->list = AffordableModifiers(player);
    KindOf(NotificationType::Consumable)->list = AffordableConsumables(player);
    KindOf(NotificationType::Character)->list = AffordableCharacters(*profile);
  }
  if (landsSource) KindOf(NotificationType::Land)->list = landsSource();
  GameProfile* profile = GameProfile::SharedInstance();
  RefreshSales(profile != nullptr ? &profile->Player() : nullptr);
}

// The items on sale of each kind; an artifact or consumable the player cannot buy more of is
// no news.
void NotificationSystem::RefreshSales(const PlayerStats* player) {
  struct SaleRow {
    NotificationType type;
    SaleKind kind;
    // Null for the kinds that are not checked against a maximum.
    bool (*maxedOut)(const PlayerStats&, int);
  };
  static constexpr SaleRow kSales[] = {
      {NotificationType::ArtifactSale, SaleKind::Artifact, &PickupInventory::IsArtifactMaxedOut},
      {NotificationType::ConsumableSale, SaleKind::Consumable, &PickupInventory::IsConsumableMaxedOut},
      {NotificationType::PowerupSale, SaleKind::Power, nullptr},
      {NotificationType::CharacterSale, SaleKind::Character, nullptr},
  };
  for (const SaleRow& row : kSales) {
    IdList ids = sales_->OnSale(row.kind);
    // Without a player the maximum cannot be checked, so the sale items stay in unfiltered.
    if (row.maxedOut != nullptr && player != nullptr) {
      std::erase_if(ids, [&](int id) { return row.maxedOut(*player, id); });
    }
    KindOf(row.type)->list = std::move(ids);
  }
}

NotificationSystem::IdList NotificationSystem::GetActualNotifications(const IdList& list,
                                                                      const StoredIdTable::Map& cleared) {
  IdList actual;
  for (int id : list) {
    // Seen ids are dropped while the order of the list is kept.
    if (!cleared.contains(id)) actual.push_back(id);
  }
  return actual;
}

// Marks a listed item as seen. An id that is not in the current list is ignored, so nothing is
// stored for an item that had no badge.
void NotificationSystem::ClearNotification(NotificationType type, int id) {
  Kind* kind = KindOf(type);
  if (kind == nullptr) return;
  const std::int64_t now = Now();
  bool changed = false;
  if (type == NotificationType::Land) {
    // For lands the id is not used: every listed land is marked together. The insertion stands
    // left of the || so that it still runs once changed is true.
    for (int land : kind->list) changed = kind->cleared.try_emplace(land, now).second || changed;
  } else if (Contains(kind->list, id)) {
    // An existing mark keeps its first time, so clearing again does not extend it: cleared at 100
    // and again at 300, it still counts from 100.
    changed = kind->cleared.try_emplace(id, now).second;
  }
  if (changed) StoreTable(*kind);
}

// Reads the list and marks as they stand; it neither refreshes nor expires anything.
bool NotificationSystem::GetNotificationStatusForThisCell(NotificationType type, int id) const {
  const Kind* kind = KindOf(type);
  return kind != nullptr && Contains(kind->list, id) && !kind->cleared.contains(id);
}

void NotificationSystem::SendOneShotNotificationEvent(std::int64_t id, OneShotNotificationType type) {
  const std::int64_t value = static_cast<std::int64_t>(type);
  auto [entry, added] = oneShotNotifications_.try_emplace(id, value);
  // The same event sent again stops here, with no write and no callback.
  if (!added && entry->second == value) return;
  // An id holds one type at a time, so a challenge that moves from new to completed leaves the
  // first count and joins the second.
  entry->second = value;
  StoreOneShots();
  // Called after the event is recorded and stored, so a listener that reads the counts finds it
  // included.
  if (oneShotRecorded) oneShotRecorded();
}

int NotificationSystem::GetOneShotCount(OneShotNotificationType type) const {
  const std::int64_t value = static_cast<std::int64_t>(type);
  return static_cast<int>(std::count_if(oneShotNotifications_.begin(), oneShotNotifications_.end(),
                                        [&](const auto& entry) { return entry.second == value; }));
}

void NotificationSystem::ClearOneShotNotification(std::int64_t id) {
  if (oneShotNotifications_.erase(id) > 0) StoreOneShots();
}

void NotificationSystem::ClearOneShotNotification(OneShotNotificationType type) {
  const std::int64_t value = static_cast<std::int64_t>(type);
  // Removes the events now holding this type, whatever their ids; the settings are written only if
  // there were some.
  if (std::erase_if(oneShotNotifications_, [&](const auto& entry) { return entry.second == value; }) > 0) {
    StoreOneShots();
  }
}

void NotificationSystem::ClearCharactersNewFeatureNotification() {
  if (charactersNewFeature_ == 0) return;
  charactersNewFeature_ = 0;
  engine::PlayerPrefs::SetInt(kCharactersNewFeatureKey, 0);
  engine::PlayerPrefs::Save();
}

// Counts from the lists of the last refresh, so call RefreshAllNotifications first when they may
// be out of date.
BadgeCounts NotificationSystem::Counts() const {
  const auto actual = [this](NotificationType type) {
    const Kind* kind = KindOf(type);
    return static_cast<int>(GetActualNotifications(kind->list, kind->cleared).size());
  };
  BadgeCounts counts;
  counts.powerups = actual(NotificationType::Powerup);
  counts.modifiers = actual(NotificationType::Modifier);
  counts.consumables = actual(NotificationType::Consumable);
  // Lands are reduced to yes or no: three unseen lands add 1 to the total, not 3.
  counts.landDownloadable = actual(NotificationType::Land) > 0;
  counts.characters = actual(NotificationType::Character);
  counts.charactersNewFeature = charactersNewFeature_;
  counts.artifactSales = actual(NotificationType::ArtifactSale);
  counts.consumableSales = actual(NotificationType::ConsumableSale);
  counts.powerupSales = actual(NotificationType::PowerupSale);
  counts.characterSales = actual(NotificationType::CharacterSale);
  // The type's number is the array index, so the enum values have to run from 0 to the count minus
  // one.
  for (int type = 0; type < kOneShotNotificationTypeCount; ++type) {
    counts.oneShots[type] = GetOneShotCount(static_cast<OneShotNotificationType>(type));
  }
  return counts;
}

void NotificationSystem::SetNotificationIconsForThisPage(UiScreenName screen,
                                                         const std::function<void(int button, int value)>& set) {
  RefreshAllNotifications();
  const std::vector<int> values = Counts().ButtonValues(screen);
  // Hidden badges are passed on too, as -1, which lets the caller switch off one that was showing.
  for (std::size_t button = 0; button < values.size(); ++button) set(static_cast<int>(button), values[button]);
}

void NotificationSystem::StoreTable(const Kind& kind) {
  StoredIdTable::Store(kind.key, kind.cleared);
  // A failed save is only logged; the marks in memory stay in force for this session.
  if (!engine::PlayerPrefs::Save()) KX::WARN("NotificationSystem: the seen badges could not be stored");
}

void NotificationSystem::StoreOneShots() {
  StoredIdTable::Store(kOneShotKey, oneShotNotifications_);
  if (!engine::PlayerPrefs::Save()) KX::WARN("NotificationSystem: the one-shot notices could not be stored");
}

void NotificationSystem::SaveClearedNotificationsToPlayerPrefs() {
  // Writes the tables first and saves once at the end, where StoreTable would save for each kind.
  for (const Kind& kind : kinds_) StoredIdTable::Store(kind.key, kind.cleared);
  StoredIdTable::Store(kOneShotKey, oneShotNotifications_);
  engine::PlayerPrefs::SetInt(kCharactersNewFeatureKey, charactersNewFeature_);
  if (!engine::PlayerPrefs::Save()) KX::WARN("NotificationSystem: the badge tables could not be stored");
}

// Replaces the marks and events in memory with the stored ones. Marks that have run out stay until
// the next refresh drops them.
void NotificationSystem::RestoreAllClearedNotificationsFromPlayerPrefs() {
  for (Kind& kind : kinds_) kind.cleared = StoredIdTable::Load(kind.key);
  oneShotNotifications_ = StoredIdTable::Load(kOneShotKey);
  // The fallback of 1 shows the new-feature mark until a cleared 0 has been stored.
  charactersNewFeature_ = engine::PlayerPrefs::GetInt(kCharactersNewFeatureKey, 1);
}
