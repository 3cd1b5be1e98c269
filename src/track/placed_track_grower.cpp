#include "track/placed_track_grower.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/engine.h"
#include "engine/random.h"
#include "track/track_piece.h"
#include "track/track_piece_data.h"
#include "track/track_piece_type_definition.h"
#include "track/track_run_sync.h"

namespace {

using engine::Vector3;

// The stand-in runner stays this many pieces behind the end and keeps this many behind it.
constexpr std::size_t kLookAhead = 6;
constexpr std::size_t kHistory = 3;
constexpr float kJoinTolerance = 1e-2f;
constexpr float kHeadingTolerance = 0.5f;
// A balloon ride lasts the set's stay and its way out: a stay longer than this is a fault of
// the set's data.
constexpr float kLongestBalloonStay = 700.0f;

// Finds the coin's nearest path segment seen from above and reads the lane from its signed
// sideways offset there. The coin and the path must share one frame. On a path running along +z, a
// coin 0.7 towards +x is `Right` and one 0.3 away is `Center`. A path with fewer than two points
// gives `Center`.
CoinPlacement LaneOf(const TrackPiece& piece, const Vector3& coin) {
  const auto& path = piece.GeneratedPath;
  float best = 1e30f, lateral = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const Vector3 ab = path[i] - path[i - 1];
    const float len2 = engine::Dot(ab, ab);
    // Two path points in the same place have no direction, and the division below would be by
    // zero.
    if (len2 <= 0.0f) continue;
    const float t = std::clamp(engine::Dot(coin - path[i - 1], ab) / len2, 0.0f, 1.0f);
    const Vector3 foot = path[i - 1] + ab * t;
    Vector3 flat = coin - foot;
    // Height is dropped so that a coin high above the path is judged by its sideways offset alone.
    flat.y = 0.0f;
    const float d2 = engine::Dot(flat, flat);
    if (d2 < best) {
      best = d2;
      lateral = engine::Dot(flat, engine::Normalized(engine::Cross(engine::kUp, ab)));
    }
  }
  return lateral < -0.4f ? CoinPlacement::Left : lateral > 0.4f ? CoinPlacement::Right : CoinPlacement::Center;
}

}  // namespace

// Counts and metres add up, while the extremes keep the worst value of either side. The start
// value 1e9 of `shortestTurnGap` lets a stretch without chosen turns leave the minimum alone.
void PlacedTrackFigures::Add(const PlacedTrackFigures& o) {
  pieces += o.pieces;
  chosen += o.chosen;
  turns += o.turns;
  junctions += o.junctions;
  obstacles += o.obstacles;
  coins += o.coins;
  coinRuns += o.coinRuns;
  repeatsWithOneCandidate += o.repeatsWithOneCandidate;
  mostBackToBack = std::max(mostBackToBack, o.mostBackToBack);
  longestBalloonStay = std::max(longestBalloonStay, o.longestBalloonStay);
  metres += o.metres;
  shortestTurnGap = std::min(shortestTurnGap, o.shortestTurnGap);
  problems.insert(problems.end(), o.problems.begin(), o.problems.end());
}

PlacedTrackGrower::PlacedTrackGrower(int envset, std::uint32_t seed) {
  // The generator is shared, so any other draw from it while this track grows changes the pieces
  // that follow.
  engine::GameRandom::Shared().Seed(seed);
  builder_ = std::make_unique<TrackBuilder>(nullptr);
  auto& b = *builder_;
  b.environmentSetOverride = envset;
  b.PopulatePieceTypes();
  b.AllowTurns = true;
  b.AllowObstacles = true;
  b.DoubleObstaclePercent = 0.1f;
  TrackPieceWorld::Shared().ResetRunState();
  TrackPiece::gemReductionValue = 0.0f;
}

PlacedTrackGrower::~PlacedTrackGrower() {
  if (!mainRoute_.empty() && mainRoute_.front() != nullptr) mainRoute_.front()->RecursiveRemove();
  // The shared world outlives the grower and must not keep a pointer to a piece that is gone.
  TrackPieceWorld::Shared().runnerPiece = nullptr;
}

// This is the oldest piece still kept, which is no longer the first one laid once `Trim` has
// dropped some.
TrackPiece* PlacedTrackGrower::Root() const { return mainRoute_.empty() ? nullptr : mainRoute_.front(); }

