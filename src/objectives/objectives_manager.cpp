/*
 * Keeps the objective catalogues in process-wide lists and fills them from signed JSON envelopes.
 * Built-in catalogues come in through LoadFile, while the daily activity catalogue is first looked
 * for in the player's data folder and falls back to the built-in one. The lists hold shared
 * pointers, so the quick-access lists and the active daily list point at the same records as the
 * full lists, and progress written through one is seen through the other. Loading a catalogue
 * makes new records, so the lists derived from it must be rebuilt afterwards. The rest filters the
 * regular pool for slot candidates, pays legendary and activity rewards, and maps categories and
 * rewards to icon names.
 */
#include "objectives/objectives_manager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/files.h"
#include "engine/resources.h"
#include "objectives/objectives_context.h"
#include "objectives/player_objectives.h"
#include "profile/player_stats.h"
#include "common/safe_math.h"
#include "engine/player_prefs.h"
#include "profile/save_load.h"

namespace {

using engine::Json;

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Appends one objective per element of a verified envelope's "data" array.
bool AppendFromEnvelope(ObjectiveList& list, std::string_view text, std::string_view source) {
  // The JSON, the signature and the "data" array are all checked before the list is touched, so a
  // false return leaves the caller's list as it was.
  std::string error;
  const auto root = engine::ParseJson(text, {}, &error);
  if (!root) {
    KX::ERROR("Objectives file {0} is not JSON: {1}", source, error);
    return false;
  }
  // The signature covers the envelope as a whole, so it is checked at the root before anything is
  // taken out of "data".
  if (!SaveLoad::Load(*root)) {
    KX::ERROR("Objectives file {0} failed its signature check", source);
    return false;
  }
  const Json* data = JSONTools::Member(*root, "data");
  if (data == nullptr || !data->is_array()) {
    KX::ERROR("Objectives file {0} holds no list", source);
    return false;
  }
  // Entries already in the list stay in front, which is why the reservation counts both the old
  // and the new ones.
  list.reserve(list.size() + data->size());
  for (const Json& entry : *data) list.push_back(std::make_shared<ObjectiveProtoData>(entry));
  return true;
}

// A saturating sum stops at the integer limit, where a plain addition could overflow into a
// negative balance.
void AddCoins(PlayerStats& player, int amount) { player.coinCount = SafeMath::SaturatingAdd(player.coinCount, amount); }

void AddGems(PlayerStats& player, int amount) {
  player.specialCurrencyCount = SafeMath::SaturatingAdd(player.specialCurrencyCount, amount);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so use during start-up
// does not depend on the initialization order of other source files. The reference lets callers
// fill and clear the one shared list; the accessors below work the same way.
ObjectiveList& ObjectivesManager::Objectives() {
  static ObjectiveList list;
  return list;
}

ObjectiveList& ObjectivesManager::LegendaryObjectives() {
  static ObjectiveList list;
  return list;
}

// The array index is the numeric value of the first condition's ObjectiveType, so a statistic
// change can go straight to the objectives that watch it. SetUpQuickAccess fills the lists.
std::array<ObjectiveList, kObjectiveTypeCount>& ObjectivesManager::QuickAccessLegendaryObjectives() {
  static std::array<ObjectiveList, kObjectiveTypeCount> lists;
  return lists;
}

// The complete daily catalogue, which is what gets written to disk. Its records are shared with
// ActivityObjectives(), so saving this list also saves the progress of the active objective.
ObjectiveList& ObjectivesManager::AllActivityObjectives() {
  static ObjectiveList list;
  return list;
}

// loadActivityObjectives puts at most one record here, the one chosen by getActivityItemId. The
// list is empty when the catalogue holds no such id.
ObjectiveList& ObjectivesManager::ActivityObjectives() {
  static ObjectiveList list;
  return list;
}

// Names of the catalogues whose last LoadFile failed. The transparent comparator lets a
// string_view be looked up without building a string.
std::set<std::string, std::less<>>& ObjectivesManager::FailedCatalogues() {
  static std::set<std::string, std::less<>> failed;
  return failed;
}

bool ObjectivesManager::CatalogueFailed(std::string_view fileName) { return FailedCatalogues().contains(fileName); }

// A failed load leaves the list empty and the name marked in FailedCatalogues; a later success
// removes the mark. The mark is what tells a catalogue that did not load from one that has no
// entry for a saved id.
bool ObjectivesManager::LoadFile(ObjectiveList& objectivesList, std::string_view fileName) {
  objectivesList.clear();
  const auto text = engine::Resources::Shared().LoadText(fileName);
  if (!text) {
    KX::ERROR("No objectives file exists at {0}", fileName);
    FailedCatalogues().emplace(fileName);
    return false;
  }
  if (!AppendFromEnvelope(objectivesList, *text, fileName)) {
    objectivesList.clear();
    FailedCatalogues().emplace(fileName);
    return false;
  }
  // The entry is found first and erased by iterator, because the lookup accepts a string_view
  // while erasing by key would need a std::string.
  if (const auto failed = FailedCatalogues().find(fileName); failed != FailedCatalogues().end()) {
    FailedCatalogues().erase(failed);
  }
  // New legendary records start with the catalogue's own progress and are not yet in the
  // quick-access lists, so both are brought up to date here. This runs after any catalogue loads,
  // not just the legendary one. Without a player it is skipped, and the quick-access lists keep
  // what they held.
  if (PlayerObjectives::Player() != nullptr) {
    SetUpQuickAccess(true);
    InitializeLegendaryProgress(true);
  }
  return true;
}

// For example "ObjectivesActivity" becomes "ObjectivesActivity.txt" in the data folder. The loader
// and the saver both go through here, so they agree on the file.
std::filesystem::path ObjectivesManager::PersistentPath(std::string_view fileName) {
  return engine::DataFolder::Path() / (std::string(fileName) + ".txt");
}

bool ObjectivesManager::loadFileFromPersistent(ObjectiveList& objectivesList, std::string_view fileName) {
  const auto path = PersistentPath(fileName);
  const auto text = engine::Files::Read(path);
  // A file that cannot be read is reported only by the return value, with no log entry, and the
  // caller falls back to the built-in catalogue.
  if (!text) return false;
  // The file is read into its own list and joined to the caller's only after it has verified.
  ObjectiveList read;
  if (!AppendFromEnvelope(read, *text, path.string())) {
    // Kept aside like a damaged save, so the player's bytes stay and the next save does not
    // overwrite them; the built-in catalogue stands in.
    if (const auto aside = engine::Files::KeepAside(path)) {
      KX::ERROR("Objectives file {0} could not be used; kept as {1}", path.filename().string(), aside->filename().string());
    }
    return false;
  }
  objectivesList.insert(objectivesList.end(), read.begin(), read.end());
  return true;
}

// Builds the array that AppendFromEnvelope reads back, with SaveLoad::Save adding the signed
// envelope around it. Null entries are left out, so the list read back can be shorter than the one
// saved.
bool ObjectivesManager::saveFileToPersistent(const ObjectiveList& objectivesList, std::string_view fileName) {
  if (engine::Files::ReadOnly()) return false;  // a look at the profile writes nothing
  Json data = Json::array();
  for (const auto& objective : objectivesList) {
    if (objective) data.push_back(objective->ToDict(false));
  }
  // A failed write keeps the previous file whole; the next save tries again.
  return engine::Files::WriteAtomic(PersistentPath(fileName), engine::WriteJson(SaveLoad::Save(data)));
}

// An unset preference gives 1 and a value outside the range moves to the nearest end, so a stored
// 9 becomes 4. With kActivityIdBase the possible ids are 1003 to 1006.
int ObjectivesManager::getActivityItemId() {
  return SafeMath::SafeClamp(engine::PlayerPrefs::GetInt("activity_item", 1), 1, 4);
}

// Loads the daily catalogue, preferring the player's file because it carries progress, then picks
// the active objective and renews its end date. After a fallback the built-in catalogue is written
// out at once, so the next load finds a file.
void ObjectivesManager::loadActivityObjectives() {
  const int item = getActivityItemId();
  ActivityObjectives().clear();
  auto& all = AllActivityObjectives();
  // loadFileFromPersistent appends, so without this a second call would leave every objective in
  // the list twice.
  all.clear();
  if (!loadFileFromPersistent(all, kActivityFileName)) {
    all.clear();
    // A built-in catalogue that did not load is not written over the player's file.
    if (LoadFile(all, kActivityResource)) saveFileToPersistent(all, kActivityFileName);
  }
  // The time is read once, so the expiry test and the new end date cannot fall on different sides
  // of a day change.
  const CalendarTime now = ObjectiveClock::LocalNow();
  for (const auto& objective : all) {
    if (!objective || objective->_id != kActivityIdBase + item) continue;
    // The old end date must be tested before the next line replaces it, or yesterday's progress
    // would never be reset. An end equal to the current time counts as expired. Loaded on day 5,
    // the objective ends on day 6: another load on day 5 keeps its progress, and one on day 6
    // clears it.
    if (objective->_endDate <= now) resetActivityObjective(*objective);
    objective->_endDate = now.Date().AddDays(1);
    // The record is shared, not copied, so later progress reaches the list that
    // SaveActivityObjectives writes. The first matching id wins.
    ActivityObjectives().push_back(objective);
    break;
  }
}

// Clears the first condition's progress, its per-environment amounts and its payment count
// together. The end date and the reward stay as they are, and an objective without conditions is
// left alone.
void ObjectivesManager::resetActivityObjective(ObjectiveProtoData& data) {
  ConditionProtoData* condition = data.FirstCondition();
  if (condition == nullptr) return;
  condition->_earnedStatValue = 0;
  condition->_earnedNeighborValue = 0;
  condition->_actiEarnedStatForEnvs.clear();
  condition->_actiRewardedCount = 0;
}

// Moves the active objective on by one day, counted from its previous end and not from the current
// time, and starts it afresh. Nothing is written to disk here, so the change lasts only once
// SaveActivityObjectives runs. Without an active objective the current time is returned.
CalendarTime ObjectivesManager::updateActiForNextDay() {
  auto& active = ActivityObjectives();
  if (active.empty() || !active.front()) return ObjectiveClock::LocalNow();
  ObjectiveProtoData& objective = *active.front();
  objective._endDate = objective._endDate.AddDays(1);
  resetActivityObjective(objective);
  return objective._endDate;
}

// Writes the full catalogue and not just the active objective, because loadActivityObjectives
// chooses from that file by id and the preference may name another objective next time. The result
// of the write is not passed on.
void ObjectivesManager::SaveActivityObjectives() {
  // An empty list would read back as a good file and keep the daily objective away for good.
  if (AllActivityObjectives().empty()) return;
  saveFileToPersistent(AllActivityObjectives(), kActivityFileName);
}

// Searches the regular pool only; legendary and activity ids are not found here. The result shares
// the catalogue's record, so a change to it changes the catalogue.
ObjectiveRef ObjectivesManager::FindObjectiveByID(int searchID) {
  for (const auto& objective : Objectives()) {
    if (objective && objective->_id == searchID) return objective;
  }
  return nullptr;
}

// Rebuilds every list from the legendary catalogue and must run again whenever that catalogue is
// replaced. With loadToPlayer false, or with no player, earned objectives are listed as well.
void ObjectivesManager::SetUpQuickAccess(bool loadToPlayer) {
  auto& quick = QuickAccessLegendaryObjectives();
  for (auto& list : quick) list.clear();
  const PlayerStats* player = loadToPlayer ? PlayerObjectives::Player() : nullptr;
  for (const auto& objective : LegendaryObjectives()) {
    const ConditionProtoData* condition = objective ? objective->FirstCondition() : nullptr;
    if (condition == nullptr) continue;  // nothing to watch
    const int index = static_cast<int>(condition->_type);
    // A type outside the array has no list, so its objective is not watched. The sign is tested
    // before the value is cast to an unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= quick.size()) continue;
    if (player != nullptr && Contains(player->legendaryObjectivesEarned, objective->_id)) continue;
    quick[static_cast<std::size_t>(index)].push_back(objective);
  }
}

// Copies saved progress onto the catalogue's records and replaces what they held. An objective
// with no saved entry keeps its present value, and without a player nothing changes.
void ObjectivesManager::InitializeLegendaryProgress(bool loadToPlayer) {
  const PlayerStats* player = loadToPlayer ? PlayerObjectives::Player() : nullptr;
  if (player == nullptr) return;
  for (const auto& objective : LegendaryObjectives()) {
    ConditionProtoData* condition = objective ? objective->FirstCondition() : nullptr;
    if (condition == nullptr) continue;
    const auto stored = player->legendaryProgress.find(objective->_id);
    if (stored != player->legendaryProgress.end()) condition->_earnedStatValue = stored->second;
  }
}

// Each filter below drops an objective for one reason, and the result may be empty.
// RefillObjectiveForIndex then calls again with looser arguments. A null objective argument lifts
// the category ban for that place, and without a player the earned and in-slot tests are skipped.
ObjectiveList ObjectivesManager::GetObjectivesByDifficultyWithThreeCategoriesRemoved(
    int diff, const ObjectiveProtoData* objective1, const ObjectiveProtoData* objective2,
    const ObjectiveProtoData* objective3, bool exactDifficulty) {
  ObjectiveList candidates;
  const PlayerStats* player = PlayerObjectives::Player();
  const int environmentCount = PlayerObjectives::EnvironmentSetCount();
  const bool worldCanChange = WorldChangesPossible();
  const ObjectiveProtoData* taken[] = {objective1, objective2, objective3};
  for (const auto& objective : Objectives()) {
    if (!objective) continue;
    if (player != nullptr) {
      if (Contains(player->objectivesEarned, objective->_id)) continue;
      bool inSlot = false;
      for (const auto& slot : player->objectivesActive) {
        const ObjectiveProtoData* record = PlayerObjectives::SlotRecord(slot).get();
        // An emptied slot, or one holding something other than a SlotObjective, has no record and
        // rules nothing out.
        if (record == nullptr) continue;
        // A slot filled from the catalogue can share its record and match by pointer, while one
        // read from a save has a record of its own and can match only by id.
        if (record == objective.get()) inSlot = true;
        if (player->objectivesActive.size() == 3 && record->_id == objective->_id) inSlot = true;
      }
      if (inSlot) continue;
    }
    bool sharesCategory = false;
    for (const ObjectiveProtoData* other : taken) {
      if (other != nullptr && other->_category == objective->_category) sharesCategory = true;
    }
    if (sharesCategory) continue;
    const int difficulty = static_cast<int>(objective->_difficulty);
    // With diff 2, an exact search keeps difficulty 2 alone, while the other form keeps 2 and
    // everything below it.
    if (exactDifficulty ? difficulty != diff : difficulty > diff) continue;
    // With five environment sets, an objective for environment 5 stays and one for environment 6
    // is dropped. Zero and negative ids pass.
    if (objective->_environmentID > environmentCount) continue;
    if (!worldCanChange && NeedsWorldChange(*objective)) continue;
    candidates.push_back(objective);
  }
  return candidates;
}

// Judges by the first condition alone; an objective without one needs no world change.
bool ObjectivesManager::NeedsWorldChange(const ObjectiveProtoData& objective) {
  static constexpr ObjectiveType kFedByWorldChanges[] = {
      ObjectiveType::EnvironmentSwitch, ObjectiveType::ReachLocation,  ObjectiveType::ExitLocation,
      ObjectiveType::TravelFromEnv1,    ObjectiveType::TravelFromEnv2, ObjectiveType::TravelFromEnv3,
      ObjectiveType::TravelFromEnv4,    ObjectiveType::TravelFromEnv5,
  };
  const ConditionProtoData* condition = objective.FirstCondition();
  return condition != nullptr && std::ranges::find(kFedByWorldChanges, condition->_type) != std::end(kFedByWorldChanges);
}

// An unset callback counts as no, so objectives that depend on world changes are then neither
// offered nor kept in a slot.
bool ObjectivesManager::WorldChangesPossible() {
  const auto& possible = ObjectivesContext::Shared().environmentChangesPossible;
  return possible && possible();
}

// Pays through the score callbacks and does not touch the player's balances itself. Other reward
// types, or an unset callback, pay nothing. There is no check here for an earlier payment;
// ClaimReward does that by removing the id from the unclaimed list first.
void ObjectivesManager::RewardLegendaryObjective(int objIndex) {
  auto& context = ObjectivesContext::Shared();
  for (const auto& objective : LegendaryObjectives()) {
    if (!objective || objective->_id != objIndex) continue;
    if (objective->_rewardType == RankRewardType::Gems && context.addGemsToScore) {
      context.addGemsToScore(objective->_rewardValue);
    } else if (objective->_rewardType == RankRewardType::Coins && context.addCoinsToScore) {
      context.addCoinsToScore(objective->_rewardValue);
    }
    return;
  }
}

// Pays coins and gems straight into the player's balances, unlike the legendary rewards, then
// counts the payment and saves the activity file. The count and the save happen even without a
// player. The profile itself is not saved here, so the caller has to do that.
void ObjectivesManager::RewardActivityObjective(int objIndex) {
  PlayerStats* player = PlayerObjectives::Player();
  for (const auto& objective : ActivityObjectives()) {
    if (!objective || objective->_id != objIndex) continue;
    if (player != nullptr) {
      const int value = objective->_rewardValue;
      switch (objective->_rewardType) {
        case RankRewardType::MegaHeadStartConsumables:
          // The mega head start the bar offers, as for a level's reward: a fixed inventory
          // slot named another consumable of the catalogue.
          if (ObjectivesContext::Shared().earnConsumable) {
            ObjectivesContext::Shared().earnConsumable(objective->_rewardType, value);
          } else {
            KX::WARN("No consumable store to pay activity objective {0}'s reward", objIndex);
          }
          break;
        case RankRewardType::Gems: AddGems(*player, value); break;
        case RankRewardType::Coins: AddCoins(*player, value); break;
        default: break;
      }
    }
    if (ConditionProtoData* condition = objective->FirstCondition()) {
      condition->_actiRewardedCount = SafeMath::SaturatingAdd(condition->_actiRewardedCount, 1);
      // The count is copied because the reset below sets it to zero, and it is put back
      // afterwards. After the fourth payment, 4 is below 5, so progress starts again with the
      // count at 4. After the fifth, progress stays where it is.
      const int count = condition->_actiRewardedCount;
      // The distance record can pay out again the same day, up to five times.
      if (condition->_type == ObjectiveType::Activity4 && count < 5) {
        resetActivityObjective(*objective);
        condition->_actiRewardedCount = count;
      }
    }
    SaveActivityObjectives();
    return;
  }
}

// Lifetime and Purchases share one icon, and a category missing from the table gets the coin icon.
// The views point at string literals, so they stay valid for the whole run.
std::string_view ObjectivesManager::GetIconName(ObjectiveCategory category) {
  static constexpr std::pair<ObjectiveCategory, std::string_view> kIcons[] = {
      {ObjectiveCategory::Coin, "icon_obj_class_coin"},
      {ObjectiveCategory::Collection, "icon_obj_class_collection"},
      {ObjectiveCategory::Discovery, "icon_obj_class_discovery"},
      {ObjectiveCategory::Distance, "icon_obj_class_distance"},
      {ObjectiveCategory::Lifetime, "icon_obj_class_legendary"},
      {ObjectiveCategory::Obstacles, "icon_obj_class_obstacle"},
      {ObjectiveCategory::Purchases, "icon_obj_class_legendary"},
      {ObjectiveCategory::Score, "icon_obj_class_score"},
      {ObjectiveCategory::Skill, "icon_obj_class_skill"},
  };
  for (const auto& [key, icon] : kIcons) {
    if (key == category) return icon;
  }
  return "icon_obj_class_coin";
}

namespace {

// The first entry doubles as the fallback in GetRewardIconSpriteName, so the coin icon has to stay
// at the front.
constexpr std::pair<RankRewardType, std::string_view> kRewardIcons[] = {
    {RankRewardType::Coins, "icon_reward_coins"},
    {RankRewardType::Gems, "icon_reward_gems"},
    {RankRewardType::Multipliers, "icon_reward_multiplier"},
    {RankRewardType::HeadStartConsumables, "icon_reward_headstart"},
    {RankRewardType::ExtraMultiplierConsumables, "icon_reward_extra_multiplier"},
    {RankRewardType::NoStumbleConsumables, "icon_reward_nostumble"},
    {RankRewardType::ThirdEyeConsumables, "icon_reward_thirdeye"},
    {RankRewardType::MegaHeadStartConsumables, "icon_reward_mega_headstart"},
};

}  // namespace

std::string_view ObjectivesManager::GetRewardIconSpriteName(RankRewardType type) {
  for (const auto& [key, icon] : kRewardIcons) {
    if (key == type) return icon;
  }
  return kRewardIcons[0].second;
}

std::string_view ObjectivesManager::GetRewardIconName(RankRewardType type) { return GetRewardIconSpriteName(type); }

// The failure marks go too, so a catalogue that failed in one test does not make the next one hold
// its saved slots.
void ObjectivesManager::ClearForTests() {
  WeeklyObjectives::Shared().Unload();
  Objectives().clear();
  LegendaryObjectives().clear();
  for (auto& list : QuickAccessLegendaryObjectives()) list.clear();
  AllActivityObjectives().clear();
  ActivityObjectives().clear();
  FailedCatalogues().clear();
}
