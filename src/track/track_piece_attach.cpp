/*
 * Extends the track: AttachRandomPiece takes the next owed type or has one chosen, and AttachPiece
 * builds the piece, links it, aligns it with the route's end node and carries the running
 * distances forward. Items are laid one piece late, on the piece that has just received a main
 * successor, because placement looks at both neighbours. Pieces owed in a set order travel in
 * PostPieces, handed on from piece to piece with the front one removed. Tutorial mode adds a last
 * step that queues lessons.
 */
#include <algorithm>

#include "common/kx.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "track/balloon_pre_piece.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/transition_sign_decider.h"
#include "track/track_piece_data.h"
#include "track/track_piece_type_definition.h"

namespace {

bool IsTunnelMiddle(PieceType type) {
  return type == PieceType::kTPTransitionTunnelMiddle || type == PieceType::kTPTransitionTunnelMiddle2;
}

void LogNoPrefabs(PieceType type) {
  KX::ERROR("ERROR!!! '{0}' does NOT have any prefabs! Expect game crash!", PieceTypeName(type));
}

}  // namespace

// Pieces owed in PostPieces come before a fresh choice. With PrePieces {A, B} and C chosen on the
// alternate route, A goes on this piece's alternate route, then B after A and C after B on their
// main routes.
void TrackPiece::AttachRandomPiece(bool alternateRoute, std::vector<PieceType>* queueList, int turn) {
  TrackBuilder* builder = TrackBuilder::SharedInstance();
  if (builder == nullptr) return;
  if (builder->DebugTrackSegment != nullptr && alternateRoute) return;
  TrackPieceWorld::Shared().needSetTrackVisibility = true;

  if (!PostPieces.empty()) {
    std::vector<PieceType> pending;
    pending.swap(PostPieces);
    AttachPostList(std::move(pending), alternateRoute);
    return;
  }

  const PieceType type = builder->ChooseNextTrackPiece(RunningState(), queueList, turn);
  const TrackPieceTypeDefinition* d = builder->GetTypesFromTrackType(type);
  if (d == nullptr) {
    KX::ERROR("ERROR!!! '{0}' is NOT in the current pool! Expect game crash!", PieceTypeName(type));
    return;
  }
  TrackPiece* at = this;
  bool onAlternate = alternateRoute;
  for (PieceType pre : d->PrePieces) {
    TrackPiece* attached = at->AttachPiece(pre, onAlternate);
    if (attached == nullptr) {
      LogNoPrefabs(pre);
      return;
    }
    at = attached;
    onAlternate = false;
  }
  TrackPiece* n = at->AttachPiece(type, onAlternate);
  if (n == nullptr) {
    LogNoPrefabs(type);
    return;
  }

  if (d->IsCompoundStart()) {
    const int lo = d->CompoundPieceMinMiddleCount;
    const int hi = std::max(lo, d->CompoundPieceMaxMiddleCount);
    // Range leaves out its upper bound, so hi + 1 makes hi reachable: 2 and 4 give 2, 3 or 4. A
    // draw of 3 leaves the start owing three middles and then the end piece.
    const int middles = engine::GameRandom::Shared().Range(lo, hi + 1);
    n->PostPieces.assign(static_cast<std::size_t>(std::max(0, middles)), d->CompoundPieceMiddleType);
    n->PostPieces.push_back(d->CompoundPieceEndType);
    return;
  }
  // The alternate type goes on the main route here, and this call gives the other route nothing.
  // With a debug segment active the piece falls through to the checks below.
  if (d->IsCloudsJunction && builder->DebugTrackSegment == nullptr) {
    if (d->AlternateAfterJunctionPiece != PieceType::kTPBalloonEntrance &&
        n->AttachPiece(d->AlternateAfterJunctionPiece, false) == nullptr)
      LogNoPrefabs(d->AlternateAfterJunctionPiece);
    return;
  }
  if (d->IsBalloonJunction) {
    TrackPiece* left = n->AttachPiece(d->AlternateAfterJunctionPiece, false);
    if (left == nullptr) {
      LogNoPrefabs(d->AlternateAfterJunctionPiece);
      return;
    }
    // This piece was attached directly rather than chosen, so its definition's follow-up pieces
    // must be copied here or it would not owe them.
    if (left->trackPieceDefinition) left->PostPieces = left->trackPieceDefinition->PostPieces;
    if (n->AttachPiece(d->AfterJunctionPiece, true) == nullptr) LogNoPrefabs(d->AfterJunctionPiece);
    return;
  }
  if (d->IsJunction) {
    for (bool alternate : {false, true})
      if (n->AttachPiece(d->AfterJunctionPiece, alternate) == nullptr) {
        LogNoPrefabs(d->AfterJunctionPiece);
        return;
      }
    return;
  }
  n->PostPieces = d->PostPieces;
}

