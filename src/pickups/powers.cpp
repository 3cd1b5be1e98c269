/*
 * Fires the powers and decides when each one stops counting as active. An activate() fetches the
 * current host, returns before changing anything if that or a profile it needs is absent, then
 * calls BasePower::activate(), works out Duration where it has one and starts the effect on the
 * host. After that update() is the check: timed powers ask the host whether the effect still runs,
 * hypnosis asks its own clock, and instant powers are over at the first call. The host, the bonus
 * bar and the profile are shared by all of them and looked up afresh at each firing.
 */
#include "pickups/powers.h"

#include "pickups/bonus_buttons.h"
#include "pickups/pickup_stats.h"
#include "pickups/power_host.h"
#include "profile/game_profile.h"
#include "common/safe_math.h"

namespace {

// The meter drain of the powers that act at once.
constexpr float kInstantDrainSeconds = 0.5f;
constexpr int kGemBonusGems = 5;
constexpr int kScoreBonusPoints = 1000;

GameProfile* Profile() { return GameProfile::SharedInstance(); }

// The common steps of a timed power once its duration is known.
void StartTimedEffect(PowerHost& host, float seconds, PickupStat stat, AbilityUsed flag) {
  host.AnimateCoinMeter(seconds);
  host.SetPowerUsed(seconds);
  PickupStats::Add(stat);
  MarkPowerAbility(flag);
}

}  // namespace

// The run's flags sit on the bonus bar and the lifetime flags on the player. The bar is marked
// before the profile is checked, so a missing one of the two does not stop the other from being
// recorded.
void MarkPowerAbility(AbilityUsed flag) {
  const int bits = AbilityBits(flag);
  if (BonusButtons* bar = BonusButtons::main()) bar->UsedAbilityFlags |= bits;
  GameProfile* profile = Profile();
  if (profile == nullptr) return;
  PlayerStats& player = profile->Player();
  // This test has to come before the OR below, or the bit would already be set and no first use
  // would be counted. With abilitiesUsed at 0b0101 and bits at 0b0010 the result is 0, so it
  // counts; the next use finds 0b0010 and adds nothing.
  if ((player.abilitiesUsed & bits) == 0) PickupStats::Add(PickupStat::UseEverything);
  player.abilitiesUsed |= bits;
}

bool DurationPower::update() {
  PowerHost* host = PowerHost::Current();
  // Several EffectRunning() overrides use PowerHost::Current() unchecked and rely on this null
  // test coming first.
  if (host == nullptr || !host->HasRunner()) return false;
  if (host->IsDead()) {
    // Death switches the power off, while a missing host or runner above only reports that nothing
    // runs and leaves the power's own state alone.
    deactivate();
    return false;
  }
  return EffectRunning();
}

bool InstantPower::update() {
  deactivate();
  return false;
}

InstaBoostPower::InstaBoostPower() {
  SetDefaults("InstaBoostPower", "Instant Boost", "Instant Boost when you fill the meter.", "storeItemBoost@2x", 5, 1000);
}

void InstaBoostPower::activate() {
  PowerHost* host = PowerHost::Current();
  GameProfile* profile = Profile();
  // The companion cannot reach a runner in the balloon; the power waits for solid ground.
  if (host == nullptr || profile == nullptr || host->IsOnBalloon()) return;
  BasePower::activate();
  const float distance = profile->GetBoostDistance();
  const float velocity = host->ModifiedMaxRunVelocity();
  // A boost is measured by distance, so its time is derived: a distance of 250 at a velocity of 25
  // gives 10 seconds. A velocity of zero or less gives 0 instead of a division by zero. The
  // seconds feed only the meter calls; the boost itself is started with the distance.
  Duration = velocity > 0.0f ? distance / velocity : 0.0;
  host->AnimateCoinMeter(static_cast<float>(Duration));
  host->StartBoost(distance);
  host->SetPowerUsed(static_cast<float>(Duration));
  PickupStats::Add(PickupStat::PowerupUsedBoost);
  MarkPowerAbility(AbilityUsed::Pow4);
}

// Needs a current host; update() has already returned when there is none.
bool InstaBoostPower::EffectRunning() const { return PowerHost::Current()->HasBoost(); }

InstaMagnetPower::InstaMagnetPower() {
  SetDefaults("InstaMagnetPower", "Instant Magnet", "Instant Magnet when you fill the meter.", "storeItemVacuum@2x", 5,
              1000);
}

void InstaMagnetPower::activate() {
  PowerHost* host = PowerHost::Current();
  GameProfile* profile = Profile();
  if (host == nullptr || profile == nullptr) return;
  BasePower::activate();
  // Read from the profile at each firing, so an artifact bought since the last one already counts.
  Duration = profile->GetMagnetDuration();
  host->StartVacuum(static_cast<float>(Duration));
  StartTimedEffect(*host, static_cast<float>(Duration), PickupStat::PowerupUsedMagnet, AbilityUsed::Pow5);
}

bool InstaMagnetPower::EffectRunning() const { return PowerHost::Current()->HasVacuum(); }

InstaPoofPower::InstaPoofPower() {
  SetDefaults("InstaPoofPower", "Instant Poof", "Instant Poof when you fill the meter.", "storeItemPoof@2x", 10, 1000);
}

void InstaPoofPower::activate() {
  PowerHost* host = PowerHost::Current();
  GameProfile* profile = Profile();
  if (host == nullptr || profile == nullptr) return;
  BasePower::activate();
  Duration = profile->GetPoofDuration();
  host->StartPoof(static_cast<float>(Duration));
  StartTimedEffect(*host, static_cast<float>(Duration), PickupStat::PowerupUsedPoof, AbilityUsed::Pow3);
}

bool InstaPoofPower::EffectRunning() const { return PowerHost::Current()->HasPoof(); }

