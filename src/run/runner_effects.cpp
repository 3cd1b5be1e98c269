/*
 * Runs the runner's boost, magnet, poof, shield and bubble, along with the warning flash and the
 * coin and gem awards. Update drives a frame: it moves the clock, fires delayed calls that are
 * due, counts down the timers and the boost, then steps the meter. State is split with the player,
 * whose HasShield, boostEffectHeld and bubbleActiveHeld mirror what is decided here and must be
 * kept in step. Boost and bubble end in two stages, the second through a delayed call, so a fresh
 * start has to cancel that call.
 */
#include "run/runner_effects.h"

#include <algorithm>
#include <cmath>

#include "common/bonus_item_proto_data.h"
#include "common/safe_math.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/run_hud.h"
#include "run/run_profile.h"

namespace {

// This is both the highest alpha and half the length of a pulse: alpha climbs from 0 to 0.55 and
// falls back over 1.1 units of flashClock.
constexpr float kFlashPeak = 0.55f;
// Measured on flashClock, not in seconds: at the slow rate of 2 per second it is reached after
// 1.75 seconds.
constexpr float kFlashFastAfter = 3.5f;
constexpr float kPoofSoundMinDistance = 10.0f;

float PingPong(float t, float length) {
  const float period = 2.0f * length;
  // With length 0.55 the period is 1.1, so t = 0.7 folds back to 0.4. The input must not be
  // negative, since fmod keeps its sign; flashClock starts at 0 and grows.
  const float m = std::fmod(t, period);
  return m <= length ? m : period - m;
}

}  // namespace

RunnerEffects::RunnerEffects(GamePlayer& player) : player_(player) {
  pending_.reserve(8);
  due_.reserve(8);
}

RunnerEffects::~RunnerEffects() = default;

// ---------------------------------------------------------------- delayed calls

void RunnerEffects::Schedule(Pending call, float seconds) {
  // Removing the old entry first keeps at most one per call, so scheduling again restarts the
  // countdown rather than firing twice.
  Cancel(call);
  pending_.push_back({call, seconds});
}

void RunnerEffects::Cancel(Pending call) {
  std::erase_if(pending_, [call](const PendingCall& p) { return p.call == call; });
}

bool RunnerEffects::IsScheduled(Pending call) const {
  return std::any_of(pending_.begin(), pending_.end(), [call](const PendingCall& p) { return p.call == call; });
}

void RunnerEffects::RunPending(float dt) {
  for (auto& p : pending_) p.timeLeft -= dt;
  // Due calls are copied out and removed before they run, because handlers may schedule or cancel
  // and so change pending_ during the walk. It follows that cancelling a call already in this
  // batch does not stop it.
  due_.clear();
  for (const auto& p : pending_) {
    if (p.timeLeft <= 0.0f) due_.push_back(p);
  }
  std::erase_if(pending_, [](const PendingCall& p) { return p.timeLeft <= 0.0f; });
  for (const auto& p : due_) {
    switch (p.call) {
      case Pending::EndBoostPart2: EndBoostPart2(); break;
      case Pending::KestorRendOff: KestorRendOff(); break;
      case Pending::BubbleEnd: FinishBubble(); break;
    }
  }
}

// ---------------------------------------------------------------- frame

void RunnerEffects::Reset() {
  // Delayed calls go first, so that no ending left from before fires after the reset.
  pending_.clear();
  ResetBonusTypeEffect(BonusItemType::None);
  boostEnding = false;
  kestorRendererOn = false;
  player_.HasSuperBoost = false;
  player_.HasFastTravel = false;
  player_.IsMegaBoost = false;
  FastTravelDistance = 0.0f;
  EndQixFlash();
  Meter.CancelPendingFills();
  // The clock is not zeroed by a reset, so the end of the power window is set to the present
  // moment rather than to 0.
  Meter.timePowerWillBeInUse = gameTime;
}

