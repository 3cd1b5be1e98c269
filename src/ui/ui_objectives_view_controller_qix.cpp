/*
 * Fills the lists of the four objective pages and keeps their badges, the balances and the daily
 * countdown current. ShowPage drives it all: it shows one panel, rebuilds the cells of every page,
 * records the waiting rewards as seen and only then counts the badges. After that, a collected
 * reward refreshes badges and balances, while Refresh moves the countdown on. Cells, seen ids and
 * the last countdown value are the state these paths share.
 */
#include "ui/ui_objectives_view_controller_qix.h"

#include "notifications/notification_system.h"

#include <algorithm>

#include "engine/text_format.h"
#include "localisation/localization.h"
#include "objectives/calendar_time.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "profile/player_stats.h"
#include "ui/layout_cells.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_paper_view_controller_qix.h"

namespace {

// Ties a page number to the widget paths of its tab and panel. Tab wiring, panel switching and
// badges all walk the table below, so a page without an entry there gets none of them.
struct PageEntry {
  int page;
  std::string_view tab;
  std::string_view panel;
};
constexpr PageEntry kPages[] = {
    {UIObjectivesViewControllerQix::kCurrentPage, "tabs/current", "current"},
    {UIObjectivesViewControllerQix::kWeeklyPage, "tabs/weekly", "weekly"},
    {UIObjectivesViewControllerQix::kLegendaryPage, "tabs/legendary", "legendary"},
    {UIObjectivesViewControllerQix::kTeamPage, "tabs/team", "team"},
};

constexpr int kSlotCount = 3;

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Claimable first, then those still running, then those already paid.
int LegendaryOrder(const ObjectiveProtoData& objective, const std::vector<int>& unclaimed) {
  // Unclaimed is tested before completion, because a complete objective whose reward still waits
  // must rank 0 and not 2.
  if (Contains(unclaimed, objective._id)) return 0;
  return objective.IsComplete() ? 2 : 1;
}

// "HH:MM:SS" of the time left, never below zero.
std::string Clock(std::int64_t seconds) {
  // Hours are not wrapped into days: 3725 seconds give "01:02:05" and 360000 give "100:00:00". A
  // negative time gives "00:00:00".
  seconds = std::max<std::int64_t>(seconds, 0);
  const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + engine::ToText(n); };
  return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

}  // namespace

UIObjectivesViewControllerQix::UIObjectivesViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIMenuScreenQix(root, "UIObjectivesViewControllerQix", layout),
      notices_(Screen(), {"tabs/weekly", "tabs/team", "tabs/legendary"}) {
  Wire();
  languageListener_ = Localization::SharedInstance().onLanguageChanged.Connect([this] { OnLanguageChanged(); });
}

UIObjectivesViewControllerQix::~UIObjectivesViewControllerQix() {
  // The listener captures this screen, so it must not outlive it on the shared localization
  // object.
  Localization::SharedInstance().onLanguageChanged.Disconnect(languageListener_);
}

void UIObjectivesViewControllerQix::OnLanguageChanged() {
  for (const auto& cell : cells_) cell->Refresh();
  // Dropping the remembered value makes RefreshCountdown write the text in the new language even
  // if the seconds left are unchanged.
  countdownShown_ = -1;
  if (IsShowing()) RefreshCountdown();
}

void UIObjectivesViewControllerQix::Wire() {
  if (!IsLoaded()) return;
  for (const PageEntry& entry : kPages) Connect(entry.tab, [this, page = entry.page] { ShowPage(page); });
  Connect("back_button", [this] { GoBack(); });
}

void UIObjectivesViewControllerQix::ShowPage(int page) {
  // An unknown page falls back to the current one, which also keeps page_ a valid index into
  // seen_.
  page_ = (page >= 0 && page < kPageCount) ? page : kCurrentPage;
  // The base version is named explicitly: this class's own appear() calls ShowPage and would
  // recurse without end.
  UIViewControllerQix::appear();
  for (const PageEntry& entry : kPages) {
    SetShown(entry.panel, entry.page == page_);
  }
  FillCells();
  // Must come before RefreshBadges, so that the opened page counts nothing as new. The list is
  // replaced, not merged, so ids that no longer wait drop out of it.
  seen_[static_cast<std::size_t>(page_)] = WaitingIds(page_);
  ClearPageNotices(page_);
  RefreshBadges();
  RefreshCurrencies();
  countdownShown_ = -1;
  RefreshCountdown();
}

