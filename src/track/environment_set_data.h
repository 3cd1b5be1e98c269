#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "profile/serialization_utils.h"

class TrackSettingsSource;

// One environment set's record, read from "QIXGameData/EnvironmentSet/" + set code: its
// zones' stays, footstep surfaces, tunnel distances and the models and sounds it names.
struct EnvironmentSetData {
  std::int32_t SetId = -1;
  std::string SetCode;
  std::string Title;
  std::string SkyboxPrefabPath;
  std::string OpeningTilePrefabPath;
  std::string MusicFile;
  std::int32_t hardSurfaceEnv0 = 0;
  std::int32_t hardSurfaceEnv1 = 0;
  std::int32_t hardSurfaceEnv2 = 0;
  float Env0MinLength = 200.0f, Env0MaxLength = 350.0f;
  float Env1MinLength = 250.0f, Env1MaxLength = 350.0f;
  float Env2MinLength = 120.0f, Env2MaxLength = 220.0f;
  float BalloonMinLength = 10000.0f;
  float DistanceToFH = 1000.0f, DistanceToDF = 1000.0f, DistanceToAMB = 1000.0f;
  std::string FailPostBalloonPiece;
  std::int32_t NumberOfPostBallonFailPieces = 4;
  // Derived whenever the record is filled: the longest zone stay plus a margin.
  float TunnelBufferDistance = 400.0f;

  float Env9MinLength() const { return BalloonMinLength; }
  void RecalculateData();
  static const RecordFields<EnvironmentSetData>& Fields();
  // Filled from a set file's text; false (and the defaults kept) when it is not a JSON object.
  bool FromJson(std::string_view text);
};

// One entry of the set index: which sets exist and which ship with the game.
struct EnvironmentSetBootstrapData {
  std::string SetCode;
  std::string AssetBundleName;
  bool Embedded = false;
  bool EmbeddedAssetBundle = false;
};

// The sets the game knows, read once from the index and the set files. Sets that ship with
// the game (or every set, with the setting "embed-all-envsets") are usable on this device.
class EnvironmentSetLibrary {
 public:
  static constexpr std::string_view kFolder = "QIXGameData/EnvironmentSet/";
  static constexpr std::string_view kIndex = "QIXGameData/EnvironmentSet/EnvironmentSetIndex";

  static const EnvironmentSetLibrary& Shared();
  // Reads the index and every set file it names (a set that cannot be read is skipped).
  void Load();

  // The set's record; a record of defaults for a set the index does not name.
  const EnvironmentSetData& ForId(int setId) const;
  bool IsKnown(int setId) const { return all_.count(setId) != 0; }
  bool IsEmbedded(int setId, const TrackSettingsSource& settings) const;
  int LocallyAvailableCount(const TrackSettingsSource& settings) const;
  const std::vector<EnvironmentSetBootstrapData>& BootstrapList() const { return bootstrap_; }

 private:
  std::vector<EnvironmentSetBootstrapData> bootstrap_;
  std::map<int, EnvironmentSetData> all_;
  std::map<int, std::size_t> bootstrapById_;
};
