#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/post_game_page.h"

struct RunFoldRow;

// The post-run page of the weekly challenges: up to three rows with their progress from
// before the run to now, a tick and the reward paid for each one the fold completed, and the
// time left until the earliest end still ahead. Without challenges it says so.
class WeeklyRoot : public PostGamePage {
 public:
  static constexpr int kRows = 3;
  static constexpr float kEndWaitSeconds = 2.0f;

  using PostGamePage::PostGamePage;

  // "DD:HH:MM:SS" until the earliest of `ends` still after `now` (seconds, same clock), or
  // "00:00:00:00" when every end is past (or there is none).
  static std::string CountdownText(const std::vector<std::int64_t>& ends, std::int64_t now);

  // Fills the rows from the report; `animate` starts each at its progress before the run.
  void EnterWeeklyChallengesPage(const RunFoldReport& report, bool animate);
  engine::Routine Present(const RunFoldReport& report);
  // Once a frame while the page shows: the countdown, once per second.
  void Refresh();

 private:
  void FillRow(int index, const RunFoldRow& row, bool animate);
  static std::string RowPath(int index, std::string_view part);

  std::vector<std::int64_t> ends_;
  std::int64_t shownSecond_ = -1;
};
