#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "game/piece_hazard.h"
#include "run/run_piece.h"

class CatacombJunAnim;
class TrackPiece;

// The run's view of one placed piece: a component beside the `TrackPiece` on every piece
// object, so the runner and the controller walk the real pieces through `RunPiece`.
class PlacedRunPiece : public engine::Component, public RunPiece {
 public:
  // The adapter on a piece's object; none for a missing piece or an undecorated object.
  static PlacedRunPiece* Of(const TrackPiece* piece);
  TrackPiece* Piece() const;

  PieceType TrackType() const override;
  int PieceIndex() const override;
  bool IsTutorialPiece() const override;
  void SetTutorialPiece(bool on) override;
  bool IsTurnLeft() const override;
  bool IsTurnRight() const override;
  bool IsSlightLeft() const override;
  bool IsSlightRight() const override;
  bool IsJunction() const override;
  bool IsObstacle() const override;
  bool IsJumpOver() const override;
  bool IsSlideUnder() const override;
  bool IsGap() const override;
  bool IsStumble() const override;
  bool IsBalloon() const override;
  bool IsTransitionTunnel() const override;
  bool IsZipLine() const override;
  bool IsStairs() const override;
  bool IsAttackingBaboon() const override;
  const std::vector<glm::vec3>& GeneratedPath() override;
  const std::vector<glm::vec3>& Alternate_GeneratedPath() override;
  bool UseAlternatePath() const override;
  void SetUseAlternatePath(bool on) override;
  float EstimatedPathLength() const override;
  RunPiece* PreviousTrackPiece() const override;
  RunPiece* NextTrackPiece() const override;
  RunPiece* Alternate_NextTrackPiece() const override;
  AttachmentPiece* Attachment() override;
  void BroadcastKill() override;
  void HideBalloonProp() override;
  int VertCount() const override;
  int TriCount() const override;
  int isHardSurface() const override;
  int TransitionTunnelDestinationId() const override;
  int TunnelBranchSide() const override;
  void SetLastTurnType(int turnType) override;
  void SetCurrentSegment(int segment) override;
  void SetCurrentSegmentAndSkipLogic(int segment) override;
  bool CloseEnoughToTurn(const glm::vec3& position, float maxDistance) const override;
  void ReceiveShadow(bool on) override;
  bool isVisible() const override;

  // Where along the main path a boost pickup hovers over it, laid on this piece or its
  // successor (the companion lesson lays its boost one piece early); negative for none.
  float BoostAlong() const;
  // The obstacle, stumble and water colliders of the model along the main route, nearest
  // first; harmless colliders (the snap dragons' crystals) are left out.
  const std::vector<PieceHazard>& Hazards();
  // Where `at` stands in the frame of the main route: metres along it and to its right;
  // false while the piece has no path.
  bool RouteSpotOf(const glm::vec3& at, float& along, float& sideways) const;
  // The exit a junction's gate closed as the runner came in: -1 the left, 1 the right, 0 none.
  int BlockedExit() const;
  // The hazards of a placed piece; none for any other piece.
  static const std::vector<PieceHazard>& HazardsOf(RunPiece& piece);

 private:
  // The adapter of a linked piece, kept while the link and the linked object's life hold: the
  // runner and the pilot walk the links many times a frame, and finding the adapter among an
  // object's components is the costly part.
  struct LinkCache {
    const TrackPiece* piece = nullptr;
    std::uint32_t id = 0;
    std::uint64_t generation = 0;
    PlacedRunPiece* adapter = nullptr;
  };
  static PlacedRunPiece* Linked(const TrackPiece* piece, LinkCache& cache);

  mutable LinkCache previous_, next_, alternateNext_;
  mutable TrackPiece* piece_ = nullptr;
  mutable std::vector<engine::Collider*> colliderScratch_;
  int hazardsFor_ = -1;  // the piece index the cached hazards belong to
  int hazardsRevision_ = -1;  // and the piece's collider revision they were read at
  mutable int junctionFor_ = -1;  // the piece index the junction's gates were looked up for
  mutable const CatacombJunAnim* junction_ = nullptr;
  std::vector<PieceHazard> hazards_;
};
