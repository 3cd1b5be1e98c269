/*
 * Builds a JSON snapshot of a loaded profile and prints it, either as that JSON or as readable
 * text. RunProfileCommand starts a session in inspect mode, has BuildProfileReport gather the
 * values, then writes them out and quits the session. The text printer reads nothing but the
 * report, so the keys and value types written by the builder must match what it fetches. Some
 * entries, such as the visited environments and the next rank reward, appear only in the JSON
 * form.
 */
#include "game/profile_report.h"

#include <ostream>
#include <string>

#include "engine/files.h"
#include "engine/resources.h"
#include "game/game_session.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "objectives/rank_reward_names.h"
#include "profile/game_profile.h"

namespace game {

namespace {

// An empty reference becomes JSON null, which PrintObjective shows as an empty line. An objective
// without a condition still gets every key, with blank text and zeros, so readers can fetch
// strings and ints without checking first.
engine::Json ObjectiveEntry(const ObjectiveRef& objective) {
  if (!objective) return nullptr;
  engine::Json entry = engine::Json::object();
  entry["id"] = objective->_id;
  entry["title"] = objective->_title.value_or("");
  entry["category"] = std::string(EnumName(objective->_category));
  const ConditionProtoData* condition = objective->FirstCondition();
  entry["stat"] = condition != nullptr ? std::string(EnumName(condition->_type)) : "";
  entry["timeType"] = condition != nullptr ? std::string(EnumName(condition->_timeType)) : "";
  entry["progress"] = condition != nullptr ? condition->_earnedStatValue : 0;
  entry["target"] = condition != nullptr ? condition->_statValue : 0;
  entry["complete"] = objective->IsComplete();
  return entry;
}

// Only the first activity objective is reported. It takes the same shape as a slot entry plus two
// keys of its own, so PrintObjective can print it unchanged.
engine::Json DailyEntry() {
  const ObjectiveList& daily = ObjectivesManager::ActivityObjectives();
  if (daily.empty() || !daily.front()) return nullptr;
  engine::Json entry = ObjectiveEntry(daily.front());
  const ConditionProtoData* condition = daily.front()->FirstCondition();
  entry["rewardedToday"] = condition != nullptr ? condition->_actiRewardedCount : 0;
  entry["endDate"] = daily.front()->_endDate.ToText();
  return entry;
}

// An empty list stays an empty JSON array and does not become null.
engine::Json IdList(const std::vector<int>& ids) {
  engine::Json list = engine::Json::array();
  for (int id : ids) list.push_back(id);
  return list;
}

}  // namespace

engine::Json BuildProfileReport(GameProfile& profile) {
  PlayerStats& player = profile.Player();
  engine::Json report = engine::Json::object();
  report["dataDir"] = engine::DataFolder::Path().string();
  report["balances"] = {{"coins", player.coinCount}, {"gems", player.specialCurrencyCount}};
  report["records"] = {{"bestScore", player.bestScore},
                       {"bestCoinScore", player.bestCoinScore},
                       {"bestGems", player.bestSpecialCurrencyScore},
                       {"bestDistance", player.bestDistanceScore}};
  report["lifetime"] = {{"gamesPlayed", player.lifetimePlays},
                        {"coins", player.lifetimeCoins},
                        {"gems", player.lifetimeSpecialCurrency},
                        {"distance", player.lifetimeDistance}};
  const int rank = player.GetCurrentRank();
  report["rank"] = {{"rank", rank},
                    {"progress", player.GetCurrentRankProgress()},
                    {"objectivesEarned", player.objectivesEarned.size()},
                    {"nextReward", std::string(EnumName(player.GetRankRewardTypeForLevel(rank)))},
                    {"scoreMultiplier", profile.GetPermanentScoreMultiplier()}};
  engine::Json slots = engine::Json::array();
  // Each pass pushes exactly one entry, null for an empty slot, so an entry's position in the
  // array is its slot number.
  for (const auto& slot : player.objectivesActive) {
    if (ObjectiveRef record = PlayerObjectives::SlotRecord(slot)) {
      slots.push_back(ObjectiveEntry(record));
    } else if (slot) {
      // Held as saved while its catalogue is missing: shown from the saved record.
      engine::Json entry = ObjectiveEntry(std::make_shared<ObjectiveProtoData>(slot->ToDict()));
      // The key is present only on these entries; PrintObjective tests for its presence and not
      // for its value.
      entry["held"] = true;
      slots.push_back(std::move(entry));
    } else {
      slots.push_back(nullptr);
    }
  }
  report["slots"] = std::move(slots);
  report["daily"] = DailyEntry();
  report["legendaryEarned"] = IdList(player.legendaryObjectivesEarned);
  report["unclaimed"] = IdList(player.objectivesUnclaimed);
  report["environmentsVisited"] = IdList(player.environmentsVisited);
  return report;
}

namespace {

// The null test has to come first, since a null entry has no keys to read. An entry with progress
// 30 and target 100 prints as "30/100", followed by the complete and held notes where they apply.
void PrintObjective(const engine::Json& entry, std::ostream& out) {
  if (entry.is_null()) {
    out << "(empty)\n";
    return;
  }
  out << entry["title"].get<std::string>() << " [" << entry["stat"].get<std::string>() << ", "
      << entry["category"].get<std::string>() << "] " << entry["progress"].get<int>() << "/"
      << entry["target"].get<int>() << (entry["complete"].get<bool>() ? " complete" : "")
      << (entry.contains("held") ? " (kept as saved: its catalogue did not load)" : "") << "\n";
}

}  // namespace

void PrintProfileReport(const engine::Json& report, std::ostream& out) {
  const auto& balances = report["balances"];
  const auto& records = report["records"];
  const auto& lifetime = report["lifetime"];
  const auto& rank = report["rank"];
  out << "profile in " << report["dataDir"].get<std::string>() << "\n"
      << "balances: " << balances["coins"].get<int>() << " coins, " << balances["gems"].get<int>() << " gems\n"
      << "records: score " << records["bestScore"].get<int>() << ", distance " << records["bestDistance"].get<int>()
      << " m, coins " << records["bestCoinScore"].get<int>() << ", gems " << records["bestGems"].get<int>() << "\n"
      << "lifetime: " << lifetime["gamesPlayed"].get<int>() << " games, " << lifetime["distance"].get<int>() << " m, "
      << lifetime["coins"].get<int>() << " coins, " << lifetime["gems"].get<int>() << " gems\n"
      << "rank " << rank["rank"].get<int>() << " (" << rank["objectivesEarned"].get<int>()
      << " objectives earned), score multiplier " << rank["scoreMultiplier"].get<int>() << "x\n";
  // Numbering starts at 0 and counts empty slots too: with only the middle of three slots empty,
  // the second line reads "slot 1: (empty)".
  int slot = 0;
  for (const auto& entry : report["slots"]) {
    out << "slot " << slot++ << ": ";
    PrintObjective(entry, out);
  }
  out << "daily: ";
  PrintObjective(report["daily"], out);
}

namespace {

// The profile command only looks: while it runs, no file, folder or rename reaches the disk,
// so a damaged save is reported but left exactly where the next play finds it.
class ReadOnlyLook {
 public:
  // Remembers the earlier setting so that the destructor puts it back, leaving a mode that was
  // already read-only as it was.
  ReadOnlyLook() : previous_(engine::Files::ReadOnly()) { engine::Files::SetReadOnly(true); }
  ~ReadOnlyLook() { engine::Files::SetReadOnly(previous_); }
  ReadOnlyLook(const ReadOnlyLook&) = delete;
  ReadOnlyLook& operator=(const ReadOnlyLook&) = delete;

 private:
  bool previous_;
};

}  // namespace

int RunProfileCommand(bool json, std::ostream& out) {
  // Declared before the session so that it is destroyed after it: start-up, Quit and the session's
  // own destructor all run while files are read-only.
  ReadOnlyLook look;
  GameSession session;
  session.StartUp(GameSession::Mode::Inspect);
  const engine::Json report = BuildProfileReport(session.Profile());
  if (json) {
    out << engine::WriteJson(report) << "\n";
  } else {
    PrintProfileReport(report, out);
  }
  session.Quit();
  return 0;
}

}  // namespace game
