/*
 * Runs the in-run bar of consumables and modifiers: which buttons are up, what using one does, and
 * when the bar hides itself. ShowAllButtons fills two lists from the player's profile and starts a
 * countdown that Step runs down. A press goes through UseConsumable or TriggerModifier, which
 * check that the use is allowed and paid for, then record the ability as used and update the
 * buttons. The two lists hold what is on screen, so the timed hide works from them. OnRunStart
 * must run between runs, because it deactivates the consumables the last run left active.
 */
#include "pickups/bonus_buttons.h"

#include <algorithm>

#include "engine/player_prefs.h"
#include "pickups/artifact_store.h"
#include "pickups/base_consumable.h"
#include "pickups/bonus_item.h"
#include "pickups/consumable_store.h"
#include "pickups/pickup_inventory.h"
#include "pickups/pickup_stats.h"
#include "pickups/power_host.h"
#include "profile/game_profile.h"

namespace {

PlayerStats* Player() {
  GameProfile* profile = GameProfile::SharedInstance();
  return profile != nullptr ? &profile->Player() : nullptr;
}

// Without a host the answer is paused. UseConsumable and TriggerModifier rely on this: once it has
// returned false they dereference PowerHost::Current() without a check.
bool Paused() {
  const PowerHost* host = PowerHost::Current();
  return host == nullptr || host->IsPaused();
}

}  // namespace

BonusButtons::BonusButtons(BonusButtonsView* view) : view_(view) { main_ = this; }

BonusButtons::~BonusButtons() {
  // A newer bar may have taken over main_ by now; the older one must not clear it.
  if (main_ == this) main_ = nullptr;
}

void BonusButtons::OnRunStart() {
  for (const auto& consumable : activeConsumables_) consumable->Deactivate();
  activeConsumables_.clear();
  BonusItem::ShowAllPowerUps(false);
  if (GameProfile* profile = GameProfile::SharedInstance()) {
    profile->AdditionalScoreMultiplier = 0;
    PickupInventory::UnGemAllArtifacts(profile->Player());
  }
  ResetAbilityUsedFlags();
  // Dropped without CloseTutorial, so a tutorial cut off by a new run stores no setting and gives
  // no consumable.
  tutorial_.reset();
}

// The list entry is what lets the bar take the button down later. A count of zero or less leaves
// both the list and the view untouched.
void BonusButtons::ShowButton(BonusButton button, int count, std::vector<BonusButton>& shown) {
  if (count <= 0) return;
  shown.push_back(button);
  if (view_ != nullptr) view_->ShowButton(button, count);
}

void BonusButtons::HideButton(BonusButton button) {
  std::erase(purchasedModifiers, button);
  std::erase(purchasedConsumables, button);
  if (view_ != nullptr) view_->HideButton(button);
}

void BonusButtons::ShowAllButtons() {
  // Empties both lists first; otherwise a second call would list the same buttons twice.
  HideConsumableAndModifierButtonsNow();
  PlayerStats* player = Player();
  if (player == nullptr) return;
  shown_ = true;
  if (view_ != nullptr) {
    if (!player->artifactsPurchased().empty()) {
      view_->ShowGemCount(player->GetGemCount());
    } else {
      view_->HideGemCount();
    }
  }
  // The discount only matters once a head start is used, so it waits for one.
  const std::array<std::pair<int, BonusButton>, 4> modifiers{{
      {DoubleCoinsID, BonusButton::DoubleCoins},
      {PowerDurationID, BonusButton::PowerDuration},
      {CoinMeterSpeedID, BonusButton::CoinMeterSpeed},
      {LuckID, BonusButton::Luck},
  }};
  for (const auto& [id, button] : modifiers) {
    ShowButton(button, player->IsArtifactPurchased(id) ? 1 : 0, purchasedModifiers);
  }
  const std::array<std::pair<int, BonusButton>, 5> consumables{{
      {HeadStartID, BonusButton::HeadStart},
      {BigHeadStartID, BonusButton::BigHeadStart},
      {BonusMultiplierID, BonusButton::BonusMultiplier},
      {StumbleProofID, BonusButton::StumbleProof},
      {ThirdEyeID, BonusButton::ThirdEye},
  }};
  for (const auto& [id, button] : consumables) {
    ShowButton(button, PickupInventory::GetConsumableCount(*player, id), purchasedConsumables);
  }
  if (view_ != nullptr) {
    view_->HidePickupLabels();
    view_->RestartIconBlink();
  }
  HideConsumableAndModifierButtons();
}

// Calling this while a countdown runs starts it again from the full time.
void BonusButtons::HideConsumableAndModifierButtons() { hideTimer_ = kAutoHideSeconds; }

void BonusButtons::CancelHideConsumableAndModifierButtons() { hideTimer_.reset(); }

