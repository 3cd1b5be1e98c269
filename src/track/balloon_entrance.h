#pragma once

#include <string>

#include "engine/component.h"
#include "track/track_piece_attatchment.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine

// The balloon waiting at the ride's entrance: it plays its animation once as the runner
// comes within a few pieces, and is gone (the runner has taken it) once the runner is past.
class BalloonEntrance : public engine::Component, public TrackPieceAttatchment {
 public:
  static constexpr int kReach = 6;

  // The balloon's node, by path under the entrance.
  std::string balloon = "balloon";
  std::string animationString = "balloonready";
  bool played = false;

  BalloonEntrance() { TrackPreviousAmt = kReach - 1; }

  void OnPlayerEnteredPreviousTrackPiece(int num) override;
  void OnPlayerEnteredNextTrackPiece() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  engine::Animation* player_ = nullptr;
  engine::Transform* balloon_ = nullptr;
};
