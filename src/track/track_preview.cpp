/*
 * Lays track piece by piece from a seeded random sequence and hands each laid piece to a callback.
 * Grow decides what comes next: pieces owed by the previous one first, then whatever the builder
 * picks from its queue or by chance. Attach computes the piece's running state, place and distance
 * and adds it to a short window, from which TurnBalance works out the turn count for the next
 * pick. A piece that cannot be attached sets the stalled flag, which ends this and later growth.
 * The two command functions print their results and return 0 on success, 1 otherwise.
 */
#include "track/track_preview.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <ostream>

#include "common/kx.h"
#include "engine/random.h"
#include "track/piece_model.h"
#include "track/track_content_check.h"
#include "track/track_run_sync.h"

namespace {

// Size of the window that both the turn balance and the junction count work on.
constexpr std::size_t kRunnerLookAhead = 6;

// Turns about the vertical axis, positive yaw taking +z towards +x: at 90 degrees (0, 1) becomes
// (1, 0).
void Rotate(float yawDegrees, float x, float z, float& outX, float& outZ) {
  const float r = yawDegrees * std::numbers::pi_v<float> / 180.0f;
  outX = x * std::cos(r) + z * std::sin(r);
  outZ = -x * std::sin(r) + z * std::cos(r);
}

}  // namespace

TrackPreview::TrackPreview(int envset, std::uint32_t seed) {
  // The generator is shared by the whole program, so draws made elsewhere between two calls of
  // Grow change the track that follows.
  engine::GameRandom::Shared().Seed(seed);
  auto builder = std::make_unique<TrackBuilder>(nullptr);
  builder->environmentSetOverride = envset;
  builder->PopulatePieceTypes();
  builder->AllowTurns = true;
  builder->AllowObstacles = true;
  builder->DoubleObstaclePercent = 0.1f;
  // The game's own filling, for a runner on foot that the preview does not place.
  TrackRunSync::FillChoiceContext(*builder, TrackRunFacts{});
  builder_ = std::move(builder);
}

TrackPreview::~TrackPreview() = default;

// Signed sum over the window, positive for left and negative for right; a turn the other way
// restarts it instead of cancelling. Slight left, left, right gives 1, 3, -2. It also records the
// last turn's side in the window's pieces.
int TrackPreview::TurnBalance() {
  int t = 0;
  for (auto& piece : window_) {
    const auto* d = piece.state.definition;
    if (d == nullptr) continue;
    if (d->IsTurnLeft) {
      t = t >= 0 ? t + 2 : 2;
      if (!d->IsJunction) piece.state.lastTurnType = 1;
    } else if (d->IsSlightLeft) {
      t = t >= 0 ? t + 1 : 1;
    } else if (d->IsTurnRight) {
      t = t <= 0 ? t - 2 : -2;
      if (!d->IsJunction) piece.state.lastTurnType = -1;
    } else if (d->IsSlightRight) {
      t = t <= 0 ? t - 1 : -1;
    }
    // A junction leaves a left balance whatever its turn flags gave: one without such flags takes
    // 0 to 2.
    if (d->IsJunction) t = t >= 0 ? t + 2 : 2;
  }
  // last_ is a copy of the newest window entry, so the side just recorded there has to be carried
  // over for the builder to see it.
  if (!window_.empty()) last_.state.lastTurnType = window_.back().state.lastTurnType;
  return t;
}