// Sums up which way the last `kLookAhead` pieces bend: left is positive, right negative, a turn
// weighs 2 and a slight bend 1. A bend the other way restarts the sum instead of cancelling it:
// left, slight left, right gives 2, 3, -2. Turns that are not junctions also get their
// `lastTurnType` written here, so the call is not a pure query.
int PlacedTrackGrower::TurnBalance() {
  int t = 0;
  // The size is tested first because an unsigned subtraction on a short route would wrap.
  const std::size_t from = mainRoute_.size() > kLookAhead ? mainRoute_.size() - kLookAhead : 0;
  for (std::size_t i = from; i < mainRoute_.size(); ++i) {
    TrackPiece& piece = *mainRoute_[i];
    if (piece.IsTurnLeft()) {
      t = t >= 0 ? t + 2 : 2;
      if (!piece.IsJunction()) piece.lastTurnType = 1;
    } else if (piece.IsSlightLeft()) {
      t = t >= 0 ? t + 1 : 1;
    } else if (piece.IsTurnRight()) {
      t = t <= 0 ? t - 2 : -2;
      if (!piece.IsJunction()) piece.lastTurnType = -1;
    } else if (piece.IsSlightRight()) {
      t = t <= 0 ? t - 1 : -1;
    }
    // This comes on top of the turn branch above: a junction that also counts as a left turn takes
    // the sum from 0 to 4, and one that counts as a right turn ends at 2.
    if (piece.IsJunction()) t = t >= 0 ? t + 2 : 2;
  }
  return t;
}

// Keeps at most `kLookAhead` + `kHistory` = 9 pieces. With 11 on the route the two oldest go, and
// the runner then stands at index 9 - 6 = 3. The route must not be empty.
void PlacedTrackGrower::Trim() {
  // The runner stands kLookAhead pieces behind the end; it took the main branch of every
  // junction it passed, and keeps a short history behind it.
  while (mainRoute_.size() > kLookAhead + kHistory) {
    TrackPiece* oldest = mainRoute_.front();
    // The branch not taken is reached only through its junction here, so it has to go before the
    // junction itself.
    if (TrackPiece* untaken = oldest->Alternate_NextTrackPiece()) untaken->RecursiveRemove();
    if (oldest->IsJunction() && builder_->ActiveJunctions > 0) --builder_->ActiveJunctions;
    oldest->ClearMeshPieces();
    oldest->DestroySelf();
    mainRoute_.erase(mainRoute_.begin());
    chosen_.erase(chosen_.begin());
    // All indexes moved down by one. `Grow` reports before it trims, so `reported_` is the route
    // size less one on entry and cannot wrap below zero.
    --reported_;
  }
  // On a route of six pieces or fewer the runner stands on the first one.
  const std::size_t runner = mainRoute_.size() > kLookAhead ? mainRoute_.size() - kLookAhead : 0;
  runnerPiece_ = mainRoute_[runner];
}

void PlacedTrackGrower::SyncWithStandInRunner() {
  // A runner on foot, without boost or fast travel, on a device of the top tier: the track
  // reads it through the same filling as the live run.
  TrackRunFacts facts;
  // Only the piece is filled in, and the other facts keep their defaults. At the first sync,
  // before the root exists, it is still null.
  facts.runnerPiece = runnerPiece_;
  TrackRunSync::Sync(*builder_, TrackPieceWorld::Shared(), facts);
}

// `distance_` carries over between calls, so a second call continues the same track for `metres`
// more. The root's own length is not counted in it. The tail has no successor when the loop ends,
// so it stays unreported until a later call extends the track.
void PlacedTrackGrower::Grow(float metres, const std::function<void(const TrackPiece&, int)>& onPiece) {
  auto& b = *builder_;
  const float target = distance_ + metres;
  if (mainRoute_.empty()) {
    SyncWithStandInRunner();
    // The intro piece is used when the builder has types for it, otherwise the plain flat one.
    const PieceType first = b.GetTypesFromTrackType(PieceType::kTPStraightFlatIntro) ? PieceType::kTPStraightFlatIntro
                                                                                    : PieceType::kTPStraightFlat;
    TrackPiece* root = TrackPiece::InstantiateTrackPiece(first);
    if (root == nullptr) {
      stalled_ = true;
      return;
    }
    mainRoute_.push_back(root);
    chosen_.push_back(-1);
    runnerPiece_ = root;
    // The opening segment is queued before the first attach, so the loop starts with a filled
    // queue if the set has one.
    TrackSegment::QueueSegmentWithType(TrackSegment::OpeningSegmentForSet(b.CurrentEnvironmentSetId()),
                                       b.QueuedPiecesToAdd, b.DefinedFilter());
  }
  while (distance_ < target && !stalled_) {
    // Difficulty rises by one every 1500 m and stops at 4: 1 at the start, 2 from 1500 m, 3 from
    // 3000 m, 4 from 4500 m.
    b.MaxTrackPieceDifficulty = std::min(4, 1 + static_cast<int>(distance_ / 1500.0f));
    TrackPiece* tail = mainRoute_.back();
    // Both are read before the attach, which may change the queue and the history. With post
    // pieces or queued pieces waiting, the next piece is not a random choice.
    const bool mayChoose = tail->PostPieces.empty() && b.QueuedPiecesToAdd.empty();
    const std::size_t historyBefore = b.PieceHistory.size();
    SyncWithStandInRunner();
    tail->AttachRandomPiece(false, &b.QueuedPiecesToAdd, TurnBalance());
    if (tail->NextTrackPiece() == nullptr) {
      stalled_ = true;
      break;
    }
    // A longer history shows that a choice was made. At `kPieceHistoryLimit` the size can no
    // longer tell, so a full history counts as changed and the type comparison below decides.
    const bool choseNow = mayChoose && (b.PieceHistory.size() != historyBefore || historyBefore == TrackBuilder::kPieceHistoryLimit);
    // One attach may lay several pieces, so the walk goes on to the new end. All start as not
    // chosen.
    for (TrackPiece* n = tail->NextTrackPiece(); n != nullptr; n = n->NextTrackPiece()) {
      mainRoute_.push_back(n);
      chosen_.push_back(-1);
      distance_ += n->EstimatedPathLength;
    }
    // Only the last piece can receive the candidate count, and only if its type is the newest in
    // the history. The others keep -1.
    if (choseNow && !b.PieceHistory.empty() && mainRoute_.back()->TrackType == b.PieceHistory.back())
      chosen_.back() = static_cast<int>(b.LastCandidateCount);
    // A piece is final once its successor is attached.
    while (reported_ + 1 < mainRoute_.size()) {
      onPiece(*mainRoute_[reported_], chosen_[reported_]);
      ++reported_;
    }
    // Trimming comes after the reports, so a piece still has its predecessor when `Check` looks at
    // it.
    Trim();
  }
}