void BonusButtons::HideConsumableAndModifierButtonsNow() {
  hideTimer_.reset();
  shown_ = false;
  // HideButton erases from both lists, so the loop walks a copy; erasing from a list while
  // iterating over it would invalidate the iterators.
  const std::vector<BonusButton> shown = [&] {
    std::vector<BonusButton> all = purchasedModifiers;
    all.insert(all.end(), purchasedConsumables.begin(), purchasedConsumables.end());
    return all;
  }();
  for (BonusButton button : shown) HideButton(button);
  purchasedModifiers.clear();
  purchasedConsumables.clear();
}

void BonusButtons::Step(float deltaTime) {
  if (!hideTimer_) return;
  *hideTimer_ -= deltaTime;
  if (*hideTimer_ <= 0.0f) HideConsumableAndModifierButtonsNow();
}

bool BonusButtons::CanShowConsumables() const {
  const PlayerStats* player = Player();
  if (player == nullptr) return false;
  for (int id : {HeadStartID, BigHeadStartID, BonusMultiplierID, StumbleProofID, ThirdEyeID}) {
    if (PickupInventory::GetConsumableCount(*player, id) > 0) return true;
  }
  return false;
}

// Leaves the discount out, as ShowAllButtons does, so a player who owns that modifier alone gets
// false.
bool BonusButtons::CanShowModifiers() const {
  const PlayerStats* player = Player();
  if (player == nullptr) return false;
  for (int id : {DoubleCoinsID, PowerDurationID, CoinMeterSpeedID, LuckID}) {
    if (player->IsArtifactPurchased(id)) return true;
  }
  return false;
}

bool BonusButtons::UseConsumable(const ConsumableUse& use) {
  PlayerStats* player = Player();
  if (Paused() || player == nullptr) return false;
  const auto consumable = ConsumableStore::ConsumableFromID(use.id);
  // The id is resolved before the pop, so an id the store does not know costs the player nothing.
  // Past this line the consumable is spent.
  if (!consumable || !PickupInventory::PopConsumable(*player, use.id)) return false;
  PowerHost& host = *PowerHost::Current();
  host.HideAbilityTutorialPrompt();
  if (use.playsSound) host.PlaySound("MusicBox");
  consumable->Activate();
  activeConsumables_.push_back(consumable);
  if (view_ != nullptr) view_->ShowLabel(consumable->Title);
  for (AbilityUsed flag : use.flags) {
    if (flag != AbilityUsed::None) AddAbilityUsedFlag(flag);
  }
  const int left = PickupInventory::GetConsumableCount(*player, use.id);
  // Goes to the view directly, because the member ShowButton would add the button to its list a
  // second time. Holding 3, one use redraws it with 2; holding 1, it is hidden.
  if (left > 0 && view_ != nullptr) view_->ShowButton(use.button, left);
  if (left <= 0) HideButton(use.button);
  return true;
}

// Either head start takes both buttons away and is what brings out the discount, which joins
// purchasedModifiers so that the timed hide removes it too.
void BonusButtons::AfterHeadStart(BonusButton otherButton) {
  HideButton(otherButton);
  HideHeadStarts();
  const PlayerStats* player = Player();
  if (player != nullptr && player->IsArtifactPurchased(DiscountID)) {
    ShowButton(BonusButton::Discount, 1, purchasedModifiers);
  }
  if (view_ != nullptr) view_->CloseFastTravelButtons();
}

void BonusButtons::UseHeadStart() {
  // Both head starts mark Cons1 and Cons2, so using one counts as having used the other as well.
  if (UseConsumable({HeadStartID, BonusButton::HeadStart, true, {AbilityUsed::Cons1, AbilityUsed::Cons2}})) {
    AfterHeadStart(BonusButton::BigHeadStart);
  }
}

void BonusButtons::UseBigHeadStart() {
  if (UseConsumable({BigHeadStartID, BonusButton::BigHeadStart, false, {AbilityUsed::Cons2, AbilityUsed::Cons1}})) {
    AfterHeadStart(BonusButton::HeadStart);
  }
}

void BonusButtons::UseBonusMultiplier() {
  UseConsumable({BonusMultiplierID, BonusButton::BonusMultiplier, true, {AbilityUsed::Cons3, AbilityUsed::None}});
}

void BonusButtons::UseStumbleProof() {
  UseConsumable({StumbleProofID, BonusButton::StumbleProof, true, {AbilityUsed::Cons4, AbilityUsed::None}});
}

void BonusButtons::UseThirdEye() {
  UseConsumable({ThirdEyeID, BonusButton::ThirdEye, true, {AbilityUsed::Cons5, AbilityUsed::None}});
}