// ---------------------------------------------------------------- cells

void UIObjectivesViewControllerQix::FillCells() {
  // The cell data was built on the list widgets, so it goes before those widgets are cleared.
  cells_.clear();
  for (std::string_view list : {"current/list", "current/daily", "legendary/scroll/list", "weekly/list", "team/list"}) {
    if (engine::ui::Widget* widget = Part(list)) LayoutCells::Clear(*widget);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    AddCell("current/list", "slot" + engine::ToText(slot), PlayerObjectives::GetActiveObjectiveFromIndex(slot),
            ObjectiveCellContext::Current);
  }
  const ObjectiveList& daily = ObjectivesManager::ActivityObjectives();
  if (!daily.empty()) AddCell("current/daily", "activity", daily.front(), ObjectiveCellContext::Activity);

  // Reading the weekly list asks whether the server has new challenges.
  const ObjectiveList weekly = ObjectivesManager::GetWeeklyObjectives();
  const ObjectiveList team = ObjectivesManager::GetWeeklyObjectivesClass().TeamObjectiveList();
  for (std::size_t i = 0; i < weekly.size(); ++i) {
    AddCell("weekly/list", "cell" + engine::ToText(i), weekly[i], ObjectiveCellContext::Weekly);
  }
  for (std::size_t i = 0; i < team.size(); ++i) {
    AddCell("team/list", "cell" + engine::ToText(i), team[i], ObjectiveCellContext::Team);
  }
  SetShown("weekly/empty", weekly.empty());
  SetShown("team/empty", team.empty());

  const PlayerStats* player = PlayerObjectives::Player();
  // Without a player nothing counts as unclaimed, so the legendary list falls into running first
  // and complete last.
  const std::vector<int> unclaimed = player != nullptr ? player->objectivesUnclaimed : std::vector<int>{};
  ObjectiveList legendary;
  for (const auto& objective : ObjectivesManager::LegendaryObjectives()) {
    // Null entries are dropped here because the sort below dereferences both sides.
    if (objective) legendary.push_back(objective);
  }
  // The stable sort keeps the source order within a rank. With 5 running, 6 complete and paid, and
  // 7 unclaimed, the order becomes 7, 5, 6.
  std::stable_sort(legendary.begin(), legendary.end(), [&](const ObjectiveRef& a, const ObjectiveRef& b) {
    return LegendaryOrder(*a, unclaimed) < LegendaryOrder(*b, unclaimed);
  });
  for (std::size_t i = 0; i < legendary.size(); ++i) {
    AddCell("legendary/scroll/list", "cell" + engine::ToText(i), legendary[i], ObjectiveCellContext::Legendary);
  }
}

void UIObjectivesViewControllerQix::AddCell(std::string_view listPath, std::string name, ObjectiveRef objective,
                                            ObjectiveCellContext context) {
  engine::ui::Widget* list = Part(listPath);
  // A list missing from the layout, or a cell that cannot be added, just leaves that objective
  // without a cell.
  if (list == nullptr) return;
  engine::ui::Widget* cell = LayoutCells::Add(*list, ObjectiveCellData::kLayout, std::move(name));
  if (cell == nullptr) return;
  // Each cell's data sits behind its own pointer, so its address holds while the vector grows.
  auto& data = *cells_.emplace_back(std::make_unique<ObjectiveCellData>(*cell, std::move(objective), context));
  // Collecting takes effect outside the cell too: the badge counts and the balances on the menu
  // frame are read again.
  data.onCollected.Connect([this](ObjectiveCellData&) {
    RefreshBadges();
    RefreshCurrencies();
  });
}

// ---------------------------------------------------------------- badges, balances, the day