// The list must not be empty, as its front is read at once. The new piece then owes whatever came
// after the front.
bool TrackPiece::AttachPostList(std::vector<PieceType> list, bool alternateRoute) {
  TrackPiece* n = AttachPiece(list.front(), alternateRoute);
  if (n == nullptr) {
    LogNoPrefabs(list.front());
    return false;
  }
  if (list.size() >= 2) n->PostPieces.assign(list.begin() + 1, list.end());
  return true;
}

// Returns null, with nothing linked, when no instance can be made. The links are set before items
// are placed because placement reads the successor.
TrackPiece* TrackPiece::AttachPiece(PieceType type, bool alternateRoute) {
  TrackPiece* n = InstantiateTrackPiece(type);
  if (n == nullptr) return nullptr;
  if (alternateRoute) alternateNext_ = n;
  else next_ = n;
  n->previous_ = this;
  n->lastTurnType = lastTurnType;
  // A junction overrides the inherited turn: 1 for the main route, -1 for the alternate.
  if (IsJunction()) n->lastTurnType = alternateRoute ? -1 : 1;

  const auto& route = alternateRoute ? Alternate_PathLocations : PathLocations;
  n->AlignOn(route.empty() ? nullptr : route.back());
  n->SetRunningValuesAfter(*this, alternateRoute);
  // This piece now has its main successor, so its own items can be laid. Attaching an alternate
  // branch lays nothing, which keeps a junction from being filled twice.
  if (!alternateRoute && PreviousTrackPiece() != nullptr) PlaceItemsOnPredecessor();
  if (TrackPieceWorld::Shared().tutorialMode) n->RunTutorialHooks(*this);
  return n;
}

void TrackPiece::AlignOn(const engine::Transform* endNode) {
  const Vector3 e = endNode ? endNode->position() : Vector3(0.0f);
  const float yaw = endNode ? endNode->eulerAngles().y : 0.0f;
  const Vector3 s = PathLocations.empty() ? transform().position() : PathLocations.front()->position();
  const engine::Quaternion turn = engine::AngleAxis(yaw, engine::kUp);
  const Vector3 moved = transform().position() + (e - s);
  // Turning about e keeps the start point there. With the end at (0, 0, 10), the pivot at the
  // origin and the start at (0, 0, -2), moved is (0, 0, 12) and the offset (0, 0, 2) is what gets
  // rotated.
  transform().SetPositionAndRotation(e + engine::Rotate(turn, moved - e), turn * transform().rotation());
}

