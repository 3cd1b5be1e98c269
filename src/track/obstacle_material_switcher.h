#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

// An obstacle drawn solid once the camera is near it and fading in the distance, by its own
// position rather than its piece's, so a long piece's far obstacle fades on its own.
class ObstacleMaterialSwitcher : public engine::Component {
 public:
  // Short of the track's fade distance by this much the obstacle turns solid.
  static constexpr float kNearMargin = 5.0f;

  std::string opaque, opaque_fade, decal, decal_fade;
  bool bUsingOpaque = false;

  bool DataCached() const { return dataCached_; }

  void OnEnable() override { dataCached_ = false; }
  void OnDisable() override { dataCached_ = false; }
  void LateUpdate() override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void Cache();
  void Apply(bool useOpaque);

  bool dataCached_ = false;
  engine::Vector3 CachedPosition{0.0f};
  std::vector<engine::MeshRenderer*> OpaqueRenderers, DecalRenderers;
};