// Both failure exits come before the index, distance, window and junction count change, so a
// refused piece leaves no trace in them.
bool TrackPreview::Attach(PieceType type, bool chosen, const std::function<void(const PreviewPiece&)>& onPiece) {
  auto& builder = *builder_;
  auto* definition = builder.GetMutableTypesFromTrackType(type);
  if (definition == nullptr) {
    KX::ERROR("ERROR!!! '{0}' is NOT in the current pool! Expect game crash!", PieceTypeName(type));
    return false;
  }
  PreviewPiece piece;
  piece.variation = builder.GetPrefabNameFromTrackTypeDef(definition);
  const auto model = PieceModelInfo::LoadVariation(piece.variation);
  // Alignment needs a separate first and last path node, so a model with fewer than two counts as
  // missing.
  if (!model || model->PathLocations.size() < 2) {
    KX::ERROR("ERROR!!! '{0}' does NOT have any prefabs! Expect game crash!", PieceTypeName(type));
    return false;
  }
  if (definition->IsJunction) {
    ++builder.ActiveJunctions;
    builder.MaxActiveJunctions = std::max(builder.MaxActiveJunctions, builder.ActiveJunctions);
  }
  piece.index = index_++;
  piece.type = type;
  piece.chosen = chosen;
  piece.length = model->EstimatedPathLength;
  piece.before = hasLast_ ? last_.state : TrackRunningState{};
  piece.state = hasLast_ ? builder.RunningStateAfter(last_.state, type, piece.length, false)
                         : builder.RunningStateAfter(TrackRunningState{}, type, piece.length, false);
  // TurnBalance and the junction test on the window pass over pieces without a definition, so the
  // very first piece gets its own here.
  if (!hasLast_) piece.state.definition = definition;
  // A fresh piece starts from the identity, then sits on its predecessor's last node.
  const float yaw = hasLast_ ? last_.endYaw : 0.0f;
  const float baseX = hasLast_ ? last_.endX : 0.0f, baseY = hasLast_ ? last_.endY : 0.0f,
              baseZ = hasLast_ ? last_.endZ : 0.0f;
  const auto& first = model->PathLocations.front();
  const auto& end = model->PathLocations.back();
  float fx, fz, ex, ez;
  Rotate(yaw, first.x, first.z, fx, fz);
  // The offset is taken from the model's first node, so that node lands exactly on the
  // predecessor's end wherever the model's origin lies. With yaw 90, base (5, 0), first node (0,
  // 0) and end node (0, 10), the piece ends at (15, 0).
  Rotate(yaw, end.x - first.x, end.z - first.z, ex, ez);
  piece.startX = baseX;
  piece.startY = baseY;
  piece.startZ = baseZ;
  piece.startYaw = yaw + first.yaw;
  piece.endX = baseX + ex;
  piece.endY = baseY + (end.y - first.y);
  piece.endZ = baseZ + ez;
  // Yaw accumulates without wrapping; four pieces that each turn 90 degrees end at 360.
  piece.endYaw = yaw + end.yaw;
  // Stored before the length is added: pieces of 20 and 30 metres get distances 0 and 20, and
  // distance_ becomes 50.
  piece.distance = distance_;
  distance_ += piece.length;
  last_ = piece;
  hasLast_ = true;
  window_.push_back(piece);
  // The seventh piece pushes out the oldest, which undoes the increment made when a junction was
  // attached.
  if (window_.size() > kRunnerLookAhead) {
    // The runner has passed this piece; a junction behind it no longer counts.
    if (window_.front().state.definition && window_.front().state.definition->IsJunction) --builder.ActiveJunctions;
    window_.erase(window_.begin());
  }
  // The callback gets the local copy after all bookkeeping is done; turn sides recorded later by
  // TurnBalance do not reach it.
  onPiece(piece);
  return true;
}

