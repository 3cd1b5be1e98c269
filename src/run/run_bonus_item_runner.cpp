/*
 * Connects collected items to the run by reading state from the controller and the runner and
 * passing rewards on to whichever object keeps them. Rewards go through the runner's Effects when
 * there is one; without it, coins, gems and the poof are written straight to the runner's fields,
 * while meter, vacuum and visual requests are dropped. Tuning getters ask the profile and fall
 * back to the base class. Nothing is cached, so a collaborator attached or removed later takes
 * effect at the next call.
 */
#include "run/run_bonus_item_runner.h"

#include "pickups/bonus_item_counts.h"
#include "common/safe_math.h"
#include "profile/game_profile.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/run_profile.h"
#include "run/run_track.h"
#include "run/runner_effects.h"
#include "track/track_piece.h"

namespace {

// Looked up afresh on each use and may be null, so callers test it before asking for anything.
GameProfile* Profile() { return GameProfile::SharedInstance(); }

}  // namespace

// Only references are kept, so the controller and the runner must outlive this object.
RunBonusItemRunner::RunBonusItemRunner(GameController& controller, GamePlayer& runner)
    : controller_(controller), runner_(runner) {}

bool RunBonusItemRunner::IsPaused() const { return controller_.IsPaused; }
bool RunBonusItemRunner::IsDead() const { return runner_.IsDead; }
bool RunBonusItemRunner::IsTutorialMode() const { return controller_.IsTutorialMode; }
bool RunBonusItemRunner::IsOnBalloon() const { return runner_.IsOnBalloon; }
glm::vec3 RunBonusItemRunner::CharacterModelPosition() const { return runner_.CharacterModelPosition(); }

bool RunBonusItemRunner::HasBonusEffect(BonusItemType type) const {
  return runner_.Effects != nullptr && runner_.Effects->HasBonusEffect(type);
}

float RunBonusItemRunner::DistanceTraveled() const { return controller_.DistanceTraveled; }

int RunBonusItemRunner::CurrentEnvironmentSetId() const {
  // Without a track the answer is set 1, so callers still get a usable id.
  return controller_.Track != nullptr ? controller_.Track->CurrentEnvironmentSetId() : 1;
}

// Reads the same per-run counts that CountCollected fills, so a coin shows up here only after that
// call. The three coin types are summed, so a single double coin (0 + 1 + 0) is enough.
bool RunBonusItemRunner::HasCollectedCoinThisRun() const {
  const auto& counts = controller_.collectedBonusItemPerRun;
  return BonusItemCounts::Get(counts, BonusItemType::Coin) + BonusItemCounts::Get(counts, BonusItemType::CoinDouble) +
             BonusItemCounts::Get(counts, BonusItemType::CoinTriple) >
         0;
}

void RunBonusItemRunner::AddScore(int points) { runner_.AddScore(points); }

void RunBonusItemRunner::AddCoinsToScore(int count) {
  // Restarted before the branch, so the time since the last coin is cleared whichever path handles
  // the count, even for a count of zero.
  controller_.TimeSinceLastCoin = 0.0f;
  if (runner_.Effects != nullptr) return runner_.Effects->AddCoinsToScore(count);
  // Reached only without Effects, so coins are not counted twice. Counts below one change nothing,
  // and the saturating add stops at the integer limit instead of wrapping.
  if (count >= 1) runner_.CoinCountTotal = SafeMath::SaturatingAdd(runner_.CoinCountTotal, count);
}

void RunBonusItemRunner::AddGemsToScore(int count) {
  if (runner_.Effects != nullptr) return runner_.Effects->AddGemsToScore(count);
  runner_.GemCountTotal = SafeMath::SaturatingAdd(runner_.GemCountTotal, count);
}

void RunBonusItemRunner::AddPointsToPowerMeter(float points) {
  if (runner_.Effects != nullptr) runner_.Effects->Meter.AddPointsToPowerMeter(points);
}