// Adds one piece to the figures and records each rule it breaks. Pieces must arrive in route
// order, because `balloonStay_` adds up across calls and the joint and spacing rules read the
// predecessor.
void PlacedTrackGrower::Check(const TrackPiece& piece, int candidates, PlacedTrackFigures& f) {
  const bool chosen = candidates >= 0;
  const auto& b = *builder_;
  const TrackPiece* p = piece.PreviousTrackPiece();
  const auto name = std::string(PieceTypeName(piece.TrackType));
  auto problem = [&](const std::string& text) { f.problems.push_back("piece " + std::to_string(piece.PieceIndex) + " " + name + ": " + text); };
  ++f.pieces;
  f.metres += piece.EstimatedPathLength;
  if (piece.IsTurn()) ++f.turns;
  if (piece.IsJunction()) ++f.junctions;
  if (piece.IsObstacle()) ++f.obstacles;
  f.mostBackToBack = std::max(f.mostBackToBack, piece.BackToBackObstacleCount);
  const bool inBalloonZone = piece.trackPieceDefinition != nullptr && piece.trackPieceDefinition->Environment == 9;
  balloonStay_ = inBalloonZone ? balloonStay_ + piece.EstimatedPathLength : 0.0f;
  if (balloonStay_ > f.longestBalloonStay) {
    // Reported only when the longest stay first crosses the limit: going from 650 to 720 m
    // reports, going on to 780 m does not, nor does a later long stay in the same figures.
    if (f.longestBalloonStay <= kLongestBalloonStay && balloonStay_ > kLongestBalloonStay)
      problem("the balloon zone lasts more than " + std::to_string(static_cast<int>(kLongestBalloonStay)) + " m");
    f.longestBalloonStay = balloonStay_;
  }
  if (p != nullptr && !piece.PathLocations.empty() && !p->PathLocations.empty()) {
    const auto* start = piece.PathLocations.front();
    const auto* end = p->PathLocations.back();
    if (engine::Distance(start->position(), end->position()) > kJoinTolerance) problem("does not start on its predecessor's end");
    // Only the yaw is compared, so a change of slope at the joint passes.
    if (std::fabs(engine::DeltaAngle(start->eulerAngles().y, end->eulerAngles().y)) > kHeadingTolerance)
      problem("heading jumps at the joint");
  }
  // Spacing and repeat rules bind random choices only; queued, pre and post pieces are exempt.
  if (chosen && p != nullptr) {
    ++f.chosen;
    if (piece.IsTurn()) {
      // The gap is read from the predecessor, as it stood before this turn.
      f.shortestTurnGap = std::min(f.shortestTurnGap, p->DistanceSinceLastTurn);
      if (p->DistanceSinceLastTurn < b.MinDistanceBetweenTurns) problem("turn too soon after the last one");
    }
    if (piece.TrackType == p->TrackType) {
      // With a single candidate a repeat could not be avoided, so it is counted but is no problem.
      if (candidates > 1) problem("repeats its predecessor although there was a choice");
      else ++f.repeatsWithOneCandidate;
    }
    if (piece.IsObstacle() && p->BackToBackObstacleCount >= b.MaxBackToBackObstacles) problem("too many obstacles in a row");
  }
  int coins = 0;
  for (const auto& item : piece.BonusItems) {
    if (!IsCoinItem(item.type)) continue;
    ++coins;
    const CoinPlacement lane = LaneOf(piece, item.position);
    const auto* d = piece.trackPieceDefinition;
    // Without a definition only the two turn rules apply. A ledge piece accepts coins in its own
    // lane alone.
    const bool refused = (d && d->IsCoinBlock) || (piece.IsTurnRight() && lane == CoinPlacement::Right) ||
                         (piece.IsTurnLeft() && lane == CoinPlacement::Left) ||
                         (d && d->IsLedgeLeft && lane != CoinPlacement::Left) ||
                         (d && d->IsLedgeRight && lane != CoinPlacement::Right);
    if (refused) {
      problem("coin in a lane the piece does not allow");
      break;
    }
  }
  f.coins += coins;
  if (coins > 0) ++f.coinRuns;
}