// `metres` is added to what is already laid, and pending and queued pieces carry over between
// calls. The last piece may overshoot: with 95 of 100 metres laid, a 20 metre piece ends at 115.
// `onPiece` must hold a callable, since an empty std::function throws when invoked.
void TrackPreview::Grow(float metres, const std::function<void(const PreviewPiece&)>& onPiece) {
  auto& builder = *builder_;
  auto& random = engine::GameRandom::Shared();
  const float target = distance_ + metres;
  if (!hasLast_) {
    const auto opening = TrackSegment::OpeningSegmentForSet(builder.CurrentEnvironmentSetId());
    // The first piece is attached directly because the builder's choice works from the state of a
    // previous piece.
    if (!Attach(builder.GetTypesFromTrackType(PieceType::kTPStraightFlatIntro) ? PieceType::kTPStraightFlatIntro
                                                                                : PieceType::kTPStraightFlat,
                false, onPiece)) {
      stalled_ = true;
      return;
    }
    TrackSegment::QueueSegmentWithType(opening, builder.QueuedPiecesToAdd, builder.DefinedFilter());
  }
  while (distance_ < target && !stalled_) {
    // Rises by one per 1500 metres: 1 up to 1500, 2 from there, 3 from 3000, and 4 from 4500 on.
    builder.MaxTrackPieceDifficulty = std::min(4, 1 + static_cast<int>(distance_ / 1500.0f));
    // Owed pieces go first so that no queued or random piece can split a compound or part a
    // junction from its follow-up. They are laid as they stand: their own pre and post pieces are
    // not consulted.
    if (!pending_.empty()) {
      const PieceType next = pending_.front();
      pending_.erase(pending_.begin());
      std::vector<PieceType> rest;
      rest.swap(pending_);
      if (!Attach(next, false, onPiece)) { stalled_ = true; break; }
      pending_ = std::move(rest);
      continue;
    }
    // Read before the choice, which receives the queue by pointer and may take from it.
    const bool fromQueue = !builder.QueuedPiecesToAdd.empty();
    // Must run before the choice as well, because it updates the last turn's side in last_.state.
    const int turn = TurnBalance();
    const PieceType type = builder.ChooseNextTrackPiece(last_.state, &builder.QueuedPiecesToAdd, turn);
    const auto* d = builder.GetTypesFromTrackType(type);
    if (d == nullptr) {
      KX::ERROR("ERROR!!! '{0}' is NOT in the current pool! Expect game crash!", PieceTypeName(type));
      stalled_ = true;
      break;
    }
    bool ok = true;
    // Once one pre piece fails, the short circuit skips the others and the piece itself.
    for (PieceType pre : d->PrePieces) ok = ok && Attach(pre, false, onPiece);
    ok = ok && Attach(type, !fromQueue, onPiece);
    if (!ok) { stalled_ = true; break; }
    if (d->IsCompoundStart()) {
      // The upper bound is exclusive, hence the + 1: limits 2 and 4 give 2 to 4 middles. The max
      // keeps the range valid when the maximum is below the minimum, so 3 and 1 give 3.
      const int n = random.Range(d->CompoundPieceMinMiddleCount,
                                 std::max(d->CompoundPieceMinMiddleCount, d->CompoundPieceMaxMiddleCount) + 1);
      pending_.assign(static_cast<std::size_t>(n), d->CompoundPieceMiddleType);
      pending_.push_back(d->CompoundPieceEndType);
    } else if (d->IsCloudsJunction) {
      // The balloon entrance is the field's default and here means that no alternate was set;
      // pending_ then stays empty.
      if (d->AlternateAfterJunctionPiece != PieceType::kTPBalloonEntrance) pending_ = {d->AlternateAfterJunctionPiece};
    } else if (d->IsBalloonJunction) {
      pending_ = {d->AlternateAfterJunctionPiece};
      // The alternate's post pieces are added now because a pending piece does not bring in its
      // own.
      if (const auto* alternate = builder.GetTypesFromTrackType(d->AlternateAfterJunctionPiece))
        pending_.insert(pending_.end(), alternate->PostPieces.begin(), alternate->PostPieces.end());
    } else if (d->IsJunction) {
      pending_ = {d->AfterJunctionPiece};
    } else {
      pending_ = d->PostPieces;
    }
  }
}

int RunTrackPreview(int envset, std::uint32_t seed, float metres, std::ostream& out) {
  TrackPreview preview(envset, seed);
  auto& builder = preview.Builder();
  std::map<std::string, int> perCategory;
  int turns = 0, junctions = 0, obstacles = 0, zoneChanges = 0;
  float longestStraight = 0.0f;
  preview.Grow(metres, [&](const PreviewPiece& piece) {
    out << piece.index << ' ' << PieceTypeName(piece.type) << ' ' << piece.variation << ' ' << piece.distance << '\n';
    const auto* d = builder.GetTypesFromTrackType(piece.type);
    ++perCategory[std::string(TrackPieceTypeCategoryName(d->TrackCategory))];
    turns += d->IsTurn() ? 1 : 0;
    junctions += d->IsJunction ? 1 : 0;
    obstacles += d->IsObstacle() ? 1 : 0;
    // Start and end pieces both count, so a transition with one of each adds 2.
    zoneChanges += d->IsEnvironmentTransitionStart() || d->IsEnvironmentTransitionEnd() ? 1 : 0;
    longestStraight = std::max(longestStraight, piece.state.DistanceSinceLastTurn);
  });
  out << "summary:";
  for (const auto& [category, count] : perCategory) out << ' ' << category << '=' << count;
  out << "\nturns=" << turns << " junctions=" << junctions << " obstacles=" << obstacles
      << " longest-straight=" << longestStraight << " zone-changes=" << zoneChanges << '\n';
  // A stalled run still prints the summary of what was laid before it fails.
  return preview.Stalled() ? 1 : 0;
}

int RunValidateContent(std::ostream& out) {
  const auto problems = TrackContentCheck::Run();
  for (const auto& problem : problems) out << problem << '\n';
  out << (problems.empty() ? "track content: ok\n" : "track content: problems found\n");
  return problems.empty() ? 0 : 1;
}
