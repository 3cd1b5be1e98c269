/*
 * Draws the objectives page after a run and plays the run's changes slot by slot from a
 * RunFoldReport. EnterObjectivesPage sets the starting picture: the state before the run when
 * animating, otherwise the final state. DoObjectivesPresentation continues from the "before"
 * picture, waiting frame by frame on bar tweens, slides and the reward panel, then hands over to
 * the stats page. It is a coroutine holding the report by reference, so the report must live until
 * it has finished.
 */
#include "ui/objectives_root.h"

#include <algorithm>
#include <cmath>

#include "engine/text_format.h"
#include "engine/ui/ui_root.h"
#include "objectives/run_fold_report.h"
#include "ui/ui_post_game_view_controller_qix.h"

namespace {

// A target of 0 or less gives an empty bar and avoids the division; progress past the target stops
// at 1.
float Fraction(int progress, int target) {
  return target > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

std::string ObjectivesRoot::RankText(int rank) { return Words("Lbl_Level") + " " + engine::ToText(rank); }

std::string ObjectivesRoot::SlotPath(int slot, std::string_view part) {
  return engine::Format("slots/slot_{0}/{1}", slot, part);
}

bool ObjectivesRoot::NothingLeft(const RunFoldReport& report) {
  return std::none_of(report.slots.begin(), report.slots.end(), [](const RunFoldRow& row) {
    // A completed row counts as occupied only if a refill came in, an uncompleted one if it has an
    // objective. An empty slot list also yields true.
    return row.completed ? row.refilledId >= 0 : row.objectiveId >= 0;
  });
}

void ObjectivesRoot::ShowRank(int rank, float progress) {
  SetText("rank/label", RankText(rank));
  // Rounding absorbs inexact thirds: 0.66 times 3 is 1.98, which fills 2 boxes where truncation
  // would fill 1.
  const int filled = static_cast<int>(std::lround(progress * kBoxes));
  for (int box = 0; box < kBoxes; ++box) SetShown(engine::Format("rank/box_{0}/fill", box), box < filled);
}

void ObjectivesRoot::FillSlot(int slot, const RunFoldRow& row, bool after) {
  const std::string base = engine::Format("slots/slot_{0}", slot);
  SetShown(base, row.objectiveId >= 0);
  // Undoes any sideways offset a slide left on the cell.
  if (engine::ui::Widget* cell = Part(base)) cell->position.x = 0.0f;
  SetText(SlotPath(slot, "title"), Words(row.title));
  SetSprite(SlotPath(slot, "icon"), row.category);
  const int shown = after ? row.progressAfter : row.progressBefore;
  // The text is capped like the bar: progress 7 with target 5 reads "5/5".
  SetText(SlotPath(slot, "progress"), engine::Format("{0}/{1}", std::min(shown, row.target), row.target));
  SetBar(SlotPath(slot, "bar"), Fraction(shown, row.target));
  SetShown(SlotPath(slot, "tick"), false);
}

void ObjectivesRoot::FillRefilled(int slot, const RunFoldRow& row) {
  const std::string base = engine::Format("slots/slot_{0}", slot);
  SetShown(base, row.refilledId >= 0);
  SetText(SlotPath(slot, "title"), Words(row.refilledTitle));
  SetSprite(SlotPath(slot, "icon"), row.refilledCategory);
  SetText(SlotPath(slot, "progress"), engine::Format("{0}/{1}", row.refilledProgress, row.refilledTarget));
  SetBar(SlotPath(slot, "bar"), Fraction(row.refilledProgress, row.refilledTarget));
  SetShown(SlotPath(slot, "tick"), false);
}

void ObjectivesRoot::EnterObjectivesPage(const RunFoldReport& report, bool animate) {
  ShowRank(animate ? report.rankBefore : report.rankAfter,
           animate ? report.rankProgressBefore : report.rankProgressAfter);
  SetShown("level_popup", false);
  SetShown("completed_title", !animate && NothingLeft(report));
  for (int slot = 0; slot < kSlots; ++slot) {
    if (static_cast<std::size_t>(slot) >= report.slots.size()) {
      SetShown(engine::Format("slots/slot_{0}", slot), false);
      continue;
    }
    const RunFoldRow& row = report.slots[static_cast<std::size_t>(slot)];
    if (!animate && row.completed) {
      FillRefilled(slot, row);
    } else {
      FillSlot(slot, row, !animate);
    }
  }
}

engine::Routine ObjectivesRoot::DoObjectivesPresentation(const RunFoldReport& report) {
  int rankShown = report.rankBefore;
  // The rank line is counted forward one completion at a time. From rank 4 with 2 boxes, a
  // completion that stays at rank 4 gives 3 boxes; one whose rankAfter is 5 gives rank 5 with 0
  // boxes.
  int boxes = static_cast<int>(std::lround(report.rankProgressBefore * kBoxes));
  for (int slot = 0; slot < kSlots && static_cast<std::size_t>(slot) < report.slots.size(); ++slot) {
    const RunFoldRow& row = report.slots[static_cast<std::size_t>(slot)];
    if (row.objectiveId < 0) continue;
    const std::string bar = SlotPath(slot, "bar");
    TweenBar(bar, Fraction(row.progressAfter, row.target));
    while (IsTweening(bar)) co_await engine::NextFrame();
    SetText(SlotPath(slot, "progress"), engine::Format("{0}/{1}", std::min(row.progressAfter, row.target), row.target));
    if (!row.completed) continue;
    SetShown(SlotPath(slot, "tick"), true);
    screen_.PlayCompletionSound();
    // One more objective towards the next rank: a box fills, or a new rank starts empty.
    if (row.rankAfter != rankShown) {
      rankShown = row.rankAfter;
      boxes = 0;
    } else {
      boxes = std::min(boxes + 1, kBoxes);
    }
    ShowRank(rankShown, static_cast<float>(boxes) / kBoxes);
    co_await engine::WaitForSeconds(0.4f);
    const std::string base = engine::Format("slots/slot_{0}", slot);
    if (engine::ui::Widget* cell = Part(base)) {
      // The cell slides out to -kSlideDistance, is refilled there, jumps to +kSlideDistance and
      // slides back to x 0. Refilling before the first slide ends would change the text in full
      // view.
      Root().Tweens().TweenPosition(*cell, {-kSlideDistance, cell->position.y}, kSlideSeconds);
      while (IsTweening(base)) co_await engine::NextFrame();
      FillRefilled(slot, row);
      cell->position.x = kSlideDistance;
      Root().Tweens().TweenPosition(*cell, {0.0f, cell->position.y}, kSlideSeconds);
      while (IsTweening(base)) co_await engine::NextFrame();
    }
    for (const RunFoldReward& reward : row.rewards) {
      SetShown("level_popup", true);
      SetText("level_popup/label", RankText(reward.level + 1));
      // The popup names the level after reward.level, so 3 shows as 4. The wait below relies on
      // ShowingRewardPanel being true as soon as this call returns; otherwise the popup would
      // close at once.
      screen_.ShowRewardPanelDelay(reward, 0.6f);
      while (screen_.ShowingRewardPanel) co_await engine::NextFrame();
      SetShown("level_popup", false);
    }
  }
  if (NothingLeft(report)) {
    co_await engine::WaitForSeconds(0.5f);
    SetShown("completed_title", true);
    SetKey("completed_title", "Ttl_Sub_Completed");
    co_await engine::WaitForSeconds(1.0f);
  }
  co_await engine::WaitForSeconds(1.0f);
  screen_.ShowStatsPage();
  screen_.StartStatsAnimation();
}
