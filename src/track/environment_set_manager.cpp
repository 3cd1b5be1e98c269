/*
 * Reads the environment set index and one record file per entry, then works out which of those
 * sets can be used here. Load fills the full dictionaries and the index list, and RecalculateData
 * derives the Local dictionaries from them through the embedded flag, the settings and the
 * presence object. The lookups and the choice of a current set rest on these results, so a change
 * of presence has to go through RecalculateData before it shows. LocalDict points at records owned
 * by AllDict, which ties its validity to that map.
 */
#include "track/environment_set_manager.h"

#include "common/kx.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "track/environment_set_presence.h"
#include "track/track_settings.h"
#include "track/track_settings_source.h"

namespace {

// The index's own members, read through one checked place.
bool ReadBool(const engine::Json& entry, std::string_view key) {
  // A missing key or a value of another type reads as false, so a number 1 does not switch a flag
  // on.
  const auto it = entry.find(std::string(key));
  return it != entry.end() && it->is_boolean() && it->get<bool>();
}

std::string ReadText(const engine::Json& entry, std::string_view key) {
  const auto it = entry.find(std::string(key));
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

EnvironmentSetBootstrapData ReadEntry(const engine::Json& entry) {
  EnvironmentSetBootstrapData boot;
  boot.SetCode = ReadText(entry, "SetCode");
  boot.AssetBundleName = ReadText(entry, "AssetBundleName");
  boot.Embedded = ReadBool(entry, "Embedded");
  boot.EmbeddedAssetBundle = ReadBool(entry, "EmbeddedAssetBundle");
  return boot;
}

// The result points into the caller's index, which must outlive it. Null covers a failed parse, a
// root that is no object and a "data" member that is missing or no array.
const engine::Json* IndexList(const std::optional<engine::Json>& index) {
  if (!index || !index->is_object()) return nullptr;
  const auto it = index->find("data");
  return it != index->end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

EnvironmentSetManager& EnvironmentSetManager::SharedInstance() {
  static EnvironmentSetManager manager = [] {
    EnvironmentSetManager loaded;
    // Loading happens before the manager is returned from the lambda. Moving a std::map keeps its
    // elements in place, so LocalDict's pointers survive a move; a copy would leave them pointing
    // into the source's AllDict.
    loaded.Load(SettingsTrackSource::Shared(), BuiltInSetPresence::Shared());
    return loaded;
  }();
  return manager;
}

EnvironmentSetManager::EnvironmentSetManager()
    : settings_(&SettingsTrackSource::Shared()), presence_(&BuiltInSetPresence::Shared()) {}

void EnvironmentSetManager::Load(const TrackSettingsSource& settings, const EnvironmentSetPresence& presence) {
  // Only the addresses are kept, so both objects must outlive the manager or be replaced by a
  // later call.
  settings_ = &settings;
  presence_ = &presence;
  bootstrapList_.clear();
  // From here until RecalculateData runs, LocalDict holds pointers to destroyed records. That is
  // why the failure path below calls it too.
  AllDict.clear();
  AllCode2Dict.clear();
  bootstrapDict.clear();
  const auto text = engine::Resources::Shared().LoadText(kIndex);
  const std::optional<engine::Json> index = text ? engine::ParseJson(*text) : std::nullopt;
  const engine::Json* list = IndexList(index);
  if (list == nullptr) {
    KX::ERROR("Environment sets: the index {0} could not be read; every set plays with its defaults", kIndex);
    // With empty dictionaries this leaves no usable set and turns a current set into kNoSet, after
    // which ForId hands out the defaults.
    RecalculateData();
    return;
  }
  for (const auto& entry : *list) {
    if (!entry.is_object()) continue;
    EnvironmentSetBootstrapData boot = ReadEntry(entry);
    if (boot.SetCode.empty()) continue;
    const auto setText = engine::Resources::Shared().LoadText(std::string(kFolder) + boot.SetCode);
    EnvironmentSetData set;
    // Negative ids are refused, which keeps kNoSet (-1) from ever naming a loaded set.
    if (!setText || !set.FromJson(*setText) || set.SetId < 0) {
      KX::WARN("Environment sets: the set file for \"{0}\" could not be read; skipped", boot.SetCode);
      continue;
    }
    // On a duplicate id the earlier index entry wins and the later one is dropped whole.
    if (AllDict.count(set.SetId) != 0) continue;
    // The position is taken before the push, so the first accepted entry gets 0 and the next 1.
    // Skipped entries take no position.
    bootstrapDict[set.SetId] = bootstrapList_.size();
    bootstrapList_.push_back(std::move(boot));
    AllCode2Dict[set.SetCode] = set.SetId;
    AllDict.emplace(set.SetId, std::move(set));
  }
  RecalculateData();
}

void EnvironmentSetManager::SetPresence(const EnvironmentSetPresence& presence) {
  presence_ = &presence;
  RecalculateData();
}

// Rebuilds the usable sets from scratch and moves the current set if it dropped out. kNoSet is
// left alone, so a first load does not pick a set by itself.
void EnvironmentSetManager::RecalculateData() {
  LocalDict.clear();
  LocalCode2Dict.clear();
  for (const auto& [id, set] : AllDict) {
    const EnvironmentSetBootstrapData& entry = bootstrapList_[bootstrapDict.at(id)];
    if (!IsEmbedded(id) && !presence_->IsSetPresent(entry)) continue;
    LocalDict.emplace(id, &set);
    LocalCode2Dict.emplace(set.SetCode, id);
  }
  // A set that is no longer usable leaves the game in the first built-in one.
  if (currentId_ != kNoSet && !IsLocallyAvailable(currentId_)) currentId_ = FirstBuiltInSetId();
}

const std::string* EnvironmentSetManager::GetAssetBundleName(int setId) const {
  const auto it = bootstrapDict.find(setId);
  return it != bootstrapDict.end() ? &bootstrapList_[it->second].AssetBundleName : nullptr;
}

// An id outside the index is not embedded even when the setting embeds the others.
bool EnvironmentSetManager::IsEmbedded(int setId) const {
  const auto it = bootstrapDict.find(setId);
  if (it == bootstrapDict.end()) return false;
  return bootstrapList_[it->second].Embedded || settings_->GetBool("embed-all-envsets", false);
}

bool EnvironmentSetManager::IsLocallyAvailableAndLatestVersion(int setId) const {
  if (!IsLocallyAvailable(setId)) return false;
  if (IsEmbedded(setId)) return true;
  const auto entry = bootstrapDict.find(setId);
  // Usable sets come from AllDict, which Load fills together with bootstrapDict, so the entry
  // exists. With a latest version of 3, a present version of 2 fails; with none recorded the bar
  // is 0.
  return presence_->PresentVersion(bootstrapList_[entry->second]) >= GetAssetBundleLatestVersionNumber(setId);
}

void EnvironmentSetManager::SetLatestVersion(int setId, int version) { LatestVersionNumDict[setId] = version; }

int EnvironmentSetManager::GetAssetBundleLatestVersionNumber(int setId) const {
  const auto it = LatestVersionNumDict.find(setId);
  return it != LatestVersionNumDict.end() ? it->second : 0;
}

void EnvironmentSetManager::PrepareCurrentEnvironmentSet(const std::function<void()>& ready) {
  if (currentId_ == kNoSet) currentId_ = FirstBuiltInSetId();
  if (ready) ready();
}

bool EnvironmentSetManager::SetCurrentEnvironmentSet(int setId) {
  if (!IsLocallyAvailable(setId)) return false;
  currentId_ = setId;
  return true;
}

// Only answers the question; the set in force changes through SetCurrentEnvironmentSet.
int EnvironmentSetManager::UsableStartingSet(int wanted) const {
  if (IsLocallyAvailable(wanted)) return wanted;
  const int first = FirstBuiltInSetId();
  KX::ERROR("Environment sets: set {0} is not usable on this device; starting in set {1}", wanted, first);
  return first;
}

int EnvironmentSetManager::FirstBuiltInSetId() const {
  // Index order: the first usable entry that ships with the game, else the first usable one.
  int firstUsable = kNoSet;
  for (const EnvironmentSetBootstrapData& entry : bootstrapList_) {
    const auto code = AllCode2Dict.find(entry.SetCode);
    if (code == AllCode2Dict.end() || !IsLocallyAvailable(code->second)) continue;
    // The entry's own flag counts here, not the embed-all setting. If a downloaded set precedes a
    // flagged one, the flagged one is still returned, and the downloaded one serves only when no
    // flagged set is usable.
    if (entry.Embedded) return code->second;
    if (firstUsable == kNoSet) firstUsable = code->second;
  }
  return firstUsable;
}

const EnvironmentSetData& EnvironmentSetManager::ForId(int setId) const {
  // Built once and shared by all unknown ids, so the returned reference stays valid after the
  // call.
  static const EnvironmentSetData kDefaults = [] {
    EnvironmentSetData d;
    d.RecalculateData();
    return d;
  }();
  const auto it = AllDict.find(setId);
  return it != AllDict.end() ? it->second : kDefaults;
}

const EnvironmentSetData* EnvironmentSetManager::ForCode(std::string_view code) const {
  const auto it = AllCode2Dict.find(std::string(code));
  return it != AllCode2Dict.end() ? &AllDict.at(it->second) : nullptr;
}

std::vector<int> EnvironmentSetManager::LocalIds() const {
  std::vector<int> ids;
  ids.reserve(LocalDict.size());
  for (const auto& [id, set] : LocalDict) ids.push_back(id);
  return ids;
}
