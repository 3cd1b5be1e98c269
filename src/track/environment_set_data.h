#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "profile/serialization_utils.h"

// One environment set's record, read from "QIXGameData/EnvironmentSet/" + set code: its
// zones' stays, footstep surfaces, tunnel distances, and the materials, models and sounds it
// names. The file's members are the record's field names; a single-precision field takes whole
// numbers only.
struct EnvironmentSetData {
  std::int32_t SetId = -1;
  std::string SetCode;
  std::string Title;
  // `Title` translated; the screens refresh it when the language changes.
  std::string localizedTitle;
  std::string OpaqueMaterialPath, FadeOutMaterialPath, DecalMaterialPath, DecalFadeOutMaterialPath;
  std::string Extra1MaterialPath, Extra1FadeMaterialPath, Extra2MaterialPath, Extra2FadeMaterialPath;
  std::string SkyboxPrefabPath;
  std::string OpeningTilePrefabPath;
  std::string MusicFile;
  std::string FootstepFile1, FootstepFile2, FootstepFile3, FootstepFile4, FootstepFile5;
  std::int32_t hardSurfaceEnv0 = 0;
  std::int32_t hardSurfaceEnv1 = 0;
  std::int32_t hardSurfaceEnv2 = 0;
  float Env0MinLength = 200.0f, Env0MaxLength = 350.0f;
  float Env1MinLength = 250.0f, Env1MaxLength = 350.0f;
  float Env2MinLength = 120.0f, Env2MaxLength = 220.0f;
  float BalloonMinLength = 10000.0f;
  float DistanceToFH = 1000.0f, DistanceToDF = 1000.0f, DistanceToAMB = 1000.0f;
  std::string LandingSoundEffect, JumpingSoundEffect, SlidingSoundEffect, TurnRightSoundEffect, TurnLeftSoundEffect;
  std::string FailPostBalloonPiece;
  std::int32_t NumberOfPostBallonFailPieces = 4;
  // The set's "Sky" material entry: colour parameters by name, channels 0 to 255.
  AnyMap Sky;

  // Derived whenever the record is filled: the longest zone stay plus a margin.
  float TunnelBufferDistance = 400.0f;
  // Derived from the "Sky" entry ("_TopColor", "_HorizonColor"); a plain blue sky without one.
  engine::Color SkyTopColor{0.23f, 0.42f, 0.72f, 1.0f};
  engine::Color SkyHorizonColor{0.78f, 0.86f, 0.93f, 1.0f};

  float Env9MinLength() const { return BalloonMinLength; }
  void RecalculateData();
  static const RecordFields<EnvironmentSetData>& Fields();
  // Filled from a set file's text; false (and the defaults kept) when it is not a JSON object.
  bool FromJson(std::string_view text);
};