void RunnerEffects::Update(float dt) {
  // RunPowerHost::GameTime returns this clock when effects exist. It moves only here, by dt, so
  // times taken from it should not be compared with the controller's TimeNow.
  gameTime += dt;
  RunPending(dt);
  StepTimers(dt);
  StepBoost(dt);
  // Past the threshold the clock runs 4.5 times as fast, so a pulse shrinks from 0.55 seconds to
  // about 0.12.
  if (flashing) flashClock += (flashClock > kFlashFastAfter ? 9.0f : 2.0f) * dt;
  Meter.Step(dt);
}

void RunnerEffects::StepTimers(float dt) {
  const bool dying = player_.dying;
  // A stumble the shield absorbed ended it on the runner.
  if (!player_.HasShield) mbBonusTypeShieldEffect = false;
  if (mbBonusTypeVacuumEffect) {
    if (dying) {
      // Dying does not switch the magnet off by itself: it empties the time, and the check below
      // ends the effect the usual way in the same frame. Poof and shield follow the same pattern.
      VacuumDuration = 0.0f;
      Meter.ResetCoinCountForBonus();
    }
    VacuumDuration -= dt;
    if (VacuumDuration <= 0.0f) ResetVacuumData();
  }
  if (player_.HasPoof) {
    if (dying) {
      player_.PoofTimeLeft = 0.0f;
      Meter.ResetCoinCountForBonus();
    }
    player_.PoofTimeLeft -= dt;
    if (player_.PoofTimeLeft <= 0.0f) EndPoof();
  }
  if (mbBonusTypeShieldEffect) {
    if (dying) {
      ShieldDuration = 0.0f;
      Meter.ResetCoinCountForBonus();
    }
    ShieldDuration -= dt;
    // The comparison is strict, so a shield with exactly 0 left lasts until the next step, while
    // magnet and poof end at 0.
    if (ShieldDuration < 0.0f) mbBonusTypeShieldEffect = false;
  }
  // The flag travels both ways: a shield lost on the runner was taken over at the top, and one
  // that ran out here is now passed back. Swapping the two steps would revive an absorbed shield.
  player_.HasShield = mbBonusTypeShieldEffect;
  // While the bubble pops, the countdown rests, since the delayed BubbleEnd decides when
  // invincibility stops.
  if (player_.HasInvincibility && !isEndingBubble) {
    InvincibilityTimeLeft -= dt;
    // Without the flashing test the flash would restart each frame and its clock would hardly
    // leave 0.
    if (InvincibilityTimeLeft < kBubbleFlashFrom && HasVelsasBubble && !flashing) DoQixFlash();
    if (InvincibilityTimeLeft < 0.0f) EndVelsasBubble();
  }
  player_.bubbleActiveHeld = IsBubbleActive();
}

void RunnerEffects::StepBoost(float dt) {
  // During the ending the boost flag is still set, so boostEnding is what keeps the slow-down from
  // running again before EndBoostPart2.
  if (!mbBonusTypeBoostEffect || boostEnding) return;
  if (player_.dying) {
    // With nothing left, the last check of this same call ends the boost.
    SetBoostDistanceLeft(0.0f);
    Meter.ResetCoinCountForBonus();
  }
  if (BoostDistanceLeft() < player_.BoostStartSlowDownDistance) {
    if (!flashing) DoQixFlash();
    // The companion lets go gently: the runner lands at its exit speed, not with a jolt.
    const float speed = player_.getRunVelocity();
    const float target = BoostExitSpeed();
    const float step = kBoostSlowDownRate * dt;
    // The max and min stop the speed at the target: with target 10 and step 2, 11 becomes 10 and 7
    // becomes 9.
    const float eased = speed > target ? std::max(target, speed - step) : std::min(target, speed + step);
    if (eased != speed && !player_.dying && !player_.IsDead) player_.SetPlayerVelocity(eased);
  }
  if (BoostDistanceLeft() <= 0.0f) EndBoost();
}

// ---------------------------------------------------------------- boost

float RunnerEffects::BoostDistanceLeft() const {
  return player_.boostDistanceLeft + (player_.HasSuperBoost ? HeadStartUpgradeDistance : 0.0f);
}

void RunnerEffects::SetBoostDistanceLeft(float distance) {
  // The exact inverse of BoostDistanceLeft: with a super boost and an upgrade distance of 100,
  // setting 250 stores 150, and reading gives 250 again.
  player_.boostDistanceLeft = distance - (player_.HasSuperBoost ? HeadStartUpgradeDistance : 0.0f);
}