void RunBonusItemRunner::QueueMeterFill(const BonusItemHandle& item, bool wasCoin) {
  if (runner_.Effects != nullptr) runner_.Effects->Meter.QueueCoinFill(item, wasCoin);
}

void RunBonusItemRunner::StartVacuum(float seconds) {
  if (runner_.Effects != nullptr) runner_.Effects->StartVacuum(seconds);
}

void RunBonusItemRunner::StartBoost(float distance) { runner_.StartBoost(distance); }

// Without Effects the flag and timer are set directly, and a second poof replaces the time left: 3
// seconds remaining and a new 5 gives 5, not 8.
void RunBonusItemRunner::StartPoof(float seconds) {
  if (runner_.Effects != nullptr) return runner_.Effects->StartPoof(seconds);
  runner_.HasPoof = true;
  runner_.PoofTimeLeft = seconds;
}

void RunBonusItemRunner::CountCollected(BonusItemType type) {
  BonusItemCounts::Add(controller_.collectedBonusItemPerRun, type);
}

void RunBonusItemRunner::AddToGenericStat(std::string_view stat, float amount) {
  // Without a stats object the amount is dropped, not kept for later.
  if (controller_.Stats != nullptr) controller_.Stats->AddToGenericStat(stat, amount);
}

void RunBonusItemRunner::SetGenericStat(std::string_view stat, float value) {
  if (controller_.Stats != nullptr) controller_.Stats->SetGenericStat(stat, value);
}

// The sum belongs to TrackPiece as a class, not to one piece, so penalties of 10 and 15 raise it
// by 25 in total.
void RunBonusItemRunner::AddGemSpacingPenalty(float distance) { TrackPiece::gemReductionValue += distance; }

void RunBonusItemRunner::AddChanceToken() {
  // Counted for the run even when there is no profile to credit.
  ChanceTokensThisRun += 1;
  // The token is the player's, for the card-flip screen after the run.
  if (GameProfile* profile = Profile()) profile->Player().AddChanceToken();
}

// ---------------------------------------------------------------- tuning

float RunBonusItemRunner::GetMagnetDuration() const {
  GameProfile* profile = Profile();
  // The fallback names the base class explicitly: an unqualified call would dispatch back to this
  // override and recurse without end. The getters below follow the same pattern.
  return profile != nullptr ? profile->GetMagnetDuration() : BonusItemRunner::GetMagnetDuration();
}

float RunBonusItemRunner::GetBoostDistance() const {
  GameProfile* profile = Profile();
  return profile != nullptr ? profile->GetBoostDistance() : BonusItemRunner::GetBoostDistance();
}

float RunBonusItemRunner::GetPoofDuration() const {
  GameProfile* profile = Profile();
  return profile != nullptr ? profile->GetPoofDuration() : BonusItemRunner::GetPoofDuration();
}

int RunBonusItemRunner::GetMegaCoinValue() const {
  GameProfile* profile = Profile();
  return profile != nullptr ? profile->GetMegaCoinValue() : BonusItemRunner::GetMegaCoinValue();
}

float RunBonusItemRunner::GetMegaCoinBonusChance() const {
  GameProfile* profile = Profile();
  return profile != nullptr ? profile->GetMegaCoinBonusChance() : BonusItemRunner::GetMegaCoinBonusChance();
}

int RunBonusItemRunner::GetScoreBonusPickupValue() const {
  GameProfile* profile = Profile();
  return profile != nullptr ? profile->GetScoreBonusPickupValue() : BonusItemRunner::GetScoreBonusPickupValue();
}

void RunBonusItemRunner::PlayFX(std::string_view clip) {
  // Clips play at volume 1 and pitch 1, with no variation between pickups.
  if (controller_.Audio != nullptr) controller_.Audio->PlayClip(clip, 1.0f, 1.0f);
}

void RunBonusItemRunner::PlayEffect(std::string_view effect) {
  // View is tested after Effects because it is reached through it; if either is null, nothing is
  // shown.
  if (runner_.Effects != nullptr && runner_.Effects->View != nullptr) runner_.Effects->View->Show(effect);
}
