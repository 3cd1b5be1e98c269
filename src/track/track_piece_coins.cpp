/*
 * Lays coins and single bonus items on a placed piece. A coin run may span several pieces: its
 * count, lane and arc position live in the piece's fields and are read back here when the next
 * piece continues it. AddCoinsToTrack settles the lane and checks the conditions, then the coins
 * follow an enemy curve, the piece's own curve or the generated path, and each one goes through
 * SpawnACoin. AddBonusItems works separately and has to run before the coins, because an item on
 * an ordinary piece keeps coins off it.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/random.h"
#include "profile/settings.h"
#include "profile/stat_tracker.h"
#include "track/layout_spline_node.h"
#include "track/piece_enemy_spawner.h"
#include "track/spline_node.h"
#include "track/track_piece.h"
#include "track/track_piece_data.h"
#include "track/track_piece_type_definition.h"

namespace {

using engine::Vector3;

constexpr float kCoinBaseHeight = 0.5f;
constexpr float kLaneWidth = 0.85f;
constexpr float kArcLength = 8.0f;
constexpr int kCoinsToFinishAnArc = 12;
// A curve step never shrinks below this share of a section, so a degenerate curve ends.
constexpr float kSmallestCurveStep = 0.01f;
constexpr int kMostCoinsOnOneCurve = 1000;

float LateralFactor(CoinPlacement lane) {
  switch (lane) {
    case CoinPlacement::Center: return 0.0f;
    case CoinPlacement::Right: return 1.0f;
    default: return -1.0f;  // Left and every combined placement
  }
}

// The rise of a coin arc `x` units after its start: up to 2.0 halfway, back down at 8.
float ArcHeight(float x) {
  if (x < 0.0f || x >= kArcLength) return 0.0f;
  const float k = (x - 4.0f) * 0.25f;
  return 2.0f - 2.0f * k * k;
}

// The run's target count: Min up to Max - 1, or Min itself when the range is empty.
int DrawRunTarget(const TrackBonusSettings& bonus) {
  if (bonus.MaxCoinsPerRun <= bonus.MinCoinsPerRun) return bonus.MinCoinsPerRun;
  return engine::GameRandom::Shared().Range(bonus.MinCoinsPerRun, bonus.MaxCoinsPerRun);
}

}  // namespace

// An open run keeps its lane, a ledge dictates it, and otherwise one of the values 0 to 2 is
// drawn. The first spawner may then override it; if that moves an open run to another lane, the
// overload below refuses the piece and the run ends.
bool TrackPiece::AddCoinsToTrack() {
  CoinPlacement lane;
  if (CoinRunCoinCount != 0) {
    lane = LastCoinPlacement;
  } else if (trackPieceDefinition && trackPieceDefinition->IsLedgeLeft) {
    lane = CoinPlacement::Left;
  } else if (trackPieceDefinition && trackPieceDefinition->IsLedgeRight) {
    lane = CoinPlacement::Right;
  } else {
    lane = static_cast<CoinPlacement>(engine::GameRandom::Shared().Range(0, 3));
  }
  // The enemies' layout may keep the coins off the piece or on the lane they leave free.
  for (PieceEnemySpawner* spawner : CurrentSpawners()) {
    switch (spawner->spawner.CurrentCoinPermission()) {
      case CoinLanePermission::None: return false;
      case CoinLanePermission::LeftOnly: lane = CoinPlacement::Left; break;
      case CoinLanePermission::RightOnly: lane = CoinPlacement::Right; break;
      default: break;
    }
    break;
  }
  return AddCoinsToTrack(lane);
}

// Returns true once the checks pass, even on a balloon without any curve, where no coin is laid.
// PlaceItemsOnPredecessor takes false as the end of an open run.
bool TrackPiece::AddCoinsToTrack(CoinPlacement lane) {
  const auto& world = TrackPieceWorld::Shared();
  const auto& bonus = world.bonus;
  const auto* d = trackPieceDefinition;
  if (d == nullptr || !Settings::GetBool("allow-coins", true)) return false;
  if (d->IsLedgeLeft && lane != CoinPlacement::Left) return false;
  if (d->IsLedgeRight && lane != CoinPlacement::Right) return false;
  if ((d->IsTurnRight && lane == CoinPlacement::Right) || (d->IsTurnLeft && lane == CoinPlacement::Left)) return false;
  if (d->IsCoinBlock) return false;
  if (CoinRunCoinCount != 0 && lane != LastCoinPlacement) return false;
  // Laid coins are in BonusItems as well, so a second call on the same ordinary piece is refused
  // once it has coins.
  if (!BonusItems.empty() && !IsBalloon()) return false;
  if (!bonus.AllowCoins || GeneratedPath.size() < 2) return false;
  if (!IsBalloon() && DistanceSinceLastCoinRun < bonus.MinDistanceBetweenCoinRuns) return false;

  // The floor keeps the walk along the path moving forward when the setting is zero or negative.
  const float spacing = std::max(0.1f, IsBalloon() ? world.DistBetweenBalloonCoins : world.DistBetweenCoins);
  LastCoinPlacement = lane;
  LayoutSplineNode* enemyCurve = nullptr;
  for (PieceEnemySpawner* spawner : CurrentSpawners())
    if (LayoutSplineNode* start = spawner->spawner.CoinSpline()) {
      enemyCurve = start;
      break;
    }
  SplineNode* curve = trackPieceData ? trackPieceData->CoinCurveStart() : nullptr;
  if (enemyCurve != nullptr) LayCoinsAlongCurve(*enemyCurve);
  else if (curve == nullptr && !IsBalloon()) LayCoinsAlongPath(lane, spacing);
  else if (curve != nullptr) LayCoinsAlongCurve(*curve);
  return true;
}

void TrackPiece::LayCoinsAlongPath(CoinPlacement lane, float spacing) {
  const auto& bonus = TrackPieceWorld::Shared().bonus;
  const float lateral = LateralFactor(lane) * kLaneWidth;

  // An arc carried over from the previous piece started before this piece's first metre.
  bool arcRunning = LastArcT >= 0.0f;
  // LastArcT is the length of arc already used, or negative for none. With 5 used the arc starts
  // at -5, so a coin at 0.75 is 5.75 into it and rises about 1.62.
  float arcStart = arcRunning ? -LastArcT : 0.0f;
  std::vector<float> starts;
  const auto& spawners = CurrentSpawners();
  if (!spawners.empty()) {
    // The enemies decide where the coins hop over them.
    starts = spawners.front()->spawner.CurrentCoinArcs();
    std::sort(starts.begin(), starts.end());
  } else if (trackPieceData && trackPieceData->arcStartDist >= 0.0f) {
    starts.push_back(trackPieceData->arcStartDist);
  }
  const bool enemyArcs = !spawners.empty() && !starts.empty();
  const bool obstacleArc = IsJumpOver() || IsStumble() || IsGap();
  if (obstacleArc || enemyArcs) {
    LastArcT = -1.0f;
    arcRunning = false;
    // An obstacle with no given start gets an arc centred on the piece: a length of 20 starts it
    // at 6 and peaks at 10. On a piece shorter than the arc it starts at 0.
    if (starts.empty()) starts.push_back(std::max(0.0f, GeneratedPathLength * 0.5f - kArcLength * 0.5f));
  }
  std::size_t nextStart = 0;
  // The target counts the whole run, including coins laid on earlier pieces, and is drawn again
  // for each piece.
  int target = DrawRunTarget(bonus);

  for (float distance = spacing * 0.75f; distance <= GeneratedPathLength && CoinRunCoinCount < target;
       distance += spacing) {
    if (arcRunning && distance - arcStart >= kArcLength) arcRunning = false;
    if (!arcRunning && nextStart < starts.size() && distance >= starts[nextStart]) {
      arcRunning = true;
      arcStart = starts[nextStart++];
      target = std::max(target, kCoinsToFinishAnArc);
    }
    const float rise = arcRunning ? ArcHeight(distance - arcStart) : 0.0f;
    Vector3 direction;
    Vector3 point = PointAlongPath(GeneratedPath, distance, &direction);
    // For a path along +z this is +x, so a positive lateral means the right lane.
    const Vector3 side = engine::Normalized(engine::Cross(engine::kUp, direction));
    point += side * lateral;
    point.y += kCoinBaseHeight + rise;
    LastCoinPlacementHeight = kCoinBaseHeight + rise;
    SpawnACoin(point, rise + 0.45f, !arcRunning);
  }
  const float carried = GeneratedPathLength - arcStart;
  // An arc begun at 25 on a length of 30 carries 5 to the next piece. One whose 8 units end before
  // the piece does carries nothing, even if no later coin was there to close it.
  LastArcT = arcRunning && carried < kArcLength ? carried : -1.0f;
  if (CoinRunCoinCount >= target) {
    DistanceSinceLastCoinRun = 0.0f;
    LastArcT = -1.0f;
  }
}

namespace {

// The scene's curve nodes and the enemy layouts' plain ones walk the same way.
engine::Vector3 CurvePoint(const SplineNode& node, float t) { return node.Bezier(t); }
engine::Vector3 CurveTangent(const SplineNode& node, float t) { return node.BezierTangent(t); }
void Lift(SplineNode& node, const engine::Vector3& at) { node.transform().SetPosition(at); }

engine::Vector3 CurvePoint(const LayoutSplineNode& node, float t) {
  if (node.next == nullptr) return node.Pos();
  const Vector3 p1 = node.Pos(), c1 = node.NextPos(), c2 = node.next->LastPos(), p2 = node.next->Pos();
  const float u = 1.0f - t;
  // Cubic Bezier weights: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  return u * u * u * p1 + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * p2;
}
engine::Vector3 CurveTangent(const LayoutSplineNode& node, float t) {
  if (node.next == nullptr) return node.Pos();
  const Vector3 p1 = node.Pos(), c1 = node.NextPos(), c2 = node.next->LastPos(), p2 = node.next->Pos();
  const float u = 1.0f - t;
  // The derivative of CurvePoint by t; WalkCurve divides by its length to turn distance into t.
  return 3.0f * u * u * (c1 - p1) + 6.0f * u * t * (c2 - c1) + 3.0f * t * t * (p2 - c2);
}
void Lift(LayoutSplineNode& node, const engine::Vector3& at) { node.position = at; }

// Coins one unit of arc length apart along the chain from `start`; returns nothing, lays
// through `spawn`.
template <typename Node, typename SpawnFn>
void WalkCurve(Node& start, float ground, SpawnFn&& spawn) {
  // Levels the nodes before any point is computed, since a section's shape depends on both its
  // ends. The chain may be open or a ring closing on start.
  for (Node* node = &start; node != nullptr; node = node->next) {
    Vector3 at = node->Pos();
    at.y = ground + kCoinBaseHeight;
    Lift(*node, at);
    if (node->next == &start) break;
  }
  Node* node = &start;
  float t = 0.01f;
  for (int laid = 0; node != nullptr && laid < kMostCoinsOnOneCurve; ++laid) {
    spawn(CurvePoint(*node, t));
    // Speed is length per unit of t, so 20 gives steps of 0.05. Above 100 the floor of 0.01 takes
    // over and coins lie more than about one unit apart.
    const float speed = engine::Magnitude(CurveTangent(*node, t));
    // A zero tangent (coincident control points) would stall the walk on one spot.
    t += speed > 1e-4f ? std::max(1.0f / speed, kSmallestCurveStep) : kSmallestCurveStep * 10.0f;
    while (t > 1.0f && node != nullptr) {
      // The overshoot moves into the next section, so 1.03 becomes 0.03.
      t -= 1.0f;
      Node* next = node->next;
      // A section needs a node after it, so the last node of an open chain ends the walk. A ring
      // ends on coming back to start, which lays it once.
      node = next && next->next && next != &start ? next : nullptr;
    }
  }
}

}  // namespace

// Coins stand on the curve's points, measured up from the path's ground; a curve that
// completes the drawn run length ends the run.
template <typename Node>
void TrackPiece::LayCoinsAlong(Node& start) {
  const float ground = PathLocations.empty() ? transform().position().y : PathLocations.front()->position().y;
  const float pieceHeight = transform().position().y;
  WalkCurve(start, ground, [&](const Vector3& point) { SpawnACoin(point, point.y - pieceHeight, true); });
  // Drawn after laying, so the target does not shorten a curve: with 25 coins in the run and a
  // target of 10, all 25 stay and the run ends.
  const int target = DrawRunTarget(TrackPieceWorld::Shared().bonus);
  if (CoinRunCoinCount >= target) {
    DistanceSinceLastCoinRun = 0.0f;
    LastArcT = -1.0f;
  }
}

void TrackPiece::LayCoinsAlongCurve(SplineNode& start) { LayCoinsAlong(start); }

void TrackPiece::LayCoinsAlongCurve(LayoutSplineNode& start) { LayCoinsAlong(start); }

void TrackPiece::SpawnACoin(const Vector3& position, float height, bool showShadow) {
  // The count carries over with the run, so the pattern of kinds and the yaw go on unbroken across
  // pieces.
  const int c = CoinRunCoinCount;
  static constexpr int kKindOfCoin[] = {0, 0, 1, 1, 2};  // A, A, B, B, plain
  BonusItemType type = BonusItemType::Coin;
  switch (kKindOfCoin[c % 5]) {
    case 0: type = CoinTypeA(); break;
    case 1: type = CoinTypeB(); break;
    default: type = CoinTypeC; break;
  }
  LaidBonusItem item;
  item.type = type;
  item.position = position;
  // Each coin is turned 36 degrees further than the one before, from -90 for the first, so ten
  // coins make a full circle.
  item.yaw = static_cast<float>(c) * 36.0f - 90.0f;
  item.showShadow = showShadow;
  item.shadowHeight = IsBalloon() ? -100.0f : -height;
  TrackPieceWorld::Shared().Items().Spawn(item);
  static constexpr void (*kCounted[])() = {StatTracker::CoinLv1Spawned, StatTracker::CoinLv2Spawned,
                                            StatTracker::CoinLv3Spawned};
  kCounted[static_cast<int>(type)]();
  BonusItems.push_back(std::move(item));
  ++CoinRunCoinCount;
}

// Lays at most one item and returns whether it chose one. Gem, tornado token and ordinary item are
// tried in that order, and a success resets just that kind's distance.
bool TrackPiece::AddBonusItems() {
  auto& world = TrackPieceWorld::Shared();
  const auto& bonus = world.bonus;
  auto& random = engine::GameRandom::Shared();
  const TrackPiece* next = NextTrackPiece();
  const TrackPiece* previous = PreviousTrackPiece();
  if (GeneratedPath.empty() || DistanceSinceLastTurn < bonus.MinDistanceAfterTurn) return false;
  if (IsTurn() || IsStairs() || IsBalloon() || IsAttackingBaboon() || IsSlideUnder()) return false;
  if (next && (next->IsSlideUnder() || next->IsJumpOver() || (!world.tutorialMode && next->IsGap()))) return false;
  if (previous && previous->IsSlideUnder()) return false;
  if (world.runnerHasBoost || !BonusItems.empty()) return false;
  if (!bonus.AllowBonusItems || bonus.ProbabilityBonusItem <= std::numeric_limits<float>::min()) return false;

  BonusItemType candidates[5];
  int count = 0;
  auto offer = [&](BonusItemType type, float probability) {
    if (random.Value() < probability) candidates[count++] = type;
  };
  offer(BonusItemType::MegaCoin, bonus.ProbabilityCoinBonus);
  offer(BonusItemType::Vacuum, bonus.ProbabilityVacuum);
  if (!world.runnerHasFastTravel) {
    offer(BonusItemType::Boost, bonus.ProbabilityBoost);
    offer(BonusItemType::Poof, bonus.ProbabilityPoof);
  }
  offer(BonusItemType::ScoreBonus, bonus.ProbabilityScoreBonus);

  const auto* runner = static_cast<const TrackPiece*>(world.runnerPiece);
  const bool onTunnelMiddle = runner && (runner->TrackType == PieceType::kTPTransitionTunnelMiddle ||
                                         runner->TrackType == PieceType::kTPTransitionTunnelMiddle2);
  const bool specialAllowed = !world.tutorialMode && !onTunnelMiddle;
  // The roll stands first and so uses up a random number even when the distance or mode forbids a
  // gem; reordering the conditions would change the numbers drawn after it.
  if (random.Value() < world.gemChance && DistanceSinceLastGem > bonus.MinDistanceBetweenGems + gemReductionValue &&
      specialAllowed) {
    PlaceBonusItem(BonusItemType::Gem, *this);
    DistanceSinceLastGem = 0.0f;
    return true;
  }
  if (random.Value() < bonus.ProbablityTornadoBonus &&
      DistanceSinceLastTornadoToken > bonus.MinDistanceBetweenTornadoTokens &&
      world.chanceTokensCollectedThisRun < bonus.MaxChanceTokensPerRun && world.chanceTokensHeld < 2 &&
      specialAllowed) {
    PlaceBonusItem(BonusItemType::TornadoToken, *this);
    DistanceSinceLastTornadoToken = 0.0f;
    return true;
  }
  if (count > 0 && random.Value() < bonus.ProbabilityBonusItem &&
      DistanceSinceLastBonusItem > bonus.MinDistanceBetweenBonusItems && !onTunnelMiddle) {
    PlaceBonusItem(candidates[random.Range(0, count)], *this);
    DistanceSinceLastBonusItem = 0.0f;
    return true;
  }
  return false;
}

// This piece's path gives the spot while host keeps the record, so a tutorial item can stand on
// one piece and belong to another. An empty path places nothing.
void TrackPiece::PlaceBonusItem(BonusItemType type, TrackPiece& host) {
  if (GeneratedPath.empty()) return;
  const float lift = TrackPieceWorld::Shared().bonus.BonusItemPlacementHeight;
  const std::size_t middle = GeneratedPath.size() / 2;
  // Faces back toward the previous path point; a path of one point has none, so forward is used.
  const Vector3 facing = middle > 0 ? GeneratedPath[middle - 1] - GeneratedPath[middle] : engine::kForward;
  LaidBonusItem item;
  item.type = type;
  item.position = GeneratedPath[middle] + Vector3(0.0f, lift, 0.0f);
  item.yaw = engine::QuatToEuler(engine::LookRotation(facing)).y;
  item.shadowHeight = 0.15f - lift;
  TrackPieceWorld::Shared().Items().Spawn(item);
  if (type == BonusItemType::Gem) StatTracker::GemSpawned();
  else StatTracker::BonusItemSpawned(static_cast<int>(type));
  host.BonusItems.push_back(std::move(item));
}