void RunnerEffects::SyncBoostFlags() { player_.boostEffectHeld = mbBonusTypeBoostEffect; }

void RunnerEffects::StartBoost(float distance) {
  // A boost that is ending may be renewed; only a running one refuses.
  if (player_.dying || player_.IsDead || (mbBonusTypeBoostEffect && !boostEnding)) return;
  if (HasVelsasBubble) EndVelsasBubble();
  // The ending of the last boost is over, with everything it had scheduled: otherwise its
  // flag would block the next `EndBoost` and the boost would never end.
  Cancel(Pending::EndBoostPart2);
  Cancel(Pending::KestorRendOff);
  boostEnding = false;
  Show("BoostTexture");
  // BoostExitSpeed uses this value later, so it is taken before the boost is marked active. A
  // boost renewed during an ending takes the speed of that moment.
  VelocityBeforeBoost = player_.getRunVelocity();
  player_.newPlayerY = 0.0f;
  player_.timeInAir = 0.0f;
  kestorRendererOn = true;
  Show("Kestor:Grab");
  Show("Runner:kPickedUp");
  if (InTutorial()) {
    // The tutorial ignores the requested distance and uses its fixed one.
    SetBoostDistanceLeft(kTutorialBoostDistance);
    if (kestorPowerUsed != nullptr) *kestorPowerUsed = true;
  } else {
    SetBoostDistanceLeft(distance);
  }
  mbBonusTypeBoostEffect = true;
  SyncBoostFlags();
  Show("BoostTrail:on");
  Show("activate_kestor");
  if (player_.NoStumble) Show("StumbleProof:hide");
}

void RunnerEffects::EndBoost() {
  if (boostEnding) return;
  // Fast travel or a super boost may be ended even when the boost flag itself is off.
  if (!mbBonusTypeBoostEffect && !player_.HasFastTravel && !player_.HasSuperBoost) return;
  // Only this marker changes now. The boost flag stays set until EndBoostPart2, so IsInvicible
  // keeps answering true while the runner is put down.
  boostEnding = true;
  Show("Kestor:Release");
  Schedule(Pending::KestorRendOff, kCompanionOffSeconds);
  Show("Runner:kPutDown");
  Show("BoostTrail:off");
  Schedule(Pending::EndBoostPart2, kBoostEndSeconds);
}

void RunnerEffects::EndBoostPart2() {
  Show("NormalTexture");
  mbBonusTypeBoostEffect = false;
  // The field is zeroed directly while HasSuperBoost may still be on; once that flag is cleared
  // below, BoostDistanceLeft reads 0 as well.
  player_.boostDistanceLeft = 0.0f;
  SyncBoostFlags();
  player_.SetPlayerVelocity(BoostExitSpeed());
  player_.HasSuperBoost = false;
  player_.IsMegaBoost = false;
  boostEnding = false;
  if (player_.NoStumble) Show("StumbleProof:restart");
  Cancel(Pending::EndBoostPart2);
  EndQixFlash();
}

float RunnerEffects::BoostExitSpeed() const {
  // The runner never leaves a boost below the headstart minimum: entering at 6 with a minimum of 9
  // gives 9, entering at 12 gives 12.
  return std::max(player_.playerSpeedMinAfterHeadstart, VelocityBeforeBoost);
}

// Read at every boost: the tutorial may have ended since the run started.
bool RunnerEffects::InTutorial() const { return player_.Controller != nullptr && player_.Controller->IsTutorialMode; }

void RunnerEffects::StartFastTravel(int destinationEnvSetId) {
  if (player_.Stats != nullptr) player_.Stats->AddToGenericStat("FastTraveled", 1.0f);
  player_.HasFastTravel = true;
  FastTravelDistance = 0.0f;
  FastTravelDestinationEnvironmentSetId = destinationEnvSetId;
  StartBoost(kFastTravelDistance);
}

void RunnerEffects::EndFastTravel() {
  if (!player_.HasFastTravel) return;
  // Cleared before the call, so EndBoost goes ahead only if a boost or super boost is on.
  player_.HasFastTravel = false;
  EndBoost();
}

