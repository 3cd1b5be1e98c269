// The save file: two identical signed copies, the primary and the backup.
#include <filesystem>
#include <system_error>

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/device_info.h"
#include "engine/files.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "profile/app_version.h"
#include "profile/game_profile.h"
#include "profile/profile_hooks.h"
#include "profile/profile_storage.h"
#include "profile/save_load.h"

namespace {

using engine::Json;

// Newest version that counts as old format in Deserialize. A backup at version 8 takes the branch
// before it, and version 6 counts as old but matches neither branch, because the second one asks
// for exactly 7.
constexpr int kOldestLenientVersion = 7;

// Separates a missing file (exists false) from one that could not be read or parsed (exists true,
// root empty). A filled root can be any JSON value, so callers check is_object() before looking
// inside.
struct ParsedSave {
  bool exists = false;
  std::optional<Json> root;
};

ParsedSave ReadSave(const std::filesystem::path& path) {
  ParsedSave save;
  std::error_code ec;
  // The error_code overload reports failure as false instead of throwing, so a path that cannot be
  // queried is handled like a missing file.
  save.exists = std::filesystem::exists(path, ec);
  if (!save.exists) return save;
  const auto text = engine::Files::Read(path);
  if (!text) {
    KX::ERROR("save file {0} exists but cannot be read", path.string());
    return save;
  }
  std::string error;
  save.root = engine::ParseJson(*text, {}, &error);
  if (!save.root) KX::WARN("save file {0} is not valid JSON: {1}", path.string(), error);
  return save;
}

// The payload's format version, when it is a whole number.
std::optional<std::int64_t> PayloadVersion(const Json& payload) {
  const Json* version = JSONTools::Member(payload, "version");
  if (version == nullptr || !version->is_number_integer()) return std::nullopt;
  // An unsigned value above INT64_MAX would turn negative in the conversion below: 2^63 would
  // become the lowest int64 and pass as an old version. A version written as 8.0 is already
  // refused above, being a float.
  if (version->is_number_unsigned() && version->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return version->get<std::int64_t>();
}

// A missing or malformed version matches nothing, not even the current one.
bool IsVersion(const Json& payload, std::int64_t wanted) {
  const auto version = PayloadVersion(payload);
  return version && *version == wanted;
}

}  // namespace

std::filesystem::path GameProfile::GetFullSaveFilePath() { return engine::DataFolder::Path() / "stats.sav"; }
std::filesystem::path GameProfile::GetFullSaveFilePathBackup() { return engine::DataFolder::Path() / "android_settings.qix"; }

engine::Json GameProfile::BuildSavePayload() {
  // Player 1 exists before the list is written, so "Records" never describes a player the
  // file does not hold.
  const PlayerStats& first = FindOrCreatePlayerStats(1, false);
  Json records = Json::array();
  for (int count : first.consumablesPurchasedQuantity) records.push_back(count);
  Json players = Json::array();
  for (const PlayerStats& player : Players) players.push_back(player.ToDict());
  Json characters = Json::array();
  for (const CharacterStats& character : Characters) characters.push_back(character.ToDict());

  Json payload = Json::object();
  payload["version"] = Version;
  payload["Players"] = std::move(players);
  payload["Characters"] = std::move(characters);
  // Stored as a string holding JSON text, not as a nested array: counts 0 and 2 become "[0,2]".
  // Deserialize looks only at whether the key is present, to decide if an unsigned version 7
  // backup may be loaded.
  payload["Records"] = engine::WriteJson(records);
  payload["ShowFriendMarkers"] = ShowFriendMarkers;
  return payload;
}

// True means both files now hold the same text. The first two refusals leave savePending_ alone,
// so nothing is owed for them; each later failure sets it, and FlushPendingSave tries again.
bool GameProfile::Serialize() {
  // Before a load was attempted, memory may hold only defaults, and writing them would replace a
  // good save on disk.
  if (!hasAttemptedLoad) return false;
  // A look at the profile leaves the folder exactly as it found it.
  if (engine::Files::ReadOnly()) return false;
  // Halfway through a load the profile mixes old and new values, so a save asked for by a hook or
  // callee is postponed.
  if (loading_) {
    KX::WARN("save requested while the save file is being read; it waits for the next save");
    savePending_ = true;
    return false;
  }
  if (savingBlocked_) {
    KX::ERROR("not saving: an unreadable save file could not be kept aside and would be overwritten");
    savePending_ = true;
    return false;
  }
  // Has to run before BuildSavePayload, which copies the player into JSON; afterwards the progress
  // would miss this save.
  if (PlayerStats* player = FindPlayerStats(1); player != nullptr && ProfileHooks::objectives != nullptr) {
    ProfileHooks::objectives->RecordLegendaryProgress(*player);
  }
  const std::string text = engine::WriteJson(SaveLoad::Save(BuildSavePayload()));
  // The backup is only rewritten once the primary holds the new text.
  if (!engine::Files::WriteAtomic(GetFullSaveFilePath(), text)) {
    KX::ERROR("could not write the save file {0}; the save is retried at the next save point", GetFullSaveFilePath().string());
    savePending_ = true;
    return false;
  }
  if (!engine::Files::WriteAtomic(GetFullSaveFilePathBackup(), text)) {
    KX::ERROR("could not write the backup save {0}; the save is retried at the next save point",
              GetFullSaveFilePathBackup().string());
    savePending_ = true;
    return false;
  }
  savePending_ = false;
  return true;
}

// With nothing owed this is true without touching the disk; otherwise the result is that of a full
// Serialize.
bool GameProfile::FlushPendingSave() { return !savePending_ || Serialize(); }

void GameProfile::KeepUnreadableAside(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  // Saving is not blocked here, since Serialize already refuses in read-only mode.
  if (engine::Files::ReadOnly()) {
    KX::ERROR("save file {0} could not be used; left as it is", path.filename().string());
    return;
  }
  if (const auto aside = engine::Files::KeepAside(path)) {
    KX::ERROR("save file {0} could not be used; kept as {1}", path.filename().string(), aside->filename().string());
    return;
  }
  KX::ERROR("save file {0} could not be used nor kept aside; saving is stopped so it is not overwritten",
            path.filename().string());
  // From here on Serialize refuses to write, which keeps the unreadable file at its path intact.
  savingBlocked_ = true;
}

// The backup is an identical copy of the primary; one that no longer reads would be
// overwritten unseen by the next save, so it is reported and kept aside like the primary.
void GameProfile::CheckBackupBesideGoodPrimary(const std::filesystem::path& backupPath) {
  std::error_code ec;
  if (!std::filesystem::exists(backupPath, ec)) return;
  const ParsedSave backup = ReadSave(backupPath);
  // The backup is only checked, never applied: the profile already holds the primary's data.
  if (backup.root && backup.root->is_object() && SaveLoad::Load(*backup.root)) return;
  if (backup.root) KX::WARN("backup save {0} does not match its digest", backupPath.filename().string());
  KeepUnreadableAside(backupPath);
}

// Tries the preferred file strictly, then the backup leniently. The strict pass wants a valid
// digest and version 8; the lenient one tolerates a bad digest in some cases. With only a backup
// on disk, that file goes through both passes.
bool GameProfile::Deserialize() {
  // Returns without clearing loading_, which belongs to the outer call still running.
  if (loading_) {
    KX::WARN("save file load requested while one is running; ignored");
    return false;
  }
  const std::filesystem::path primaryPath = GetFullSaveFilePath();
  const std::filesystem::path backupPath = GetFullSaveFilePathBackup();
  std::error_code ec;
  const bool primaryExists = std::filesystem::exists(primaryPath, ec);
  const bool backupExists = std::filesystem::exists(backupPath, ec);
  if (!primaryExists && !backupExists) return false;

  loading_ = true;
  bool result = false;
  const std::filesystem::path& chosenPath = primaryExists ? primaryPath : backupPath;
  const ParsedSave chosen = ReadSave(chosenPath);
  if (chosen.root && chosen.root->is_object() && SaveLoad::Load(*chosen.root)) {
    const Json& data = (*chosen.root)["data"];
    if (data.is_object() && IsVersion(data, Version)) result = DeseralizeVersion7(data);
  }
  if (result && primaryExists) CheckBackupBesideGoodPrimary(backupPath);
  // The bad primary is moved away before the backup is tried, because the fix-ups at the end may
  // save and would overwrite it.
  if (!result && primaryExists) KeepUnreadableAside(primaryPath);
  if (!result) {
    if (!backupExists) {
      // Each exit after loading_ is set must clear it, or later saves would be postponed and later
      // loads ignored.
      loading_ = false;
      return false;
    }
    const ParsedSave backup = ReadSave(backupPath);
    Json payload = Json::object();
    std::optional<std::int64_t> version;
    bool signedOk = false;
    if (backup.root && backup.root->is_object()) {
      signedOk = SaveLoad::Load(*backup.root);
      if (const Json* data = JSONTools::Member(*backup.root, "data"); data != nullptr && data->is_object()) payload = *data;
      version = JSONTools::Member(payload, "version") != nullptr ? PayloadVersion(payload) : std::optional<std::int64_t>(Version);
    }
    const bool hasVersion = JSONTools::Member(payload, "version") != nullptr && version.has_value();
    // A version 7 payload needs a valid digest or no "Records" key. Unsigned with "Records" it is
    // refused; unsigned without it, or signed either way, it loads.
    const bool oldFormat = version && *version <= kOldestLenientVersion &&
                           (signedOk || JSONTools::Member(payload, "Records") == nullptr);
    if (hasVersion && *version == Version) {
      if (!signedOk) KX::WARN("backup save {0} does not match its digest; loading it anyway", backupPath.filename().string());
      result = DeseralizeVersion7(payload);
    } else if (hasVersion && *version == kOldestLenientVersion && oldFormat) {
      result = DeseralizeVersion7(payload);
    }
    if (!result) KeepUnreadableAside(backupPath);
  }
  // Cleared before the two fix-ups because they call Serialize, which would otherwise just mark
  // the save as pending. They also run after a failed load, and do nothing when player 1 does not
  // exist.
  loading_ = false;
  FixUpSavedEnvSetAfterUpdate();
  ForceHiResNotPresentAfterUpdate();
  return result;
}

// Applies version 7 and version 8 payloads alike. Values are taken over as they are found, so a
// false result can follow a Players list that was already replaced.
bool GameProfile::DeseralizeVersion7(const engine::Json& data) {
  if (!data.is_object()) return false;
  bool playersRead = false;
  if (const Json* players = JSONTools::Member(data, "Players"); players != nullptr && players->is_array()) {
    // Cleared only once the new value is known to be an array; a missing or mistyped "Players"
    // keeps the current list.
    Players.clear();
    for (const Json& record : *players) {
      if (!record.is_object()) {
        KX::WARN("save file: a player record that is not an object was skipped");
        continue;
      }
      Players.emplace_back(record);
    }
    if (ProfileHooks::objectives != nullptr) ProfileHooks::objectives->EnsureDefinitionsLoaded();
    playersRead = true;
  }
  FindOrCreatePlayerStats(1, false);
  if (const Json* markers = JSONTools::Member(data, "ShowFriendMarkers")) {
    if (markers->is_boolean()) {
      ShowFriendMarkers = markers->get<bool>();
    } else {
      KX::WARN("save file: ShowFriendMarkers is not a boolean, kept {0}", ShowFriendMarkers);
    }
  }
  const Json* characters = JSONTools::Member(data, "Characters");
  const bool charactersRead = characters != nullptr && characters->is_array();
  if (charactersRead) {
    // Records are matched by position, so the character order must not change between versions.
    // With 3 saved and 5 set up, the first 3 are updated and the last 2 keep their values; surplus
    // records are ignored. Characters must be set up before loading, as none are created here.
    const std::size_t count = std::min(characters->size(), Characters.size());
    for (std::size_t i = 0; i < count; ++i) Characters[i].UpdateWithSerializedData((*characters)[i]);
  }
  return playersRead && charactersRead;
}

bool GameProfile::HasMajorOrMinorUpdateTakenPlace() {
  const PlayerStats* player = FindPlayerStats(1);
  if (player == nullptr) return false;
  // -1 for both is what PlayerStats::Reset leaves behind; such a player is treated as coming from
  // version 1.0.
  const bool neverSaved = player->majorVersion == -1 && player->minorVersion == -1;
  const std::pair<int, int> saved = neverSaved ? std::pair{1, 0} : std::pair{player->majorVersion, player->minorVersion};
  // Pairs compare major first, then minor, as numbers: 1.9 is below 1.10 and 2.0. The revision
  // plays no part.
  return saved < AppVersion::MajorMinor(ProfileHooks::VersionString());
}

bool GameProfile::FixUpSavedEnvSetAfterUpdate() {
  PlayerStats* player = FindPlayerStats(1);
  if (player == nullptr) return false;
  const bool lowEnd = ProfileHooks::app != nullptr && ProfileHooks::app->IsDeviceLowEnd();
  // Runs on each call that finds player 1, update or not. The quality lives in PlayerPrefs rather
  // than the save file, hence its own Save.
  if (lowEnd || engine::DeviceInfo::DeviceModel() == "Amazon Kindle Fire") {
    engine::PlayerPrefs::SetInt("UserSetQuality", 0);
    if (!engine::PlayerPrefs::Save()) KX::ERROR("could not store the lowered graphics quality");
  }
  if (!HasMajorOrMinorUpdateTakenPlace()) return false;
  player->savedEnvSet = 1;
  // The result is not passed on: true means an update was detected, and a failed write stays
  // pending.
  Serialize();
  return true;
}

bool GameProfile::ForceHiResNotPresentAfterUpdate() {
  if (FindPlayerStats(1) == nullptr || !HasMajorOrMinorUpdateTakenPlace()) return false;
  // Without an app hook the step is skipped, yet the profile is still saved and true returned.
  if (ProfileHooks::app != nullptr) ProfileHooks::app->ForceHiResNotPresent();
  Serialize();
  return true;
}
