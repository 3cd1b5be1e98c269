#pragma once

#include <string_view>
#include <vector>

#include "pickups/artifact_proto_data.h"

// The artifact catalogue, loaded from the signed "QIXGameData/Artifacts".
class ArtifactStore {
 public:
  static constexpr std::string_view kResourcePath = "QIXGameData/Artifacts";
  static constexpr int maxOfEachArtifact = 5;
  static constexpr int kHighestAllowedId = 255;

  static const std::vector<ArtifactProtoData>& Artifacts() { return artifacts_; }
  static bool LoadFile();
  static bool IsLoaded() { return loaded_; }
  // The first definition with that id; nothing for a negative or unknown id.
  static const ArtifactProtoData* GetArtifactProtoData(int artifactID);
  static int HighestArtifactId();
  static void ResetForTests();

 private:
  static inline std::vector<ArtifactProtoData> artifacts_;
  static inline bool loaded_ = false;
};