// A refusal is silent: when paused, without a profile or with an artifact the player cannot
// afford, everything stays as it was.
void BonusButtons::TriggerModifier(const ModifierUse& use) {
  PlayerStats* player = Player();
  if (Paused() || player == nullptr) return;
  const ArtifactProtoData* artifact = ArtifactStore::GetArtifactProtoData(use.id);
  if (!PickupInventory::CanAffordArtifactGem(*player, use.id, artifact)) return;
  PowerHost& host = *PowerHost::Current();
  // Must come before GemArtifact: the empty list shows that no modifier is active yet, and the
  // distance is recorded for that first one alone.
  if (player->artifactsGemmed.empty()) PickupStats::Set(PickupStat::DistanceWithoutPowerups, host.DistanceTraveled());
  host.HideAbilityTutorialPrompt();
  host.PlaySound("MusicBox");
  PickupInventory::GemArtifact(*player, use.id, artifact);
  if (use.refreshesCoinUpgrades) host.SetUpUpgradeData();
  if (view_ != nullptr && artifact != nullptr) view_->ShowLabel(artifact->_gemmedTitle);
  UpdateGemCount();
  AddAbilityUsedFlag(use.flag);
  HideButton(use.button);
  // Comes last, because closing the tutorial hides the whole bar.
  if (tutorial_) CloseTutorial();
}

void BonusButtons::TriggerTripleCoins() { TriggerModifier({DoubleCoinsID, BonusButton::DoubleCoins, AbilityUsed::Mod2, true}); }
void BonusButtons::TriggerDiscount() { TriggerModifier({DiscountID, BonusButton::Discount, AbilityUsed::Mod4, false}); }
void BonusButtons::TriggerPowerDuration() {
  TriggerModifier({PowerDurationID, BonusButton::PowerDuration, AbilityUsed::Mod5, false});
}
void BonusButtons::TriggerCoinMeterSpeed() {
  TriggerModifier({CoinMeterSpeedID, BonusButton::CoinMeterSpeed, AbilityUsed::Mod1, false});
}
void BonusButtons::TriggerLuck() { TriggerModifier({LuckID, BonusButton::Luck, AbilityUsed::Mod3, false}); }

// The state checks come before the ticket is popped, so a journey refused by them costs nothing.
// The journey bypasses UseConsumable and therefore sets no ability flag.
bool BonusButtons::FastTravelTo(int destinationEnvironmentSetId) {
  PowerHost* host = PowerHost::Current();
  PlayerStats* player = Player();
  if (host == nullptr || player == nullptr || host->IsPaused() || host->IsDying() || host->IsDead()) return false;
  // The journey is the ticket's: without one left nothing starts.
  if (!PickupInventory::PopConsumable(*player, ConsumableStore::FastTravelTicketFor(destinationEnvironmentSetId))) {
    return false;
  }
  if (view_ != nullptr) view_->DisableFastTravelButton(destinationEnvironmentSetId);
  HideButton(BonusButton::HeadStart);
  HideButton(BonusButton::BigHeadStart);
  host->StartFastTravel(destinationEnvironmentSetId);
  if (view_ != nullptr) view_->CloseFastTravelButtons();
  return true;
}

// Standing in set 1 with tickets to 1 and 3, the result is 3; with a ticket to 1 alone it is -1.
int BonusButtons::FastTravelDestination(const PlayerStats& player, int currentEnvironmentSetId) {
  static constexpr int kDestinations[] = {1, 2, 3, 4};
  for (int destination : kDestinations) {
    if (destination == currentEnvironmentSetId) continue;
    if (PickupInventory::GetConsumableCount(player, ConsumableStore::FastTravelTicketFor(destination)) > 0) {
      return destination;
    }
  }
  return -1;
}

void BonusButtons::HideHeadStarts() {
  HideButton(BonusButton::HeadStart);
  HideButton(BonusButton::BigHeadStart);
}

void BonusButtons::HideDiscountButton() { HideButton(BonusButton::Discount); }

// Two records are kept: UsedAbilityFlags for the run and abilitiesUsed in the profile. Each is
// tested before the bits are added, so a repeat adds to neither statistic. An ability known to the
// profile but new to this run counts for UseAllInGamePowerups alone.
void BonusButtons::AddAbilityUsedFlag(AbilityUsed flag) {
  const int bits = AbilityBits(flag);
  if ((UsedAbilityFlags & bits) == 0) PickupStats::Add(PickupStat::UseAllInGamePowerups);
  UsedAbilityFlags |= bits;
  if (PlayerStats* player = Player()) {
    if ((player->abilitiesUsed & bits) == 0) PickupStats::Add(PickupStat::UseEverything);
    player->abilitiesUsed |= bits;
  }
}

void BonusButtons::UpdateGemCount() {
  if (const PlayerStats* player = Player(); player != nullptr && view_ != nullptr) view_->ShowGemCount(player->GetGemCount());
}

void BonusButtons::BeginTutorial(std::string settingKey, int consumableId) {
  tutorial_ = Tutorial{std::move(settingKey), consumableId};
}

void BonusButtons::CloseTutorial() {
  // Copied because the reset destroys the stored key. The caller must have checked that a tutorial
  // is running, since an empty optional may not be dereferenced.
  const Tutorial tutorial = *tutorial_;
  tutorial_.reset();
  if (PowerHost* host = PowerHost::Current()) host->EndBarTutorial();
  engine::PlayerPrefs::SetInt(tutorial.settingKey, 1);
  if (PlayerStats* player = Player()) PickupInventory::EarnConsumable(*player, tutorial.consumableId, 1);
  HideConsumableAndModifierButtonsNow();
}
