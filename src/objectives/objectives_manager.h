#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <vector>
#include <set>
#include <string>
#include <string_view>

#include "objectives/objective_proto_data.h"
#include "objectives/objective_types.h"
#include "objectives/weekly_objectives.h"

// The objective catalogues: the regular pool for the slots, the legendary objectives with their
// per-statistic quick-access lists, and the daily activity objective.
class ObjectivesManager {
 public:
  static constexpr std::string_view kObjectivesResource = "QIXGameData/Objectives";
  static constexpr std::string_view kLegendaryResource = "QIXGameData/ObjectivesLegendary";
  static constexpr std::string_view kActivityResource = "QIXGameData/ObjectivesActivity";
  static constexpr std::string_view kActivityFileName = "ObjectivesActivity";
  static constexpr int kActivityIdBase = 1002;

  // Whether only a change of world can feed the objective (a set switch, a location reached or
  // left, a journey from a set), and whether such a change can happen now.
  static bool NeedsWorldChange(const ObjectiveProtoData& objective);
  static bool WorldChangesPossible();
  static ObjectiveList& Objectives();
  static ObjectiveList& LegendaryObjectives();
  // One list per ObjectiveType, holding the legendary objectives not yet earned.
  static std::array<ObjectiveList, kObjectiveTypeCount>& QuickAccessLegendaryObjectives();
  static ObjectiveList& AllActivityObjectives();
  static ObjectiveList& ActivityObjectives();

  // Reads a signed catalogue resource into the list (cleared first). False when the resource
  // is missing or fails the signature; the list then stays empty.
  static bool LoadFile(ObjectiveList& objectivesList, std::string_view fileName);
  // True while the catalogue's last load failed: the player's records of it are then kept
  // as saved, never matched against the empty list.
  static bool CatalogueFailed(std::string_view fileName);
  // The persistent "<fileName>.txt": appended to the list (not cleared) when it reads and verifies.
  static bool loadFileFromPersistent(ObjectiveList& objectivesList, std::string_view fileName);
  // Writes the list's signed envelope atomically to the persistent "<fileName>.txt".
  static bool saveFileToPersistent(const ObjectiveList& objectivesList, std::string_view fileName);
  static std::filesystem::path PersistentPath(std::string_view fileName);

  static void loadActivityObjectives();
  static int getActivityItemId();
  static void resetActivityObjective(ObjectiveProtoData& data);
  static CalendarTime updateActiForNextDay();
  static void SaveActivityObjectives();

  static ObjectiveRef FindObjectiveByID(int searchID);
  static void SetUpQuickAccess(bool loadToPlayer = true);
  static void InitializeLegendaryProgress(bool loadToPlayer = true);

  // Slot candidates of difficulty `diff` (exactly, or at most) from the regular catalogue.
  static ObjectiveList GetObjectivesByDifficultyWithThreeCategoriesRemoved(int diff, const ObjectiveProtoData* objective1,
                                                                          const ObjectiveProtoData* objective2,
                                                                          const ObjectiveProtoData* objective3,
                                                                          bool exactDifficulty = true);

  // Both take an objective id.
  static void RewardLegendaryObjective(int objIndex);
  static void RewardActivityObjective(int objIndex);

  static std::string_view GetIconName(ObjectiveCategory category);
  static std::string_view GetRewardIconSpriteName(RankRewardType type);
  static std::string_view GetRewardIconName(RankRewardType type);

  // The weekly and team challenges (they ask for a server query when read).
  static ObjectiveList& GetWeeklyObjectives() { return GetWeeklyObjectivesClass().GetWeeklyObjectives(); }
  static WeeklyObjectives& GetWeeklyObjectivesClass() { return WeeklyObjectives::Shared(); }
  static bool ApplyWeeklyChallenge(const engine::Json* challengeList, int responseCode) {
    return GetWeeklyObjectivesClass().ApplyChallengesFromInit(challengeList, responseCode);
  }
  static bool LoadLocalWeeklyChallenge() { return GetWeeklyObjectivesClass().EnsureLoaded(); }
  static void RemoveExpiredWeeklyChallenges() { GetWeeklyObjectivesClass().RemoveExpiredChallenges(); }
  static bool SaveWeeklyChallenges() { return GetWeeklyObjectivesClass().SaveChallenges(); }
  static std::vector<int> CompleteChallenges() { return GetWeeklyObjectivesClass().CompleteChallenges(); }
  static void BackUpWeeklyChallengeProgressForAnimationsNextTime() {
    GetWeeklyObjectivesClass().BackUpProgressForAnimations();
  }
  static const std::map<int, int>& PreviousWeeklyObjectiveStats() {
    return GetWeeklyObjectivesClass().PreviousWeeklyObjectiveStats();
  }

  // Empties every catalogue; for tests.
  static void ClearForTests();

 private:
  static std::set<std::string, std::less<>>& FailedCatalogues();
};
