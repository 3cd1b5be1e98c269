/*
 * Forwards the run's questions and reports to the shared profile, which is looked up again on
 * every call, so it may appear or go away between calls. Without a profile, the getters fall back
 * to the base class's values and the writes are dropped. Folding in a run sets a flag that
 * BeginRun clears, so BeginRun has to come between two runs for the second to count.
 */
#include "game/run_profile_adapter.h"

#include "profile/game_profile.h"

namespace game {

GameProfile* RunProfileAdapter::Profile() { return GameProfile::SharedInstance(); }

// The RunProfile:: qualifier calls the base version directly; unqualified, the virtual call would
// come back here and recurse without end.
float RunProfileAdapter::GetMinSpeed() const { return Profile() ? Profile()->GetMinSpeed() : RunProfile::GetMinSpeed(); }
float RunProfileAdapter::GetMaxSpeed() const { return Profile() ? Profile()->GetMaxSpeed() : RunProfile::GetMaxSpeed(); }

float RunProfileAdapter::GetAcceleration() const {
  return Profile() ? Profile()->GetAcceleration() : RunProfile::GetAcceleration();
}

void RunProfileAdapter::GetAccelBands(float (&bands)[4], bool balloon) const {
  const GameProfile* p = Profile();
  if (p == nullptr) {
    RunProfile::GetAccelBands(bands, balloon);
    return;
  }
  const float ground[4] = {p->Accel1, p->Accel2, p->Accel3, p->Accel4};
  const float air[4] = {p->BalloonAccel1, p->BalloonAccel2, p->BalloonAccel3, p->BalloonAccel4};
  // All four bands come from one set: with balloon true, bands[0] is BalloonAccel1 and bands[3] is
  // BalloonAccel4.
  for (int i = 0; i < 4; ++i) bands[i] = balloon ? air[i] : ground[i];
}

float RunProfileAdapter::BalloonStartSpeed() const {
  return Profile() ? Profile()->BalloonStartSpeed : RunProfile::BalloonStartSpeed();
}

float RunProfileAdapter::BalloonMaxSpeed() const {
  return Profile() ? Profile()->BalloonMaxSpeed : RunProfile::BalloonMaxSpeed();
}

float RunProfileAdapter::GetCoinMeterFillCount() const {
  return Profile() ? Profile()->GetCoinMeterFillCount() : RunProfile::GetCoinMeterFillCount();
}

float RunProfileAdapter::GetGemChance() const {
  return Profile() ? Profile()->GetGemChance() : RunProfile::GetGemChance();
}

int RunProfileAdapter::GetScoreMultiplier() const {
  return Profile() ? Profile()->GetScoreMultiplier() : RunProfile::GetScoreMultiplier();
}

float RunProfileAdapter::DistanceToChangeDoubleCoins() const {
  return Profile() ? Profile()->GetDoubleCoinsDistance() : RunProfile::DistanceToChangeDoubleCoins();
}

float RunProfileAdapter::DistanceToChangeTripleCoins() const {
  return Profile() ? Profile()->GetTripleCoinsDistance() : RunProfile::DistanceToChangeTripleCoins();
}

void RunProfileAdapter::AddDeathThisSession() {
  if (GameProfile* p = Profile()) p->deathsPerSession += 1;
}

void RunProfileAdapter::ResetDeathsPerSession() {
  if (GameProfile* p = Profile()) p->deathsPerSession = 0;
}

void RunProfileAdapter::UpdateStatsForSession(int score, int coins, int gems, int distance) {
  GameProfile* p = Profile();
  // The flag is set only past this check, so a call made without a profile does not use up the
  // run's one fold.
  if (p == nullptr || foldedThisRun_) return;
  foldedThisRun_ = true;
  p->UpdateStatsForSession(score, coins, gems, distance);
}

void RunProfileAdapter::SetRandomSeed(int seed) {
  if (GameProfile* p = Profile()) p->Player().randomSeed = seed;
}

void RunProfileAdapter::Save() {
  GameProfile* p = Profile();
  // A missing profile counts as a failed save, and each call overwrites the previous outcome.
  lastSaveSucceeded_ = p != nullptr && p->Serialize();
}

}  // namespace game
