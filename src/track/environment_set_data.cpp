#include "track/environment_set_data.h"

#include <algorithm>

#include "common/kx.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "track/track_settings_source.h"

namespace {

using SU = SerializationUtils;

bool ReadBool(const engine::Json& entry, std::string_view key) {
  const auto it = entry.find(std::string(key));
  return it != entry.end() && it->is_boolean() && it->get<bool>();
}

std::string ReadText(const engine::Json& entry, std::string_view key) {
  const auto it = entry.find(std::string(key));
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const RecordFields<EnvironmentSetData>& EnvironmentSetData::Fields() {
  using D = EnvironmentSetData;
  static const RecordFields<D> fields{
      SU::Field("SetId", &D::SetId),
      SU::Field("SetCode", &D::SetCode),
      SU::Field("Title", &D::Title),
      SU::Field("SkyboxPrefabPath", &D::SkyboxPrefabPath),
      SU::Field("OpeningTilePrefabPath", &D::OpeningTilePrefabPath),
      SU::Field("MusicFile", &D::MusicFile),
      SU::Field("hardSurfaceEnv0", &D::hardSurfaceEnv0),
      SU::Field("hardSurfaceEnv1", &D::hardSurfaceEnv1),
      SU::Field("hardSurfaceEnv2", &D::hardSurfaceEnv2),
      SU::Field("Env0MinLength", &D::Env0MinLength),
      SU::Field("Env0MaxLength", &D::Env0MaxLength),
      SU::Field("Env1MinLength", &D::Env1MinLength),
      SU::Field("Env1MaxLength", &D::Env1MaxLength),
      SU::Field("Env2MinLength", &D::Env2MinLength),
      SU::Field("Env2MaxLength", &D::Env2MaxLength),
      SU::Field("BalloonMinLength", &D::BalloonMinLength),
      SU::Field("DistanceToFH", &D::DistanceToFH),
      SU::Field("DistanceToDF", &D::DistanceToDF),
      SU::Field("DistanceToAMB", &D::DistanceToAMB),
      SU::Field("FailPostBalloonPiece", &D::FailPostBalloonPiece),
      SU::Field("NumberOfPostBallonFailPieces", &D::NumberOfPostBallonFailPieces),
  };
  return fields;
}

void EnvironmentSetData::RecalculateData() {
  TunnelBufferDistance = std::max({50.0f, Env0MaxLength, Env1MaxLength, Env2MaxLength}) + 50.0f;
}

bool EnvironmentSetData::FromJson(std::string_view text) {
  const bool read = SU::FromJson(*this, text);
  RecalculateData();
  return read;
}

const EnvironmentSetLibrary& EnvironmentSetLibrary::Shared() {
  static const EnvironmentSetLibrary library = [] {
    EnvironmentSetLibrary loaded;
    loaded.Load();
    return loaded;
  }();
  return library;
}

void EnvironmentSetLibrary::Load() {
  bootstrap_.clear();
  all_.clear();
  bootstrapById_.clear();
  const auto text = engine::Resources::Shared().LoadText(kIndex);
  const auto index = text ? engine::ParseJson(*text) : std::nullopt;
  const engine::Json* list = nullptr;
  if (index && index->is_object()) {
    const auto it = index->find("data");
    if (it != index->end() && it->is_array()) list = &*it;
  }
  if (list == nullptr) {
    KX::ERROR("Environment sets: the index {0} could not be read; every set plays with its defaults", kIndex);
    return;
  }
  for (const auto& entry : *list) {
    if (!entry.is_object()) continue;
    EnvironmentSetBootstrapData boot;
    boot.SetCode = ReadText(entry, "SetCode");
    boot.AssetBundleName = ReadText(entry, "AssetBundleName");
    boot.Embedded = ReadBool(entry, "Embedded");
    boot.EmbeddedAssetBundle = ReadBool(entry, "EmbeddedAssetBundle");
    if (boot.SetCode.empty()) continue;
    const auto setText = engine::Resources::Shared().LoadText(std::string(kFolder) + boot.SetCode);
    EnvironmentSetData set;
    if (!setText || !set.FromJson(*setText) || set.SetId < 0) {
      KX::WARN("Environment sets: the set file for \"{0}\" could not be read; skipped", boot.SetCode);
      continue;
    }
    if (all_.count(set.SetId) != 0) continue;
    bootstrapById_[set.SetId] = bootstrap_.size();
    bootstrap_.push_back(std::move(boot));
    all_.emplace(set.SetId, std::move(set));
  }
}

const EnvironmentSetData& EnvironmentSetLibrary::ForId(int setId) const {
  static const EnvironmentSetData kDefaults = [] {
    EnvironmentSetData d;
    d.RecalculateData();
    return d;
  }();
  const auto it = all_.find(setId);
  return it != all_.end() ? it->second : kDefaults;
}

bool EnvironmentSetLibrary::IsEmbedded(int setId, const TrackSettingsSource& settings) const {
  const auto it = bootstrapById_.find(setId);
  if (it == bootstrapById_.end()) return false;
  return bootstrap_[it->second].Embedded || settings.GetBool("embed-all-envsets", false);
}

int EnvironmentSetLibrary::LocallyAvailableCount(const TrackSettingsSource& settings) const {
  int count = 0;
  for (const auto& [id, set] : all_) count += IsEmbedded(id, settings) ? 1 : 0;
  return count;
}
