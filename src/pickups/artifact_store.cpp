/*
 * Loads the artifact catalogue into one static list, which the lookups then scan from the front.
 * Pointers from GetArtifactProtoData point into that list, so loading again or resetting makes
 * them invalid.
 */
#include "pickups/artifact_store.h"

#include <algorithm>

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/resources.h"
#include "pickups/signed_data.h"

bool ArtifactStore::LoadFile() {
  // Checked before anything is cleared: a missing resource leaves an earlier catalogue and the
  // loaded flag as they were.
  if (!engine::Resources::Shared().Find(kResourcePath)) {
    KX::WARN("artifact catalogue {0} is missing; no artifacts this session", kResourcePath);
    return false;
  }
  artifacts_.clear();
  // Set before the file is judged, so IsLoaded can be true with an empty list; only the return
  // value tells success.
  loaded_ = true;
  SignedData file = LoadSignedResource(kResourcePath);
  if (file.status != SignedDataStatus::Loaded) return false;
  const engine::Json* list = &file.data;
  // The records may be the top-level array or sit under "list".
  if (!list->is_array()) list = JSONTools::Member(file.data, "list");
  if (list == nullptr || !list->is_array()) {
    KX::ERROR("artifact catalogue {0} holds no list of artifacts", kResourcePath);
    return false;
  }
  for (const engine::Json& record : *list) {
    ArtifactProtoData artifact(record);
    // The id indexes the player's level list, which is sized to the highest id.
    if (artifact._id < 0 || artifact._id > kHighestAllowedId) {
      KX::WARN("artifact {0} has id {1}, outside 0 to {2}; skipped", artifact._title, artifact._id, kHighestAllowedId);
      continue;
    }
    artifacts_.push_back(std::move(artifact));
  }
  return true;
}

const ArtifactProtoData* ArtifactStore::GetArtifactProtoData(int artifactID) {
  if (artifactID < 0) return nullptr;
  for (const ArtifactProtoData& artifact : artifacts_) {
    if (artifact._id == artifactID) return &artifact;
  }
  return nullptr;
}

int ArtifactStore::HighestArtifactId() {
  // An empty catalogue gives -1, so highest + 1 is still a valid size of 0.
  int highest = -1;
  for (const ArtifactProtoData& artifact : artifacts_) highest = std::max(highest, artifact._id);
  return highest;
}

void ArtifactStore::ResetForTests() {
  artifacts_.clear();
  loaded_ = false;
}
