#pragma once

#include <string>

#include "engine/component.h"

class TrackPiece;
namespace engine {
class Transform;
}  // namespace engine

// The balloon standing on the piece before a balloon ride: hidden when the piece is laid, and
// shown or hidden again by the ride.
class BalloonPrePiece : public engine::Component {
 public:
  // The balloon's node under the model.
  std::string balloon = "balloon";
  TrackPiece* tp = nullptr;

  void HideBalloon();
  void ShowBalloon();
  bool BalloonShown() const;

  void Start() override;
  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  engine::Transform* Balloon() const;
};
