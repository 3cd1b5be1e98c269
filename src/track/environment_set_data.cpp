/*
 * Reads an environment set's record from JSON and works out the values that depend on it. FromJson
 * fills the members through the table from Fields, then RecalculateData derives the tunnel
 * distance and the two sky colours. Code that changes the zone lengths or the sky entry by hand
 * has to call RecalculateData itself.
 */
#include "track/environment_set_data.h"

#include <algorithm>

#include "common/kx.h"

namespace {

using SU = SerializationUtils;

// A colour of the sky entry: three or four whole channels from 0 to 255.
engine::Color SkyColour(const AnyMap& sky, const std::string& key, const engine::Color& fallback) {
  // A missing colour falls back silently, a malformed one with a warning. One bad channel rejects
  // the whole colour, so a result never mixes read and default channels.
  const auto it = sky.find(key);
  if (it == sky.end()) return fallback;
  const engine::Json& v = it->second;
  if (!v.is_array() || v.size() < 3 || v.size() > 4) {
    KX::WARN("Environment sets: the sky colour {0} is not a list of 3 or 4 channels", key);
    return fallback;
  }
  // Channels start at 1, so a list of three leaves the colour opaque.
  engine::Color colour(1.0f);
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The type is tested first, so get is reached only for an integer; 255.0 is refused as a
    // floating-point value.
    if (!v[i].is_number_integer() || v[i].get<std::int64_t>() < 0 || v[i].get<std::int64_t>() > 255) {
      KX::WARN("Environment sets: the sky colour {0} has a channel that is not a whole number from 0 to 255", key);
      return fallback;
    }
    // Scales to the 0 to 1 range: 51 becomes 0.2.
    colour[static_cast<int>(i)] = static_cast<float>(v[i].get<std::int64_t>()) / 255.0f;
  }
  return colour;
}

}  // namespace

const RecordFields<EnvironmentSetData>& EnvironmentSetData::Fields() {
  using D = EnvironmentSetData;
  // Built once, on the first call, and shared after that. A new member needs an entry here to be
  // read from the file. The localized title and the derived values have none, so a set file cannot
  // fill them.
  static const RecordFields<D> fields{
      SU::Field("SetId", &D::SetId),
      SU::Field("SetCode", &D::SetCode),
      SU::Field("Title", &D::Title),
      SU::Field("OpaqueMaterialPath", &D::OpaqueMaterialPath),
      SU::Field("FadeOutMaterialPath", &D::FadeOutMaterialPath),
      SU::Field("DecalMaterialPath", &D::DecalMaterialPath),
      SU::Field("DecalFadeOutMaterialPath", &D::DecalFadeOutMaterialPath),
      SU::Field("Extra1MaterialPath", &D::Extra1MaterialPath),
      SU::Field("Extra1FadeMaterialPath", &D::Extra1FadeMaterialPath),
      SU::Field("Extra2MaterialPath", &D::Extra2MaterialPath),
      SU::Field("Extra2FadeMaterialPath", &D::Extra2FadeMaterialPath),
      SU::Field("SkyboxPrefabPath", &D::SkyboxPrefabPath),
      SU::Field("OpeningTilePrefabPath", &D::OpeningTilePrefabPath),
      SU::Field("MusicFile", &D::MusicFile),
      SU::Field("FootstepFile1", &D::FootstepFile1),
      SU::Field("FootstepFile2", &D::FootstepFile2),
      SU::Field("FootstepFile3", &D::FootstepFile3),
      SU::Field("FootstepFile4", &D::FootstepFile4),
      SU::Field("FootstepFile5", &D::FootstepFile5),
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
      SU::Field("LandingSoundEffect", &D::LandingSoundEffect),
      SU::Field("JumpingSoundEffect", &D::JumpingSoundEffect),
      SU::Field("SlidingSoundEffect", &D::SlidingSoundEffect),
      SU::Field("TurnRightSoundEffect", &D::TurnRightSoundEffect),
      SU::Field("TurnLeftSoundEffect", &D::TurnLeftSoundEffect),
      SU::Field("FailPostBalloonPiece", &D::FailPostBalloonPiece),
      SU::Field("NumberOfPostBallonFailPieces", &D::NumberOfPostBallonFailPieces),
      SU::Field("Sky", &D::Sky),
  };
  return fields;
}

void EnvironmentSetData::RecalculateData() {
  // With the default lengths the longest stay is 350, which gives 400. The inner 50 is a floor, so
  // the result is at least 100 however short the zones are.
  TunnelBufferDistance = std::max({50.0f, Env0MaxLength, Env1MaxLength, Env2MaxLength}) + 50.0f;
  // Fallbacks come from a fresh record, not from this one, so a colour from an earlier read does
  // not linger when the new entry lacks it.
  const EnvironmentSetData plain;
  SkyTopColor = SkyColour(Sky, "_TopColor", plain.SkyTopColor);
  SkyHorizonColor = SkyColour(Sky, "_HorizonColor", plain.SkyHorizonColor);
}

bool EnvironmentSetData::FromJson(std::string_view text) {
  const bool read = SU::FromJson(*this, text);
  // Runs even when reading failed, so the derived values match whatever the fields now hold.
  RecalculateData();
  return read;
}