InstaHypnosis::InstaHypnosis() {
  SetDefaults("InstaHypnosis", "Instant Hypnosis", "Instant Hypnosis when you fill the meter.",
              "storeItemHypnosis@2x", 15, 1000);
}

void InstaHypnosis::activate() {
  PowerHost* host = PowerHost::Current();
  GameProfile* profile = Profile();
  if (host == nullptr || profile == nullptr) return;
  BasePower::activate();
  host->PlaySound("qix_TimeClock_01");
  Duration = profile->GetHypnosisDuration();
  // Comes before TimeScale() is read below, so that the slowed scale is the one used. With 10 real
  // seconds and a scale of 0.5, the meter gets 5 game seconds.
  host->Hypnotize(static_cast<float>(Duration));
  // Game time runs at the slowed scale, so the meter and its closed window are given in game
  // time and both end with the real-time clock.
  const float gameSeconds = static_cast<float>(Duration) * host->TimeScale();
  host->AnimateCoinMeter(gameSeconds);
  host->SetPowerUsed(gameSeconds);
  PickupStats::Add(PickupStat::PowerupUsedHypnosis);
  realTimeLeft_ = static_cast<float>(Duration);
}

// Returns true while time is left. With 0.1 left, a tick of 0.25 goes below zero, is put back to 0
// and ends the slow motion; later ticks stop at the first test, so UnHypnotize() is called once
// for each firing that runs out.
bool InstaHypnosis::tickClock(float realDeltaTime) {
  if (realTimeLeft_ <= 0.0f) return false;
  realTimeLeft_ -= realDeltaTime;
  if (realTimeLeft_ > 0.0f) return true;
  realTimeLeft_ = 0.0f;
  if (PowerHost* host = PowerHost::Current()) host->UnHypnotize();
  return false;
}

InstaShieldPower::InstaShieldPower() {
  SetDefaults("InstaShieldPower", "Shield", "Helps protect you from obstacles", "storeItemVacuum@2x", 5, 1000);
}

void InstaShieldPower::activate() {
  PowerHost* host = PowerHost::Current();
  GameProfile* profile = Profile();
  if (host == nullptr || profile == nullptr) return;
  BasePower::activate();
  host->StartShield();
  // The buffed base value is handed over as the default, so a Percent artifact scales the buffed
  // figure: with 10 from ApplyBuff() and a Percent value of 0.2, the shield gets 12 seconds.
  Duration = profile->GetStatValue(StatType::ShieldDuration, ApplyBuff(baseValue_));
  host->SetShieldDuration(static_cast<float>(Duration));
}

bool InstaShieldPower::EffectRunning() const { return PowerHost::Current()->HasShield(); }

InstaCoinBonus::InstaCoinBonus() {
  SetDefaults("InstaCoinBonus", "Coin Bonus", "Instant Boost when you fill the meter.", "storeItemBoost@2x", 0, 1000);
}

void InstaCoinBonus::activate() {
  PowerHost* host = PowerHost::Current();
  if (host == nullptr) return;
  BasePower::activate();
  // Here Duration holds a number of coins, not seconds, which is why the meter below drains over
  // the fixed instant time.
  Duration = baseValue_;
  host->AddCoinsToScore(SafeMath::TruncateToInt(Duration));
  host->AnimateCoinMeter(kInstantDrainSeconds);
  host->PlayEffect("grab");
  MarkPowerAbility(AbilityUsed::Pow2);
}

InstaGemBonus::InstaGemBonus() {
  SetDefaults("InstaGemBonus", "Gem Bonus", "Instant Gem Bonus when you fill the meter.", "storeItemBoost@2x", 0, 1000);
}

void InstaGemBonus::activate() {
  PowerHost* host = PowerHost::Current();
  if (host == nullptr) return;
  BasePower::activate();
  Duration = ApplyGemmedUpgrade(baseValue_);
  host->AddGemsToScore(kGemBonusGems);
  host->PlaySound("qix_UI_Menu_levelUp");
  host->PlayEffect("grab");
}

InstaScoreBonus::InstaScoreBonus() {
  SetDefaults("InstaScoreBonus", "Score Bonus", "Instant Boost when you fill the meter.", "storeItemBoost@2x", 0, 1000);
}

void InstaScoreBonus::activate() {
  PowerHost* host = PowerHost::Current();
  if (host == nullptr) return;
  BasePower::activate();
  host->AddScore(kScoreBonusPoints);
  host->AnimateCoinMeter(kInstantDrainSeconds);
  host->PlaySound("qix_ScoreMultiplier_01");
  host->PlayEffect("scoreBonus");
  PickupStats::Add(PickupStat::PowerupUsedApprentice);
  MarkPowerAbility(AbilityUsed::Pow1);
}

InstaMagicWandPower::InstaMagicWandPower() {
  SetDefaults("InstaMagicWandPower", "Magic Wand", "Magic Wand that destroys baboons.", "storeItemBoost@2x", 0, 1000);
}

void InstaMagicWandPower::activate() {
  PowerHost* host = PowerHost::Current();
  if (host == nullptr) return;
  BasePower::activate();
  host->PlaySound("qix_MagicWand_01");
  host->AnimateCoinMeter(kInstantDrainSeconds);
  host->PlayEffect("wand");
  host->StartWandSweep(kWandReach);
  PickupStats::Add(PickupStat::PowerupUsedMagicWand);
  // Only one of the two calls is made. Without a bar, MarkPowerAbility() has no run flags to set
  // and records just the player's lifetime bit.
  if (BonusButtons* bar = BonusButtons::main()) {
    bar->AddAbilityUsedFlag(AbilityUsed::Pow6);
  } else {
    MarkPowerAbility(AbilityUsed::Pow6);
  }
}
