/*
 * Provides a fake runner for the item tests, made of plain public fields. Items query it through
 * the BonusItemRunner interface, and the answers come from flags that a test sets directly.
 * Whatever an item does to the run is added to counters or appended to a list for the test to
 * compare. An instance registers itself on construction and clears the registration on
 * destruction, so only one should exist at a time.
 */
#pragma once

#include <string>
#include <vector>

#include "pickups/bonus_item.h"
#include "pickups/bonus_item_counts.h"
#include "pickups/bonus_item_pool.h"
#include "pickups/bonus_item_runner.h"

// A run that records what the items do to it.
class TestItemRunner : public BonusItemRunner {
 public:
  TestItemRunner() { Register(this); }
  // Clearing the registration keeps items from reaching a runner that no longer exists once a test
  // has ended.
  ~TestItemRunner() override { Register(nullptr); }

  bool paused = false, dead = false, tutorial = false, balloon = false, magnet = false;
  glm::vec3 chest{0.0f};  // the runner's model; the target is 0.5 above it
  int score = 0, coins = 0, gems = 0, tokens = 0;
  float meterPoints = 0.0f, gemPenalty = 0.0f;
  int fillsQueued = 0;
  std::vector<int> collected;
  // Holds started effects and statistic names together in call order, so a test can check which
  // came first.
  std::vector<std::string> stats;
  BonusItemHud* hud = nullptr;

  bool IsPaused() const override { return paused; }
  bool IsDead() const override { return dead; }
  bool IsTutorialMode() const override { return tutorial; }
  bool IsOnBalloon() const override { return balloon; }
  glm::vec3 CharacterModelPosition() const override { return chest; }
  // The magnet is the one effect that can be switched on; any other kind is reported as not
  // running.
  bool HasBonusEffect(BonusItemType type) const override { return type == BonusItemType::Vacuum && magnet; }
  float DistanceTraveled() const override { return 100.0f; }
  int CurrentEnvironmentSetId() const override { return 1; }
  // Derived from the coin counter, so the answer changes by itself after the first coin and needs
  // no flag of its own.
  bool HasCollectedCoinThisRun() const override { return coins > 0; }
  void AddScore(int points) override { score += points; }
  void AddCoinsToScore(int count) override { coins += count; }
  void AddGemsToScore(int count) override { gems += count; }
  void AddPointsToPowerMeter(float points) override { meterPoints += points; }
  // Only fills that came from a coin are counted; a fill from another kind leaves the number
  // unchanged.
  void QueueMeterFill(const BonusItemHandle&, bool wasCoin) override { fillsQueued += wasCoin ? 1 : 0; }
  void StartVacuum(float) override { stats.push_back("StartVacuum"); }
  void StartBoost(float) override { stats.push_back("StartBoost"); }
  void StartPoof(float) override { stats.push_back("StartPoof"); }
  // Uses the real counting code, so kinds outside its table are dropped here too.
  void CountCollected(BonusItemType type) override { BonusItemCounts::Add(collected, type); }
  // Adding and setting are logged alike and the amount is dropped, so this list can show that a
  // statistic was touched but not by how much.
  void AddToGenericStat(std::string_view stat, float) override { stats.emplace_back(stat); }
  void SetGenericStat(std::string_view stat, float) override { stats.emplace_back(stat); }
  void AddGemSpacingPenalty(float distance) override { gemPenalty += distance; }
  void AddChanceToken() override { ++tokens; }
  // Null until a test supplies one, which is also how the case without a HUD is tested.
  BonusItemHud* Hud() override { return hud; }
};
