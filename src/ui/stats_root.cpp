/*
 * Fills the post-run figures page and either plays it in or puts it straight into its final state.
 * EnterStatsPage writes the texts and works out the ratios; Reset then shrinks the rows and
 * empties the bars so that StartAnimSeq has something to grow. ShowFinal skips the animation and
 * sets the same end values at once. Both routes take bar lengths and badges from ratios_.
 */
#include "ui/stats_root.h"

#include "engine/text_format.h"
#include "engine/ui/ui_root.h"
#include "objectives/run_fold_report.h"
#include "run/death_types.h"
#include "ui/ui_post_game_view_controller_qix.h"

using engine::ui::Widget;

StatsRoot::StatsRoot(UIPostGameViewControllerQix& screen, Widget* page)
    : PostGamePage(screen, page) {}

// Distance and score are judged separately. With a best of 1000, a distance of 500 gives 0.5 and
// no record; with no earlier best, a distance of 12 is measured against 10, gives 1.2, and is cut
// to 1.0 with the record set. Equalling the best also counts as a record.
StatsRoot::Ratios StatsRoot::ComputeRatios(int distance, int score, int bestDistanceBefore, int bestScoreBefore) {
  Ratios r;
  const float bestDistance = bestDistanceBefore > 0 ? static_cast<float>(bestDistanceBefore) : 10.0f;
  const float bestScore = bestScoreBefore > 0 ? static_cast<float>(bestScoreBefore) : 10.0f;
  r.bestRunRatio = static_cast<float>(distance) / bestDistance;
  if (r.bestRunRatio >= 1.0f) {
    r.bestRun = true;
    r.bestRunRatio = 1.0f;
  }
  r.bestScoreRatio = static_cast<float>(score) / bestScore;
  if (r.bestScoreRatio >= 1.0f) {
    r.bestScore = true;
    r.bestScoreRatio = 1.0f;
  }
  return r;
}

std::string_view StatsRoot::PortraitFor(int deathType) {
  if (deathType == static_cast<int>(DeathTypes::Baboon)) return "baboon";
  if (deathType == static_cast<int>(DeathTypes::Fall)) return "falling";
  return "stunned";
}

void StatsRoot::SetDeathPortrait(int deathType) {
  const std::string portrait(PortraitFor(deathType));
  SetSprite("portrait", portrait);
  SetKey("portrait/caption", "Lbl_Portrait_" + portrait);
}

void StatsRoot::EnterStatsPage(const RunFoldReport& report) {
  SetText("distance/value", engine::ToText(report.distance) + " " + Words("Lbl_MeterAb"));
  SetText("score/value", engine::ToText(report.score));
  SetText("coins/value", engine::ToText(report.coins));
  SetText("gems/value", engine::ToText(report.gems));
  SetText("multiplier/value", engine::ToText(report.multiplier) + "x");
  SetShown("AdditionalMultiplier", false);
  SetDeathPortrait(report.deathType);
  // The run picks its tip: the same run shows the same tip, and the game's source is untouched.
  tips_.Seed(static_cast<std::uint32_t>(report.distance) * 7919u + static_cast<std::uint32_t>(report.score));
  // The seed decides the tip: distance 100 and score 50 give 100 * 7919 + 50 = 791950. The sum is
  // unsigned, so large runs wrap round without undefined behaviour.
  SetKey("tip", "Lbl_Tips_" + engine::ToText(tips_.Range(1, kTipCount + 1)));
  ratios_ = ComputeRatios(report.distance, report.score, report.bestDistanceBefore, report.bestScoreBefore);
}

// Running tweens are stopped first, since one still in progress would go on changing the scale
// after it is set to zero.
void StatsRoot::Reset() {
  for (const char* row : kRows) {
    if (Widget* part = Part(row)) {
      Root().Tweens().KillAll(*part);
      part->scale = {0.0f, 0.0f};
    }
  }
  SetBar("distance_bar", 0.0f);
  SetBar("score_bar", 0.0f);
  SetShown("best_run_badge", false);
  SetShown("best_score_badge", false);
}

void StatsRoot::ShowFinal(const RunFoldReport& report) {
  // Has to come first, because it computes the ratios_ that the bars and badges below read.
  EnterStatsPage(report);
  for (const char* row : kRows) {
    if (Widget* part = Part(row)) part->scale = {1.0f, 1.0f};
  }
  SetBar("distance_bar", ratios_.bestRunRatio);
  SetBar("score_bar", ratios_.bestScoreRatio);
  SetShown("best_run_badge", ratios_.bestRun);
  SetShown("best_score_badge", ratios_.bestScore);
}

// A routine that waits for each step before starting the next. With all four rows present it lasts
// about 4 * 0.25 + 2 * 0.6 = 2.2 seconds. The report is held by reference and read only in the
// first statement, so it must live until the routine has begun.
engine::Routine StatsRoot::StartAnimSeq(const RunFoldReport& report) {
  ratios_ = ComputeRatios(report.distance, report.score, report.bestDistanceBefore, report.bestScoreBefore);
  for (const char* row : kRows) {
    Widget* part = Part(row);
    if (part == nullptr) continue;
    // Each row comes in with a short punch past its size.
    Root().Tweens().TweenScale(*part, {1.0f, 1.0f}, kRowSeconds).SetEase(engine::ui::Ease::OutBack);
    screen_.PlayRowSound();
    const std::string path = row;
    while (IsTweening(path)) co_await engine::NextFrame();
  }
  TweenBar("distance_bar", ratios_.bestRunRatio);
  while (IsTweening("distance_bar")) co_await engine::NextFrame();
  // The badge waits until its bar has stopped filling, so the record is not given away early.
  if (ratios_.bestRun) SetShown("best_run_badge", true);
  TweenBar("score_bar", ratios_.bestScoreRatio);
  while (IsTweening("score_bar")) co_await engine::NextFrame();
  if (ratios_.bestScore) SetShown("best_score_badge", true);
  // Tells the screen that the page has finished; it is reached only after both bars have stopped.
  screen_.AllAnimEnded();
}