void TrackPiece::SetRunningValuesAfter(TrackPiece& p, bool alternateRoute) {
  TrackBuilder* builder = TrackBuilder::SharedInstance();
  auto& world = TrackPieceWorld::Shared();
  const float length = EstimatedPathLength;

  if (TrackType == PieceType::kTPTransitionTunnelEntrance) {
    const auto* runner = static_cast<const TrackPiece*>(world.runnerPiece);
    const float runnerDistance = runner ? runner->DistanceSinceLastEnvsetJunction : 0.0f;
    if (world.onTunnelDistance) world.onTunnelDistance(p.DistanceSinceLastEnvsetJunction - runnerDistance);
  }
  const bool holdEnvsetDistance = world.runnerOnTunnelMiddle && p.PreviousTrackPiece() != nullptr;
  const TrackRunningState after = builder->RunningStateAfter(p.RunningState(), TrackType, length, holdEnvsetDistance);
  DistanceSinceLastTurn = after.DistanceSinceLastTurn;
  DistanceSinceLastObstacle = after.DistanceSinceLastObstacle;
  BackToBackObstacleCount = after.BackToBackObstacleCount;
  DistanceSinceLastEnvironmentChange = after.DistanceSinceLastEnvironmentChange;
  DistanceSinceLastBalloon = after.DistanceSinceLastBalloon;
  DistanceSinceLastEnvsetJunction = after.DistanceSinceLastEnvsetJunction;

  if (TrackType == PieceType::kTPEnvSetJunction) {
    world.envChangeSignAvailable = true;
    if ((world.storedShowTutorialEnv != 2 && world.currentEnvironmentSet == 1) || world.forceTutorialEnvOn)
      world.tutorialEnvOn = true;
  }
  if (TrackType == PieceType::kTPBalloonJunction && world.onBalloonJunction) world.onBalloonJunction();
  if (TrackType == PieceType::kTPPreBalloon && world.onPreBalloon) world.onPreBalloon(gameObject());
  if (TrackType == PieceType::kTPPreBalloon)
    if (auto* pre = gameObject().GetComponentInChildren<BalloonPrePiece>(true)) pre->HideBalloon();

  if (p.TrackType == PieceType::kTPEnvSetJunction) {
    // The junction's sign says which branch leads to the tunnel, and where; a junction without
    // one, or whose sign has nowhere to offer, leads nowhere special.
    const TransitionSignDecider* sign = p.SignDecider();
    // The main route is the left branch. With MainLeftGoesToTransitionTunnel false, the alternate
    // branch compares false with false and gets the sign's destination, while the main one gets
    // -1.
    const bool leftBranch = !alternateRoute;
    const bool towardsTunnel = sign != nullptr && sign->HasTunnelBranch() && leftBranch == sign->MainLeftGoesToTransitionTunnel;
    TransitionTunnelDestinationId = towardsTunnel ? sign->DestinationId : -1;
  } else {
    // Later pieces inherit the destination until a tunnel entrance clears it; the pieces after the
    // entrance then inherit the -1.
    TransitionTunnelDestinationId =
        TrackType == PieceType::kTPTransitionTunnelEntrance ? -1 : p.TransitionTunnelDestinationId;
  }
  const int zone = trackPieceDefinition ? trackPieceDefinition->Environment : 0;
  if (zone >= 0 && zone <= 2) isHardSurface = world.hardSurfaceEnv[static_cast<std::size_t>(zone)];
}