// ---------------------------------------------------------------- magnet, poof, shield

void RunnerEffects::StartVacuum(float duration) {
  if (mbBonusTypeVacuumEffect) {
    // A second magnet replaces the time left instead of adding to it: 3 seconds left and a new 10
    // make 10.
    VacuumDuration = duration;
    return;
  }
  HasVacuum = mbBonusTypeVacuumEffect = true;
  VacuumDuration = duration;
  Show("Magnet:on");
}

void RunnerEffects::ResetVacuumData() {
  // Remembered before the flags are cleared, so that resetting an idle magnet neither closes
  // another power's window nor shows an ending.
  const bool wasOn = mbBonusTypeVacuumEffect;
  HasVacuum = mbBonusTypeVacuumEffect = false;
  VacuumDuration = 0.0f;
  if (wasOn) Meter.ClosePowerWindow();
  if (wasOn) Show("Magnet:off");
}

void RunnerEffects::StartPoof(float duration) {
  if (IsInvicible()) {
    // Under a bubble or boost only the time is stored and HasPoof is left alone, so a running poof
    // is refreshed but none begins.
    player_.PoofTimeLeft = duration;
    return;
  }
  player_.HasPoof = true;
  player_.PoofTimeLeft = duration;
  Show("Poof:on");
  if (player_.NoStumble) Show("StumbleProof:pause");
}

void RunnerEffects::EndPoof() {
  player_.HasPoof = false;
  player_.PoofTimeLeft = 0.0f;
  Meter.ClosePowerWindow();
  Show("Poof:break");
  if (player_.NoStumble) Show("StumbleProof:restart");
}

void RunnerEffects::ResetPoofData() {
  const float run = player_.Controller != nullptr ? player_.Controller->DistanceTraveled : 0.0f;
  // This reset leaves the power window alone, unlike EndPoof, and stays quiet within the first 10
  // units of distance.
  if (run > kPoofSoundMinDistance && player_.HasPoof) Show("qix_Poof_deactivate");
  player_.HasPoof = false;
  player_.PoofTimeLeft = 0.0f;
}

void RunnerEffects::StartShield() {
  // Unlike the magnet, a shield that is already on keeps its remaining time.
  if (mbBonusTypeShieldEffect) return;
  mbBonusTypeShieldEffect = true;
  player_.HasShield = true;
  ShieldDuration = ShieldDurationBoost;
}

// ---------------------------------------------------------------- bubble and invincibility

void RunnerEffects::StartVelsasBubble(float time) {
  // A new bubble outlives the old one's pop: its pending end would cut this one short.
  Cancel(Pending::BubbleEnd);
  isEndingBubble = false;
  EndQixFlash();
  player_.HasInvincibility = true;
  InvincibilityTimeLeft = time;
  HasVelsasBubble = true;
  player_.bubbleActiveHeld = true;
  Show("Bubble:on");
  Show("Runner:kFloating");
}

void RunnerEffects::EndVelsasBubble() {
  // A second call would reschedule BubbleEnd and push the end further away.
  if (isEndingBubble) return;
  if (!player_.IsOnBalloon) Show("Bubble:pop");
  isEndingBubble = true;
  // The bubble stops counting as active at once, yet HasInvincibility holds until FinishBubble, so
  // the runner is still covered during the pop.
  player_.bubbleActiveHeld = false;
  Schedule(Pending::BubbleEnd, kBubbleEndSeconds);
}

void RunnerEffects::FinishBubble() {
  HasVelsasBubble = false;
  player_.HasInvincibility = false;
  InvincibilityTimeLeft = 0.0f;
  if (player_.NoStumble) Show("StumbleProof:restart");
  isEndingBubble = false;
  player_.bubbleActiveHeld = false;
  EndQixFlash();
}

void RunnerEffects::ResetVelsasBubbleData() {
  // A reset drops the bubble outright, with no pop, so its delayed end must go too.
  Cancel(Pending::BubbleEnd);
  HasVelsasBubble = isEndingBubble = false;
  player_.HasInvincibility = false;
  player_.bubbleActiveHeld = false;
  InvincibilityTimeLeft = 0.0f;
}

