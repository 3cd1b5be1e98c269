#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "track/piece_type.h"

class AttachmentPiece;

// What the runner and the run controller need of one placed track piece. The track's placed
// pieces stand behind it (through an adapter in the game layer), and so do the small tracks
// the tests lay by hand.
class RunPiece {
 public:
  virtual ~RunPiece() = default;

  virtual PieceType TrackType() const = 0;
  virtual int PieceIndex() const = 0;
  virtual bool IsTutorialPiece() const = 0;
  virtual void SetTutorialPiece(bool on) = 0;

  // The type's definition, as predicates.
  virtual bool IsTurnLeft() const = 0;
  virtual bool IsTurnRight() const = 0;
  virtual bool IsSlightLeft() const = 0;
  virtual bool IsSlightRight() const = 0;
  virtual bool IsJunction() const = 0;
  virtual bool IsObstacle() const = 0;
  virtual bool IsJumpOver() const = 0;
  virtual bool IsSlideUnder() const = 0;
  virtual bool IsGap() const = 0;
  virtual bool IsStumble() const = 0;
  virtual bool IsBalloon() const = 0;
  virtual bool IsTransitionTunnel() const = 0;
  virtual bool IsZipLine() const = 0;
  virtual bool IsStairs() const = 0;
  // A baboon waits on the piece to grab the runner as it passes.
  virtual bool IsAttackingBaboon() const { return false; }
  bool IsTurn() const { return IsTurnLeft() || IsTurnRight() || IsJunction(); }
  bool CanTurnLeft() const { return IsTurnLeft() || IsJunction(); }
  bool CanTurnRight() const { return IsTurnRight() || IsJunction(); }

  // The main route and, on junctions and right turns, the alternate (right-hand) route.
  virtual const std::vector<glm::vec3>& GeneratedPath() = 0;
  virtual const std::vector<glm::vec3>& Alternate_GeneratedPath() = 0;
  virtual bool UseAlternatePath() const = 0;
  virtual void SetUseAlternatePath(bool on) = 0;
  virtual float EstimatedPathLength() const = 0;

  virtual RunPiece* PreviousTrackPiece() const = 0;
  virtual RunPiece* NextTrackPiece() const = 0;
  virtual RunPiece* Alternate_NextTrackPiece() const = 0;

  virtual int VertCount() const = 0;
  virtual int TriCount() const = 0;
  virtual int isHardSurface() const { return 0; }
  // The set the branch this piece lies on leads to through a tunnel; -1 for none.
  virtual int TransitionTunnelDestinationId() const { return -1; }
  // On an environment-set junction, the branch its sign sends to the tunnel: 1 left, -1
  // right, 0 none (no sign, or nowhere to offer).
  virtual int TunnelBranchSide() const { return 0; }
  virtual void SetLastTurnType(int turnType) = 0;

  // Entering a path segment; a turn piece raises its turn event on segment 1.
  virtual void SetCurrentSegment(int segment) = 0;
  virtual void SetCurrentSegmentAndSkipLogic(int segment) = 0;
  // A turn of this piece (or the next one) lies within `maxDistance` of `position`.
  virtual bool CloseEnoughToTurn(const glm::vec3& position, float maxDistance) const = 0;
  virtual void ReceiveShadow(bool on) {}
  virtual bool isVisible() const { return true; }
  // The placed piece as the enemies and props inside its model see it; none for pieces that
  // carry no model.
  virtual AttachmentPiece* Attachment() { return nullptr; }
  // The wand's "Kill" to the piece and everything under it; a piece without a model has
  // nothing that answers.
  virtual void BroadcastKill() {}
  // The balloon standing on a pre-balloon piece goes once the runner climbs into the basket.
  virtual void HideBalloonProp() {}
};
