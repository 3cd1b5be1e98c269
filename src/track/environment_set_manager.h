#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "track/environment_set_bootstrap_data.h"
#include "track/environment_set_data.h"

class EnvironmentSetPresence;
class TrackSettingsSource;

// Knows which environment sets exist (the index and one record per set) and which are usable
// on this device, and holds the set in force. One instance for the game; content delivery
// tells it which bundles are present, until then every indexed set counts as built in.
class EnvironmentSetManager {
 public:
  static constexpr std::string_view kFolder = "QIXGameData/EnvironmentSet/";
  static constexpr std::string_view kIndex = "QIXGameData/EnvironmentSet/EnvironmentSetIndex";
  // Declared by the game's data and kept for it; the track's set numbers are its own.
  static constexpr int FernholtId = 4, DarkForestId = 1, AmbertrailId = 3, CorvaleId = 2;
  static constexpr int kNoSet = -1;

  // The game's manager, read on first use with the game's settings and built-in content.
  static EnvironmentSetManager& SharedInstance();

  EnvironmentSetManager();
  // Reads the index and every set file it names (a set that cannot be read is skipped), then
  // decides which sets are usable.
  void Load(const TrackSettingsSource& settings, const EnvironmentSetPresence& presence);
  // Usable sets decided afresh (after a download, or another answer to "is this set present").
  void SetPresence(const EnvironmentSetPresence& presence);
  void RecalculateData();

  int LocallyAvailableCount() const { return static_cast<int>(LocalDict.size()); }
  bool IsLocallyAvailable(int setId) const { return LocalDict.count(setId) != 0; }
  bool IsLocallyAvailable(std::string_view code) const { return LocalCode2Dict.count(std::string(code)) != 0; }
  bool IsEverythingLocallyAvailable() const { return !AllDict.empty() && LocalDict.size() == AllDict.size(); }
  // The index entry's bundle name; null for a set the index does not name.
  const std::string* GetAssetBundleName(int setId) const;
  // The entry's own flag, or every set with the setting "embed-all-envsets".
  bool IsEmbedded(int setId) const;
  bool IsLocallyAvailableAndLatestVersion(int setId) const;
  void SetLatestVersion(int setId, int version);
  int GetAssetBundleLatestVersionNumber(int setId) const;
  // Built-in content is ready at once: the callback runs before this returns.
  void PrepareCurrentEnvironmentSet(const std::function<void()>& ready);
  bool IsCurrentEnvironmentSetReady() const { return IsLocallyAvailable(currentId_); }

  // The record in force; the defaults' record when no usable set is in force.
  const EnvironmentSetData& CurrentEnvironmentSet() const { return ForId(currentId_); }
  int CurrentEnvironmentSetId() const { return currentId_; }
  // False (and the set in force kept) for a set that is not usable.
  bool SetCurrentEnvironmentSet(int setId);
  // The set a run may start in when it asks for `wanted`: that set when usable, otherwise the
  // first built-in set of the index (an ERROR is logged). kNoSet when no set is usable.
  int UsableStartingSet(int wanted) const;
  int FirstBuiltInSetId() const;

  // A record of defaults for a set the index does not name.
  const EnvironmentSetData& ForId(int setId) const;
  const EnvironmentSetData* ForCode(std::string_view code) const;
  bool IsKnown(int setId) const { return AllDict.count(setId) != 0; }
  // The usable sets' identifiers in dictionary order.
  std::vector<int> LocalIds() const;
  const std::vector<EnvironmentSetBootstrapData>& BootstrapList() const { return bootstrapList_; }

  // The last destination an environment-set sign offered; a new world starts without one.
  int lastChoice = kNoSet;

  std::map<int, EnvironmentSetData> AllDict;
  std::map<std::string, int> AllCode2Dict;
  std::map<int, const EnvironmentSetData*> LocalDict;
  std::map<std::string, int> LocalCode2Dict;
  std::map<int, std::size_t> bootstrapDict;  // set → its entry in the index
  std::map<int, int> LatestVersionNumDict;

 private:
  const TrackSettingsSource* settings_;
  const EnvironmentSetPresence* presence_;
  std::vector<EnvironmentSetBootstrapData> bootstrapList_;
  int currentId_ = kNoSet;
};
