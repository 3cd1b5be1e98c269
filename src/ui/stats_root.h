#pragma once

#include <string>
#include <string_view>

#include "engine/random.h"
#include "ui/post_game_page.h"

struct RunFoldReport;

// The post-run page of the run's figures: distance, score, coins, gems and the multiplier,
// the distance and score bars against the bests from before the run (with their badges), the
// portrait of how the run ended and a tip.
class StatsRoot : public PostGamePage {
 public:
  static constexpr int kTipCount = 39;
  static constexpr float kRowSeconds = 0.25f;

  // A run against the bests before it: a best of 0 counts as 10; reaching the best is a
  // record and fills the bar.
  struct Ratios {
    float bestRunRatio = 0.0f;
    bool bestRun = false;
    float bestScoreRatio = 0.0f;
    bool bestScore = false;
  };
  static Ratios ComputeRatios(int distance, int score, int bestDistanceBefore, int bestScoreBefore);
  // The portrait of a death kind: the chasers' "baboon", a fall's "falling", else "stunned".
  static std::string_view PortraitFor(int deathType);

  StatsRoot(UIPostGameViewControllerQix& screen, engine::ui::Widget* page);

  void EnterStatsPage(const RunFoldReport& report);
  // The rows small again and both bars empty.
  void Reset();
  engine::Routine StartAnimSeq(const RunFoldReport& report);
  // The rows, bars and badges as they stand at the end (a page shown again).
  void ShowFinal(const RunFoldReport& report);
  void SetDeathPortrait(int deathType);
  const Ratios& LastRatios() const { return ratios_; }

 private:
  static constexpr const char* kRows[] = {"distance", "coins", "gems", "multiplier"};

  // The tips come from their own source, seeded by the run: the game's source stays the runs' alone.
  engine::GameRandom tips_;
  Ratios ratios_;
};
