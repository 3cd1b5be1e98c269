/*
 * Passes what the powers and the coin meter ask for on to the run controller, the runner or the
 * runner's timed effects, and keeps no run state of its own. For a request that both can serve,
 * the effects object is tried first and the runner's plain fields stand in; some requests, such as
 * the magnet or fast travel, do nothing without effects. The HUD, audio and statistics are
 * optional, so they are tested for null at each use. Controller and runner are held by reference
 * and must outlive this object.
 */
#include "run/run_power_host.h"

#include "common/bonus_item_proto_data.h"
#include "common/safe_math.h"
#include "profile/game_profile.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_profile.h"
#include "run/runner_effects.h"

RunPowerHost::RunPowerHost(GameController& controller, GamePlayer& runner) : controller_(controller), runner_(runner) {}

bool RunPowerHost::IsPaused() const { return controller_.IsPaused; }
bool RunPowerHost::IsDying() const { return runner_.dying; }
bool RunPowerHost::IsDead() const { return runner_.IsDead; }
bool RunPowerHost::IsFalling() const { return runner_.IsFalling; }
bool RunPowerHost::IsOnBalloon() const { return runner_.IsOnBalloon; }
bool RunPowerHost::IsOnTransitionTunnel() const {
  // The null test comes first, so a runner with no piece under it counts as outside a tunnel.
  return runner_.OnTrackPiece != nullptr && runner_.OnTrackPiece->IsTransitionTunnel();
}
bool RunPowerHost::IsTutorialRun() const { return controller_.IsTutorialMode; }
float RunPowerHost::DistanceTraveled() const { return controller_.DistanceTraveled; }

// ---------------------------------------------------------------- effects

bool RunPowerHost::HasBoost() const {
  return runner_.Effects != nullptr ? runner_.Effects->HasBoost() : runner_.HasBoostEffect();
}
bool RunPowerHost::HasSuperBoost() const { return runner_.HasSuperBoost; }
bool RunPowerHost::HasVacuum() const { return runner_.Effects != nullptr && runner_.Effects->HasVacuum; }
bool RunPowerHost::HasPoof() const { return runner_.HasPoof; }
bool RunPowerHost::HasShield() const {
  return runner_.Effects != nullptr ? runner_.Effects->HasShield() : runner_.HasShield;
}
float RunPowerHost::ModifiedMaxRunVelocity() const { return runner_.getModfiedMaxRunVelocity(); }

void RunPowerHost::StartBoost(float distance) { runner_.StartBoost(distance); }
// RunnerEffects subtracts HeadStartUpgradeDistance when it stores a boost distance and adds it
// when it reads one, both only while this flag is on. Flipping the flag in mid-boost therefore
// shifts the distance left by that amount.
void RunPowerHost::SetSuperBoost(bool on) { runner_.HasSuperBoost = on; }

void RunPowerHost::StartVacuum(float seconds) {
  if (runner_.Effects != nullptr) runner_.Effects->StartVacuum(seconds);
}

void RunPowerHost::StartPoof(float seconds) {
  // Returning the void call leaves the method here, so the two fields below are written only when
  // there are no effects to manage them.
  if (runner_.Effects != nullptr) return runner_.Effects->StartPoof(seconds);
  runner_.HasPoof = true;
  runner_.PoofTimeLeft = seconds;
}

void RunPowerHost::StartShield() {
  if (runner_.Effects != nullptr) return runner_.Effects->StartShield();
  runner_.HasShield = true;
}

void RunPowerHost::SetShieldDuration(float seconds) {
  // RunnerEffects::StartShield fills in its own duration when it turns the shield on, so a custom
  // duration has to be set after StartShield or it is overwritten.
  if (runner_.Effects != nullptr) runner_.Effects->ShieldDuration = seconds;
}

void RunPowerHost::StartNoStumble() { runner_.NoStumble = true; }

void RunPowerHost::StartFastTravel(int destinationEnvironmentSetId) {
  if (runner_.Effects != nullptr) runner_.Effects->StartFastTravel(destinationEnvironmentSetId);
}

void RunPowerHost::Hypnotize(float seconds) {
  // The seconds start no countdown on either path. Half speed lasts until something writes the
  // time scale again, as UnHypnotize does.
  if (runner_.Effects != nullptr) return runner_.Effects->Hypnotize(seconds);
  controller_.TimeScale = 0.5f;
}

void RunPowerHost::UnHypnotize() {
  if (runner_.Effects != nullptr) return runner_.Effects->UnHypnotize();
  controller_.TimeScale = 1.0f;
}

float RunPowerHost::TimeScale() const { return controller_.TimeScale; }

void RunPowerHost::SetPowerUsed(float seconds) {
  if (runner_.Effects != nullptr) runner_.Effects->SetPowerUsed(seconds);
}

