#pragma once

#include <string>

#include "engine/component.h"
#include "track/prop_effects.h"
#include "track/track_piece_attatchment.h"

namespace engine {
class Animation;
}  // namespace engine

// A tree beside the track that topples when the runner's collider enters its trigger. Until
// then it stands in its clip's first frame.
class FHTreeCollapse : public engine::Component, public TrackPieceAttatchment {
 public:
  static constexpr float kSpeedDivisor = 10.0f;

  std::string animationString = "treefall";
  // Every effect of "effects" and the "sfx" as it falls.
  PropEffects effects;

  bool Collapsed() const { return collapsed_; }
  void Collapse();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSpawned() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void Rewind();

  engine::Animation* player_ = nullptr;
  bool collapsed_ = false;
};
