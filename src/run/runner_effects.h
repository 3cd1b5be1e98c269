#pragma once

#include <string_view>
#include <vector>

#include "pickups/bonus_item.h"
#include "pickups/power_meter.h"

class GamePlayer;

// How the runner's effects look and sound: the companion's and the runner's animations,
// particles and clips, by name. Without a view nothing is shown.
class RunnerEffectsView {
 public:
  virtual ~RunnerEffectsView() = default;
  virtual void Show(std::string_view cue) {}
};

// The runner's timed effects: boost and fast travel, magnet, poof, shield, the protective
// bubble with its invincibility, slow motion, and the power-in-use window of the coin meter.
// It keeps the runner's shared flags (`HasPoof`, `HasShield`, `HasInvincibility`, the boost
// distance) in step, so the runner's own rules read them as they always have.
class RunnerEffects {
 public:
  static constexpr float kBoostEndSeconds = 2.0f;
  static constexpr float kCompanionOffSeconds = 1.75f;
  static constexpr float kBubbleEndSeconds = 2.0f;
  static constexpr float kBubbleFlashFrom = 2.0f;
  static constexpr float kTutorialBoostDistance = 110.0f;
  static constexpr float kFastTravelDistance = 2000.0f;
  // How fast the speed eases toward the exit speed once the boost stops pushing, in m/s².
  static constexpr float kBoostSlowDownRate = 5.0f;

  explicit RunnerEffects(GamePlayer& player);
  ~RunnerEffects();
  RunnerEffects(const RunnerEffects&) = delete;
  RunnerEffects& operator=(const RunnerEffects&) = delete;

  RunnerEffectsView* View = nullptr;
  // The frame loop's global time scale; slow motion writes it.
  float* TimeScale = nullptr;
  // Profile values read at reset and at a super boost.
  float HeadStartUpgradeDistance = 0.0f;
  float ShieldDurationBoost = 10.0f;
  bool* kestorPowerUsed = nullptr;

  PowerMeter Meter;
  float gameTime = 0.0f;

  bool HasVacuum = false;
  bool mbBonusTypeVacuumEffect = false;
  float VacuumDuration = 0.0f;
  bool mbBonusTypeBoostEffect = false;
  bool boostEnding = false;
  bool kestorRendererOn = false;
  float VelocityBeforeBoost = 0.0f;
  bool mbBonusTypeShieldEffect = false;
  float ShieldDuration = 0.0f;
  bool HasVelsasBubble = false;
  bool isEndingBubble = false;
  float InvincibilityTimeLeft = 0.0f;
  float FastTravelDistance = 0.0f;
  int FastTravelDestinationEnvironmentSetId = -1;
  int coinMultiplierBoost = 1;
  bool flashing = false;
  float flashClock = 0.0f;

  // Every effect ends, as at run start.
  void Reset();
  void Update(float dt);

  void StartBoost(float distance);
  void EndBoost();
  void EndBoostPart2();
  void KestorRendOff() { kestorRendererOn = false; }
  float BoostDistanceLeft() const;
  void SetBoostDistanceLeft(float distance);
  void StartFastTravel(int destinationEnvSetId);
  void EndFastTravel();
  void StartVacuum(float duration);
  void ResetVacuumData();
  void StartPoof(float duration);
  void EndPoof();
  void ResetPoofData();
  void StartShield();
  void EndShield() { mbBonusTypeShieldEffect = false; }
  void ResetShieldData() { mbBonusTypeShieldEffect = false; }
  bool HasShield() const { return mbBonusTypeShieldEffect; }
  void StartVelsasBubble(float time);
  void EndVelsasBubble();
  void ResetVelsasBubbleData();
  bool IsBubbleActive() const { return HasVelsasBubble && !isEndingBubble; }
  void Hypnotize(float duration);
  void UnHypnotize();
  void SetPowerUsed(float time) { Meter.SetPowerUsed(time); }
  bool IsPowerInUse() const { return Meter.IsPowerInUse(); }
  bool IsInvicible() const;
  bool HasBoost() const { return mbBonusTypeBoostEffect; }
  // The speed a boost lands the runner at: at least the head start's minimum.
  float BoostExitSpeed() const;
  bool HasBonusEffect(BonusItemType type) const;
  void ResetBonusTypeEffect(BonusItemType type);
  void DoQixFlash();
  void EndQixFlash();
  // The warning flash's alpha: a ping-pong of its clock between 0 and 0.55.
  float FlashAlpha() const;

  // Coins on the runner, multiplied by the coin multiplier.
  void AddCoinsToScore(int count);
  void AddCoinsInstantly(int count);
  // Gems on the runner; one before the first gem spacing stores "GemsTutorial".
  void AddGemsToScore(int count);

 private:
  void RememberEarlyGem();
  enum class Pending { EndBoostPart2, KestorRendOff, BubbleEnd };
  struct PendingCall {
    Pending call;
    float timeLeft;
  };
  void Schedule(Pending call, float seconds);
  void Cancel(Pending call);
  bool IsScheduled(Pending call) const;
  void RunPending(float dt);
  void FinishBubble();
  void StepBoost(float dt);
  bool InTutorial() const;
  void StepTimers(float dt);
  void Show(std::string_view cue) {
    if (View != nullptr) View->Show(cue);
  }
  void SyncBoostFlags();

  GamePlayer& player_;
  std::vector<PendingCall> pending_;
  std::vector<PendingCall> due_;
};