// The figures start afresh on each call, though the track continues. A stall becomes a problem of
// its own, so that a short track cannot pass.
PlacedTrackFigures PlacedTrackGrower::GrowAndCheck(float metres) {
  PlacedTrackFigures figures;
  Grow(metres, [&](const TrackPiece& piece, int candidates) { Check(piece, candidates, figures); });
  if (stalled_) figures.problems.push_back("the track stopped growing");
  return figures;
}

namespace {

void PrintFigures(const PlacedTrackFigures& f, std::ostream& out) {
  out << "pieces=" << f.pieces << " chosen=" << f.chosen << " metres=" << f.metres << " turns=" << f.turns
      << " junctions=" << f.junctions << " obstacles=" << f.obstacles << " coins=" << f.coins
      << " coin-runs=" << f.coinRuns << " shortest-turn-gap=" << f.shortestTurnGap
      << " most-back-to-back=" << f.mostBackToBack << " longest-balloon-stay=" << f.longestBalloonStay << " single-candidate-repeats=" << f.repeatsWithOneCandidate
      << " problems=" << f.problems.size() << '\n';
  // The summary line gives the full number of problems, but only the first 20 are spelled out.
  const std::size_t shown = std::min<std::size_t>(f.problems.size(), 20);
  for (std::size_t i = 0; i < shown; ++i) out << "  " << f.problems[i] << '\n';
}

}  // namespace

int RunPlacedTrack(int envset, std::uint32_t seed, float metres, bool check, std::ostream& out) {
  // The reset has to precede the grower, whose constructor seeds and sets up shared state.
  engine::Engine::Shared().Reset();
  PlacedTrackGrower grower(envset, seed);
  if (check) {
    const PlacedTrackFigures figures = grower.GrowAndCheck(metres);
    PrintFigures(figures, out);
    return figures.problems.empty() ? 0 : 1;
  }
  float at = 0.0f;
  grower.Grow(metres, [&](const TrackPiece& piece, int) {
    const Vector3 p = piece.transform().position();
    out << piece.PieceIndex << ' ' << PieceTypeName(piece.TrackType) << ' ' << piece.prefabPool << ' ' << at << " ("
        << p.x << ", " << p.y << ", " << p.z << ") coins=" << piece.BonusItems.size() << '\n';
    // Added after printing, so `at` is where the piece starts: lengths 12 and 10 print 0, then 12.
    // Unlike `distance_` it includes the root.
    at += piece.EstimatedPathLength;
  });
  return grower.Stalled() ? 1 : 0;
}

// Runs 5 sets with 20 seeds each, 100 tracks in all, and fails if a single one has a problem. Each
// grower is destroyed at the end of its pass, before the next engine reset.
int RunTrackSweep(std::ostream& out) {
  constexpr int kSeeds = 20;
  constexpr float kMetres = 20000.0f;
  PlacedTrackFigures total;
  for (int set = 0; set <= 4; ++set) {
    PlacedTrackFigures perSet;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      engine::Engine::Shared().Reset();
      PlacedTrackGrower grower(set, static_cast<std::uint32_t>(seed));
      PlacedTrackFigures figures = grower.GrowAndCheck(kMetres);
      // The prefix goes on before the merge, since afterwards nothing tells which set and seed to
      // run again.
      for (auto& problem : figures.problems) problem = "set " + std::to_string(set) + " seed " + std::to_string(seed) + ": " + problem;
      perSet.Add(figures);
    }
    out << "set " << set << ": ";
    PrintFigures(perSet, out);
    total.Add(perSet);
  }
  out << "all: ";
  PrintFigures(total, out);
  return total.problems.empty() ? 0 : 1;
}