// Runs on the piece that just got its successor; q is the one before it. Bonus items go first
// because a non-balloon piece holding one takes no coins, and enemies go before coins because the
// coin code asks the spawners for lanes, arcs and curves.
void TrackPiece::PlaceItemsOnPredecessor() {
  auto& world = TrackPieceWorld::Shared();
  TrackPiece& q = *PreviousTrackPiece();
  CreateSpline();
  const auto* runner = static_cast<const TrackPiece*>(world.runnerPiece);
  const bool holdItemDistances = world.tutorialMode && runner != nullptr && IsTunnelMiddle(runner->TrackType);
  if (!holdItemDistances) {
    DistanceSinceLastBonusItem = q.DistanceSinceLastBonusItem + q.EstimatedPathLength;
    DistanceSinceLastGem = q.DistanceSinceLastGem + q.EstimatedPathLength;
    DistanceSinceLastTornadoToken = q.DistanceSinceLastTornadoToken + q.EstimatedPathLength;
  }
  DistanceSinceLastCoinRun = q.DistanceSinceLastCoinRun + q.EstimatedPathLength;
  AddBonusItems();
  SpawnPieceEnemies();
  if (world.tutorialMode) return;
  const bool runWasOpen = CoinRunCoinCount != 0;
  if (AddCoinsToTrack()) {
    TrackPiece* successor = NextTrackPiece();
    // A run that met its target below the maximum is handed on too. If the successor then refuses
    // it for lack of distance, the branch below closes it there.
    if (successor != nullptr && CoinRunCoinCount < world.bonus.MaxCoinsPerRun) {
      successor->CoinRunCoinCount = CoinRunCoinCount;
      successor->LastCoinPlacement = LastCoinPlacement;
      successor->LastCoinPlacementHeight = LastCoinPlacementHeight;
      successor->LastArcT = LastArcT;
    }
  } else if (runWasOpen) {
    // The open run could not go on here, so it counts as having ended on q, and this piece starts
    // q's length away from it. Clearing the count lets the next run choose its lane afresh.
    q.DistanceSinceLastCoinRun = 0.0f;
    DistanceSinceLastCoinRun = q.EstimatedPathLength;
    CoinRunCoinCount = 0;
    LastCoinPlacementHeight = 0.5f;
    LastCoinPlacement = CoinPlacement::Center;
  }
}

void TrackPiece::RunTutorialHooks(TrackPiece& p) {
  auto& world = TrackPieceWorld::Shared();
  TrackBuilder* builder = TrackBuilder::SharedInstance();
  IsTutorialPiece = false;
  ++world.TutorialTrackPieceCounter;
  if (builder == nullptr) return;
  if (!builder->QueuedPiecesToAdd.empty()) {
    IsTutorialPiece = true;
    TrackPiece* q = p.PreviousTrackPiece();
    // The ID has already moved past the lesson being laid, so 5 goes with kLessons[4] here and 1
    // with kLessons[0] below.
    if (world.TutorialSegmentID == 5 && world.TutorialTrackPieceCounter > 9 && q != nullptr) {
      world.bonus.MinDistanceBetweenCoinRuns = 60.0f;
      const PieceType qt = q->TrackType;
      if (qt == PieceType::kTPCurveRight || qt == PieceType::kTPLedgeLeftStart || qt == PieceType::kTPAnimatedLeftLedge) {
        world.bonus.AllowCoins = true;
        q->AddCoinsToTrack(CoinPlacement::Left);
      } else if (qt == PieceType::kTPCurveLeft || qt == PieceType::kTPLedgeRightStart) {
        world.bonus.AllowCoins = true;
        q->AddCoinsToTrack(CoinPlacement::Right);
      }
    }
    if (world.TutorialSegmentID == 1 && TrackType == PieceType::kTPForestLargeGap && q != nullptr)
      q->PlaceBonusItem(BonusItemType::Boost, p);
    return;
  }
  static constexpr SegmentType kLessons[] = {SegmentType::TutorialKestor, SegmentType::TutorialTurn,
                                             SegmentType::TutorialSlide,  SegmentType::TutorialEnemy,
                                             SegmentType::TutorialTilt,   SegmentType::TutorialMeter,
                                             SegmentType::TutorialBalloon};
  const int lesson = world.TutorialSegmentID;
  if (lesson >= 7) return;
  // A death in the jump lesson lays that lesson again itself and leaves the count one short:
  // it moves on to the first lesson after it without queueing anything here.
  if (lesson >= 0)
    TrackSegment::QueueSegmentWithType(kLessons[lesson], builder->QueuedPiecesToAdd, builder->DefinedFilter());
  // This advances from a negative ID as well, without queueing: -1 becomes 0, and the next piece
  // that finds the queue empty queues kLessons[0].
  ++world.TutorialSegmentID;
  world.TutorialTrackPieceCounter = 0;
}
