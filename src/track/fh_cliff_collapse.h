#pragma once

#include <string>

#include "engine/component.h"
#include "track/prop_effects.h"
#include "track/track_piece_attatchment.h"

namespace engine {
class Animation;
}  // namespace engine

// A cliff edge that breaks away as the runner reaches the piece before its own. Until then
// it stands in its clip's first frame.
class FHCliffCollapse : public engine::Component, public TrackPieceAttatchment {
 public:
  static constexpr float kSpeedDivisor = 14.0f;
  static constexpr const char* kClip = "collapse";

  // "dirt01" and the "sfx" as it breaks away.
  PropEffects effects;

  bool Collapsed() const { return collapsed_; }
  void Collapse();

  void OnPlayerEnteredPreviousTrackPiece() override { Collapse(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSpawned() override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void Rewind();

  engine::Animation* player_ = nullptr;
  bool collapsed_ = false;
};