std::vector<int> UIObjectivesViewControllerQix::WaitingIds(int page) const {
  // Gives the ids on a page whose rewards are unclaimed; without a player there are none. For the
  // current page only the daily objective is looked at, not the three slots.
  std::vector<int> ids;
  const PlayerStats* player = PlayerObjectives::Player();
  if (player == nullptr) return ids;
  const auto collect = [&](const ObjectiveList& list) {
    for (const auto& objective : list) {
      if (objective && Contains(player->objectivesUnclaimed, objective->_id)) ids.push_back(objective->_id);
    }
  };
  if (page == kCurrentPage) collect(ObjectivesManager::ActivityObjectives());
  if (page == kLegendaryPage) collect(ObjectivesManager::LegendaryObjectives());
  WeeklyObjectives& challenges = ObjectivesManager::GetWeeklyObjectivesClass();
  if (page == kWeeklyPage) collect(challenges.ActiveWeekly());
  if (page == kTeamPage) collect(challenges.TeamObjectiveList());
  return ids;
}

// Counts waiting ids that were not there when the page was last opened. With 4 seen and 4 and 9
// waiting the badge shows 1; opening the page makes both seen and the count 0. The range check
// guards the index into seen_.
int UIObjectivesViewControllerQix::BadgeCount(int page) const {
  if (page < 0 || page >= kPageCount) return 0;
  const std::vector<int>& seen = seen_[static_cast<std::size_t>(page)];
  const std::vector<int> waiting = WaitingIds(page);
  return static_cast<int>(std::count_if(waiting.begin(), waiting.end(), [&](int id) { return !Contains(seen, id); }));
}

// Opening a challenge page is seeing its news: its one-shot events are cleared.
void UIObjectivesViewControllerQix::ClearPageNotices(int page) {
  NotificationSystem* notices = NotificationSystem::SharedInstance;
  if (notices == nullptr) return;
  using T = OneShotNotificationType;
  const auto clear = [notices](std::initializer_list<T> types) {
    for (T type : types) notices->ClearOneShotNotification(type);
  };
  if (page == kWeeklyPage) clear({T::NewWeeklyChallenge, T::WeeklyChallengeCompleted});
  if (page == kTeamPage) clear({T::NewTeamChallenge, T::TeamChallengeCompleted});
  if (page == kLegendaryPage) clear({T::LegendaryChallengeCompleted});
  if (page == kCurrentPage) clear({T::NewActivityChallenge, T::ActivityChallengeCompleted});
}

void UIObjectivesViewControllerQix::RefreshBadges() {
  notices_.ShowFor(UiScreenName::OBJECTIVES);
  for (const PageEntry& entry : kPages) {
    const int count = BadgeCount(entry.page);
    const std::string badge = std::string(entry.tab) + "/badge";
    // The count is written even when it is 0, but the badge is then hidden.
    SetText(badge, engine::ToText(count));
    SetShown(badge, count > 0);
  }
}

// The balances show on the menu frame around the screen.
void UIObjectivesViewControllerQix::RefreshCurrencies() {
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager != nullptr && manager->PaperVC) manager->PaperVC->RefreshCurrency();
}

void UIObjectivesViewControllerQix::Refresh(float, float) {
  // The other pages do not tick; ShowPage runs the countdown once for whichever page it opens.
  if (page_ == kCurrentPage) RefreshCountdown();
}

void UIObjectivesViewControllerQix::RefreshCountdown() {
  const ObjectiveList& daily = ObjectivesManager::ActivityObjectives();
  if (daily.empty() || !daily.front()) {
    Hide("current/countdown");
    return;
  }
  std::int64_t left = daily.front()->_endDate.Seconds() - ObjectiveClock::LocalNow().Seconds();
  // Reaching zero counts as the end of the day. The time left is then measured again from the end
  // that the restart returns, so the text goes straight on to the new day.
  if (left <= 0) {
    // A new day: the daily objective starts again and the cells show it afresh.
    left = ObjectivesManager::updateActiForNextDay().Seconds() - ObjectiveClock::LocalNow().Seconds();
    for (const auto& cell : cells_) {
      if (cell->Context() == ObjectiveCellContext::Activity) cell->Refresh();
    }
  }
  // Many refreshes fall within one second; they stop here and spare the lookup and formatting.
  if (left == countdownShown_) return;
  countdownShown_ = left;
  SetText("current/countdown", engine::Format(Localization::SharedInstance().Get("Lbl_NextDayIn"), Clock(left)));
}
