/*
 * Shows up to three weekly rows, plays their progress and keeps a countdown.
 * EnterWeeklyChallengesPage sets the starting state and collects the end times. Present then moves
 * the bars one after another, adds ticks and rewards, and opens the objectives page at the end.
 * Entering has to come first with the same report, because Present does not write titles or
 * starting values.
 */
#include "ui/weekly_root.h"

#include <algorithm>

#include "engine/text_format.h"
#include "objectives/calendar_time.h"
#include "objectives/run_fold_report.h"
#include "ui/ui_post_game_view_controller_qix.h"

namespace {

std::string TwoDigits(std::int64_t value) {
  std::string text = engine::ToText(value);
  return text.size() < 2 ? "0" + text : text;
}

float Fraction(int progress, int target) {
  // A target of zero or less gives an empty bar instead of a division by zero, and 15 of 10 is
  // held at 1.
  return target > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

std::string WeeklyRoot::CountdownText(const std::vector<std::int64_t>& ends, std::int64_t now) {
  std::int64_t earliest = -1;
  for (const std::int64_t end : ends) {
    // An end equal to now counts as past.
    if (end > now && (earliest < 0 || end < earliest)) earliest = end;
  }
  if (earliest < 0) return "00:00:00:00";
  std::int64_t left = earliest - now;
  // The cap keeps the days to two digits. With 93784 seconds left there is 1 day and a rest of
  // 7384, which gives "01:02:03:04".
  const std::int64_t days = std::min<std::int64_t>(left / 86400, 99);
  left %= 86400;
  return TwoDigits(days) + ":" + TwoDigits(left / 3600) + ":" + TwoDigits(left % 3600 / 60) + ":" + TwoDigits(left % 60);
}

std::string WeeklyRoot::RowPath(int index, std::string_view part) {
  return engine::Format("rows/row_{0}/{1}", index, part);
}

void WeeklyRoot::EnterWeeklyChallengesPage(const RunFoldReport& report, bool animate) {
  ends_.clear();
  for (int i = 0; i < kRows; ++i) {
    const bool has = static_cast<std::size_t>(i) < report.weekly.size();
    SetShown(engine::Format("rows/row_{0}", i), has);
    if (has) FillRow(i, report.weekly[static_cast<std::size_t>(i)], animate);
  }
  // Challenges beyond the last visible row count for the countdown too.
  for (const RunFoldRow& row : report.weekly) ends_.push_back(row.endsAt);
  SetShown("empty_label", report.weekly.empty());
  // Forgets the last second written, so the Refresh below shows the new ends even within the same
  // second.
  shownSecond_ = -1;
  Refresh();
}

void WeeklyRoot::FillRow(int index, const RunFoldRow& row, bool animate) {
  SetText(RowPath(index, "title"), Words(row.title));
  const int shown = animate ? row.progressBefore : row.progressAfter;
  SetText(RowPath(index, "progress"), engine::Format("{0}/{1}", std::min(shown, row.target), row.target));
  SetBar(RowPath(index, "bar"), Fraction(shown, row.target));
  // While animating, the tick is held back until Present has filled the bar.
  SetShown(RowPath(index, "tick"), !animate && row.completed);
}

void WeeklyRoot::Refresh() {
  const std::int64_t now = ObjectiveClock::UtcNow().Seconds();
  if (now == shownSecond_) return;
  shownSecond_ = now;
  SetText("countdown", CountdownText(ends_, now));
}

// The report is held by reference and read again after each wait, so it must outlive the routine.
engine::Routine WeeklyRoot::Present(const RunFoldReport& report) {
  for (int i = 0; i < kRows && static_cast<std::size_t>(i) < report.weekly.size(); ++i) {
    const RunFoldRow& row = report.weekly[static_cast<std::size_t>(i)];
    const std::string bar = RowPath(i, "bar");
    TweenBar(bar, Fraction(row.progressAfter, row.target));
    while (IsTweening(bar)) co_await engine::NextFrame();
    SetText(RowPath(i, "progress"), engine::Format("{0}/{1}", std::min(row.progressAfter, row.target), row.target));
    if (!row.completed) continue;
    SetShown(RowPath(i, "tick"), true);
    screen_.PlayCompletionSound();
    co_await engine::WaitForSeconds(0.3f);
    for (const RunFoldReward& reward : row.rewards) {
      // The loop waits for the panel to close, so several rewards appear one after another.
      screen_.ShowRewardPanelDelay(reward, 0.6f);
      while (screen_.ShowingRewardPanel) co_await engine::NextFrame();
    }
  }
  co_await engine::WaitForSeconds(kEndWaitSeconds);
  screen_.ShowObjectivesPage();
}
