#pragma once

#include <string>

#include "ui/post_game_page.h"

struct RunFoldRow;
struct RunFoldReport;

// The post-run page of the objective slots: the rank line with its three progress boxes, and
// for each slot in turn its progress from before the run to now; a completed slot ticks,
// fills a box, slides out and comes back with the objective it was refilled with, and a rank
// it finished shows the level's reward. With every objective of the game done, it says so.
class ObjectivesRoot : public PostGamePage {
 public:
  static constexpr int kSlots = 3;
  static constexpr int kBoxes = 3;

  using PostGamePage::PostGamePage;

  void EnterObjectivesPage(const RunFoldReport& report, bool animate);
  engine::Routine DoObjectivesPresentation(const RunFoldReport& report);
  // "Lbl_Level" and the rank, as the rank line shows it.
  static std::string RankText(int rank);

 private:
  void ShowRank(int rank, float progress);
  void FillSlot(int slot, const RunFoldRow& row, bool after);
  void FillRefilled(int slot, const RunFoldRow& row);
  static std::string SlotPath(int slot, std::string_view part);
  static bool NothingLeft(const RunFoldReport& report);
};