void RunPowerHost::StartWandSweep(float reach) {
  // Calling an empty std::function throws std::bad_function_call, so the hook is tested first.
  if (onWandSweep) onWandSweep(reach);
}

// ---------------------------------------------------------------- score

void RunPowerHost::AddCoinsToScore(int count) {
  if (runner_.Effects != nullptr) return runner_.Effects->AddCoinsToScore(count);
  if (count >= 1) runner_.CoinCountTotal = SafeMath::SaturatingAdd(runner_.CoinCountTotal, count);
}

void RunPowerHost::AddGemsToScore(int count) {
  if (runner_.Effects != nullptr) return runner_.Effects->AddGemsToScore(count);
  // Gem counts are not screened as coin counts are, so a negative count lowers the total.
  runner_.GemCountTotal = SafeMath::SaturatingAdd(runner_.GemCountTotal, count);
}

void RunPowerHost::AddScore(int points) { runner_.AddScore(points); }

void RunPowerHost::RaiseScoreMultiplier(int amount) {
  runner_.scoreMultiplier = SafeMath::SaturatingAdd(runner_.scoreMultiplier, amount);
}

// ---------------------------------------------------------------- the meter

float RunPowerHost::CoinCountForBonus() const { return runner_.PowerMeterPoints(); }
int RunPowerHost::CoinCountForBonusThreshold() const { return runner_.PowerMeterThreshold(); }
void RunPowerHost::ResetCoinCountForBonus() { runner_.ResetCoinCountForBonus(); }

void RunPowerHost::SetPowerProgress(float fraction) {
  if (controller_.Hud != nullptr) controller_.Hud->SetPowerProgress(fraction);
}

// The one-argument overload in the header also arrives here, with an end value of 0.
void RunPowerHost::AnimateCoinMeter(float seconds, float endValue) {
  if (controller_.Hud != nullptr) controller_.Hud->AnimateCoinMeter(seconds, endValue);
}

void RunPowerHost::ShowPowerReady() {
  if (controller_.Hud != nullptr) controller_.Hud->ShowPowerReady();
}

void RunPowerHost::FadePowerGlow() {
  if (controller_.Hud != nullptr) controller_.Hud->FadePowerGlow();
}

void RunPowerHost::SetUpUpgradeData() {
  // The controller's own settings win over the shared ones. Both distances are written into the
  // chosen object itself, so other readers of the shared instance see them too. Without a profile
  // the settings keep the values they had.
  BonusItemProtoData* bonus = controller_.BonusSettings != nullptr ? controller_.BonusSettings : BonusItemProtoData::SharedInstance;
  if (bonus == nullptr || controller_.Profile == nullptr) return;
  bonus->DistanceToChangeDoubleCoins = controller_.Profile->DistanceToChangeDoubleCoins();
  bonus->DistanceToChangeTripleCoins = controller_.Profile->DistanceToChangeTripleCoins();
}

// ---------------------------------------------------------------- tutorial and presentation

void RunPowerHost::MarkTutorialPowerUsed() { controller_.tutorialPowerUsed = true; }
void RunPowerHost::HideAbilityTutorialPrompt() { controller_.abilityTutorialOn = false; }
// This writes the controller's time scale directly, so slow motion in force there ends as well.
void RunPowerHost::EndBarTutorial() { controller_.TimeScale = 1.0f; }

void RunPowerHost::PlaySound(std::string_view clip) {
  if (controller_.Audio != nullptr) controller_.Audio->PlayClip(clip, 1.0f, 1.0f);
}

void RunPowerHost::PlayEffect(std::string_view effect) {
  if (runner_.Effects != nullptr && runner_.Effects->View != nullptr) runner_.Effects->View->Show(effect);
}

// ---------------------------------------------------------------- PowerMeterHost

float RunPowerHost::GameTime() const { return runner_.Effects != nullptr ? runner_.Effects->gameTime : controller_.TimeNow; }

float RunPowerHost::CoinMeterFillRate() const {
  // The rate comes from the shared game profile, not from the controller's Profile that
  // SetUpUpgradeData reads. Without one the meter fills at rate 1.
  GameProfile* profile = GameProfile::SharedInstance();
  return profile != nullptr ? profile->GetCoinMeterFillRate() : 1.0f;
}

int RunPowerHost::ScoreMultiplier() const { return runner_.scoreMultiplier; }
void RunPowerHost::CreateOrShowPower() { controller_.powerDriver.CreateOrShowPower(); }
// The extra true argument sets this apart from AddScore, which leaves that argument at its
// default.
void RunPowerHost::AddScoreDirect(std::int32_t points) { runner_.AddScore(points, true); }

void RunPowerHost::AddToGenericStat(std::string_view stat, float amount) {
  if (controller_.Stats != nullptr) controller_.Stats->AddToGenericStat(stat, amount);
}