// ---------------------------------------------------------------- the rest

void RunnerEffects::Hypnotize(float) {
  if (TimeScale != nullptr) *TimeScale = 0.5f;
}

void RunnerEffects::UnHypnotize() {
  if (TimeScale != nullptr) *TimeScale = 1.0f;
}

bool RunnerEffects::IsInvicible() const { return player_.HasInvincibility || mbBonusTypeBoostEffect; }

bool RunnerEffects::HasBonusEffect(BonusItemType type) const {
  switch (type) {
    case BonusItemType::Vacuum: return mbBonusTypeVacuumEffect;
    case BonusItemType::Boost: return mbBonusTypeBoostEffect;
    case BonusItemType::Poof: return player_.HasInvincibility;
    case BonusItemType::Shield: return mbBonusTypeShieldEffect;
    default: return false;
  }
}

void RunnerEffects::ResetBonusTypeEffect(BonusItemType type) {
  // None stands for all the effects here. The bubble has no type of its own in this method and is
  // cleared only in that case.
  const bool all = type == BonusItemType::None;
  if (all || type == BonusItemType::Vacuum) ResetVacuumData();
  if (all || type == BonusItemType::Boost) {
    Show("NormalTexture");
    mbBonusTypeBoostEffect = false;
    SyncBoostFlags();
  }
  if (all || type == BonusItemType::Poof) ResetPoofData();
  if (all || type == BonusItemType::Shield) {
    mbBonusTypeShieldEffect = false;
    player_.HasShield = false;
  }
  if (all) ResetVelsasBubbleData();
}

void RunnerEffects::DoQixFlash() {
  flashing = true;
  flashClock = 0.0f;
}

void RunnerEffects::EndQixFlash() {
  flashing = false;
  flashClock = 0.0f;
}

float RunnerEffects::FlashAlpha() const { return flashing ? PingPong(flashClock, kFlashPeak) : 0.0f; }

// ---------------------------------------------------------------- coins and gems

void RunnerEffects::AddCoinsToScore(int count) {
  if (count < 1) return;
  // The multiplied amount goes to both the total and the statistic: multiplier 2 and count 5 give
  // 10. Multiplication and addition each stop at the int limit. The coin sound plays once per
  // call, whatever the count.
  const std::int32_t coins = SafeMath::SaturatingMultiply(coinMultiplierBoost, count);
  player_.CoinCountTotal = SafeMath::SaturatingAdd(player_.CoinCountTotal, coins);
  if (player_.Stats != nullptr) player_.Stats->AddToGenericStat("CollectCoins", static_cast<float>(coins));
  if (player_.Audio != nullptr) player_.Audio->PlayCoin(true);
}

void RunnerEffects::AddCoinsInstantly(int count) {
  // Negative counts are allowed and the total stops at 0: 30 coins less 50 leaves 0. No multiplier
  // or sound applies, and only gains reach the statistic.
  player_.CoinCountTotal = std::max(0, SafeMath::SaturatingAdd(player_.CoinCountTotal, count));
  if (count > 0 && player_.Stats != nullptr) player_.Stats->AddToGenericStat("CollectCoins", static_cast<float>(count));
}

void RunnerEffects::AddGemsToScore(int count) {
  player_.GemCountTotal = SafeMath::SaturatingAdd(player_.GemCountTotal, count);
  RememberEarlyGem();
}

void RunnerEffects::RememberEarlyGem() {
  GameController* controller = player_.Controller;
  if (controller == nullptr || controller->Prefs == nullptr) return;
  const BonusItemProtoData* settings =
      controller->BonusSettings != nullptr ? controller->BonusSettings : BonusItemProtoData::SharedInstance;
  constexpr float kAuthoredGemSpacing = 500.0f;
  // With a spacing of 500, a gem taken at distance 320 sets the preference and one taken at 500
  // does not.
  const float gemSpacing = settings != nullptr ? settings->MinDistanceBetweenGems : kAuthoredGemSpacing;
  // A gem before the track's own gem spacing was reached means the player has met gems.
  if (controller->DistanceTraveled < gemSpacing) controller->Prefs->SetInt("GemsTutorial", 1);
}
