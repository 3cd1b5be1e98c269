/*
 * Lays the headless track as a chain of pooled pieces, each a path of points, and tells the runner
 * what it runs into. AttachRandomPiece extends the chain: AttachAfter picks a type, Spawn takes a
 * piece from the pool, and Place sets its path at the parent's exit. ReturnPiece, ReturnBranch and
 * DeSpawnTrack mark pieces unused without freeing them, so a piece's address comes back later as a
 * different piece. ProbeColliders measures the runner's way along the same paths. Spawning and
 * returning also keep the builder's count of active junctions, which has to follow the pieces in
 * use.
 */
#include "game/headless_track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "common/kx.h"
#include "run/balance_keys.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "track/track_run_sync.h"
#include "track/track_segment.h"

namespace {

// Turns a point about the vertical axis and leaves its height alone. At 90 degrees the point (0,
// 0, 10) straight ahead becomes (10, 0, 0).
glm::vec3 Rotate(const PiecePathNode& node, float yawDegrees) {
  const float a = yawDegrees * std::numbers::pi_v<float> / 180.0f;
  const float s = std::sin(a), c = std::cos(a);
  return glm::vec3(node.x * c + node.z * s, node.y, -node.x * s + node.z * c);
}

// The lesson queued once the one before it has been laid.
constexpr SegmentType kNextLesson[] = {SegmentType::TutorialKestor, SegmentType::TutorialTurn,
                                       SegmentType::TutorialSlide,  SegmentType::TutorialEnemy,
                                       SegmentType::TutorialTilt,   SegmentType::TutorialMeter,
                                       SegmentType::TutorialBalloon};

// One row ties a flag of the piece definition to the moves that clear it, and to the layer and tag
// the runner is given when it does not.
struct ProbeRule {
  bool TrackPieceTypeDefinition::*kind;
  bool jumpClears;
  bool slideClears;
  int layer;
  const char* tag;
};

// What each obstacle kind does to a runner that does not clear it.
constexpr ProbeRule kProbeRules[] = {
    {&TrackPieceTypeDefinition::IsJumpOver, true, false, GamePlayer::kObstacleColliderLayer, "impact_Tree"},
    {&TrackPieceTypeDefinition::IsSlideUnder, false, true, GamePlayer::kObstacleColliderLayer, "impact_Rock"},
    {&TrackPieceTypeDefinition::IsGap, true, false, GamePlayer::kTurnColliderLayer, ""},
    {&TrackPieceTypeDefinition::IsLedgeLeft, true, false, GamePlayer::kWaterColliderLayer, ""},
    {&TrackPieceTypeDefinition::IsLedgeRight, true, false, GamePlayer::kWaterColliderLayer, ""},
    {&TrackPieceTypeDefinition::IsStumble, true, false, GamePlayer::kStumbleColliderLayer, ""},
    {&TrackPieceTypeDefinition::IsEnemy, true, true, GamePlayer::kObstacleColliderLayer, "impact_Fence"},
    {&TrackPieceTypeDefinition::IsAnimated, true, true, GamePlayer::kObstacleColliderLayer, "impact_Fence"},
    {&TrackPieceTypeDefinition::IsAttackingBaboon, true, true, GamePlayer::kObstacleColliderLayer, "impact_Fence"},
};

}  // namespace

// Segment 1 begins at main[1], the corner of a turn, so the runner hears of the turn as it passes
// the corner. Without a runner the number is just stored.
void HeadlessPiece::SetCurrentSegment(int segment) {
  currentSegment = segment;
  if (segment == 1 && IsTurn() && runner != nullptr) runner->OnTrackPieceTurnEvent(this, segment);
}

// The piece ahead is checked too, since a runner near the end of one piece may already be close to
// the next one's corner. The corner is main[1], so a path of fewer than two points cannot count.
bool HeadlessPiece::CloseEnoughToTurn(const glm::vec3& position, float maxDistance) const {
  for (const HeadlessPiece* p : {static_cast<const HeadlessPiece*>(this), static_cast<const HeadlessPiece*>(next)}) {
    if (p == nullptr || !p->IsTurn() || p->main.size() < 2) continue;
    if (glm::length(p->main[1] - position) <= maxDistance) return true;
  }
  return false;
}

HeadlessTrack::HeadlessTrack(TrackBuilder& builder) : builder_(builder) {}

std::string HeadlessTrack::CurrentEnvironmentSetCode() const {
  static const char* kCodes[] = {"", "fh", "df", "amb", "cv"};
  const int id = CurrentEnvironmentSetId();
  // An id outside 0 to 4 gives the same empty code as id 0 instead of reading past the table.
  return (id >= 0 && id <= 4) ? kCodes[id] : "";
}

void HeadlessTrack::ApplyBalance(const BalanceState& state) { ApplyBalanceState<TrackBuilder>(state, nullptr, &builder_); }

void HeadlessTrack::QueueSegmentWithType(RunSegment segment) {
  std::vector<PieceType> q;
  // The cast needs both enums to number their segments alike. The segment is built in its own list
  // and appended, so pieces already waiting stay ahead of it.
  TrackSegment::QueueSegmentWithType(static_cast<SegmentType>(segment), q, builder_.DefinedFilter());
  queue_.insert(queue_.end(), q.begin(), q.end());
}

HeadlessPiece* HeadlessTrack::Spawn(PieceType type) {
  HeadlessPiece* piece = nullptr;
  for (auto& p : pool_) {
    if (!p->inUse) {
      piece = p.get();
      break;
    }
  }
  if (piece == nullptr) {
    // The pool holds pointers, so growing it does not move existing pieces and the links between
    // them stay valid.
    pool_.push_back(std::make_unique<HeadlessPiece>());
    piece = pool_.back().get();
  }
  // A reused piece keeps the room its paths had, so laying track does not allocate.
  std::vector<glm::vec3> main = std::move(piece->main), right = std::move(piece->right);
  *piece = HeadlessPiece{};
  main.clear();
  right.clear();
  piece->main = std::move(main);
  piece->right = std::move(right);
  piece->inUse = true;
  piece->type = type;
  piece->def = builder_.GetTypesFromTrackType(type);
  // A recycled piece has the address of the one it was before, and this number tells them apart;
  // HeadlessItemLayer keeps it beside its piece pointer. Nothing here sets the counter back.
  piece->index = ++placed_;
  piece->runner = Runner;
  if (piece->IsJunction()) {
    // Counted up here and down in JunctionLeftBehind; the maximum remembers the highest count
    // reached.
    builder_.ActiveJunctions += 1;
    builder_.MaxActiveJunctions = std::max(builder_.MaxActiveJunctions, builder_.ActiveJunctions);
  }
  return piece;
}

// Moves the shape from its own coordinates to the world, starting at the given point and heading.
// Points are appended, so the paths must be empty, as Spawn leaves them. Headings add up: a piece
// laid at yaw 90 whose last node has yaw 90 exits at 180.
void HeadlessTrack::Place(HeadlessPiece* piece, const glm::vec3& at, float yaw) {
  const PieceShape& shape = ShapeOf(piece->def);
  for (const auto& node : shape.main) piece->main.push_back(at + Rotate(node, yaw));
  if (piece->IsJunction()) {
    for (const auto& node : shape.right) piece->right.push_back(at + Rotate(node, yaw));
  }
  piece->length = PathLength(shape.main);
  piece->obstacleCentre = shape.obstacleCentre;
  piece->exitPosition = piece->main.back();
  piece->exitYaw = yaw + shape.main.back().yaw;
  if (piece->right.size() >= 2) {
    piece->alternateExitPosition = piece->right.back();
    piece->alternateExitYaw = yaw + shape.right.back().yaw;
  }
  // Called last, so the listener sees finished paths and exits. The links to the parent and the
  // running state are not there yet, as AttachAfter sets them after Place returns.
  if (onPiecePlaced) onPiecePlaced(*piece);
}

// Shapes are worked out once per definition: a piece is laid many times over a long run.
const PieceShape& HeadlessTrack::ShapeOf(const TrackPieceTypeDefinition* def) {
  auto [it, added] = shapes_.try_emplace(def);
  if (added) {
    PieceShape& shape = it->second;
    if (def != nullptr) shape = PieceShape::For(*def);
    // A null definition or a path that is too short becomes a straight along z, so each shape has
    // two points and Place can take the last one without a check.
    if (shape.main.size() < 2) shape.main = {PiecePathNode{0, 0, 0, 0}, PiecePathNode{0, 0, shape.length, 0}};
  }
  return it->second;
}

RunPiece* HeadlessTrack::CreateTrackRoot(PieceType pieceType) {
  HeadlessPiece* root = Spawn(pieceType);
  Place(root, glm::vec3(0.0f), 0.0f);
  // There is no parent state to continue from, so the root's running state gets its type and
  // definition by hand.
  root->running.TrackType = root->type;
  root->running.definition = root->def;
  return root;
}

HeadlessPiece* HeadlessTrack::AttachAfter(HeadlessPiece* parent, bool alternateRoute, int turn) {
  PieceType type;
  // pending_ is a stack of pieces that must follow on the main route. It is emptied before the
  // builder is asked again, and a junction's alternate branch leaves it alone.
  const bool fromPending = !alternateRoute && !pending_.empty();
  if (fromPending) {
    type = pending_.back();
    pending_.pop_back();
  } else {
    TrackRunFacts facts;
    if (Runner != nullptr) {
      facts.hasBoost = Runner->HasBoostEffect();
      facts.hasSuperBoost = Runner->HasSuperBoost;
      facts.hasFastTravel = Runner->HasFastTravel;
    }
    // The builder chooses by this context, so the runner's current effects go in just before the
    // choice. Without a runner the facts keep their defaults.
    TrackRunSync::FillChoiceContext(builder_, facts);
    type = builder_.ChooseNextTrackPiece(parent->running, &queue_, turn);
  }
  const TrackPieceTypeDefinition* def = builder_.GetTypesFromTrackType(type);
  // Returning before Spawn leaves the parent and the pool as they were.
  if (def == nullptr) {
    KX::ERROR("ERROR!!! '{0}' is NOT in the current pool! Expect game crash!", PieceTypeName(type));
    return nullptr;
  }
  if (!fromPending && !alternateRoute) {
    // Pushed in reverse because pending_ is read from the back. For a type T with pre pieces A, B
    // and post pieces C, D, the stack becomes D, C, T, B and A is laid now, so the track reads A,
    // B, T, C, D. Types taken from pending_ skip this step; otherwise T would bring its pre pieces
    // along again.
    for (auto it = def->PostPieces.rbegin(); it != def->PostPieces.rend(); ++it) pending_.push_back(*it);
    if (!def->PrePieces.empty()) {
      pending_.push_back(type);
      for (auto it = def->PrePieces.rbegin(); it != def->PrePieces.rend() - 1; ++it) pending_.push_back(*it);
      type = def->PrePieces.front();
    }
  }
  HeadlessPiece* piece = Spawn(type);
  if (alternateRoute) {
    Place(piece, parent->alternateExitPosition, parent->alternateExitYaw);
    parent->alternateNext = piece;
  } else {
    Place(piece, parent->exitPosition, parent->exitYaw);
    parent->next = piece;
  }
  piece->previous = parent;
  piece->running = builder_.RunningStateAfter(parent->running, type, piece->length, false);
  // On the alternate branch, -1 replaces the turn type RunningStateAfter worked out; the main
  // route keeps it.
  if (alternateRoute) piece->running.lastTurnType = -1;
  return piece;
}

void HeadlessTrack::AttachRandomPiece(RunPiece* piece, int turn) {
  auto* parent = static_cast<HeadlessPiece*>(piece);
  // A parent that already has a next piece is left alone, so asking twice does not lay a second
  // piece over the first.
  if (parent == nullptr || parent->next != nullptr) return;
  HeadlessPiece* added = AttachAfter(parent, false, turn);
  if (added == nullptr) return;
  if (parent->IsJunction() && parent->alternateNext == nullptr) AttachAfter(parent, true, turn);

  GameController* controller = GameController::SharedInstance;
  if (controller == nullptr || !controller->IsTutorialMode) return;
  // The tutorial's lessons follow one another as their pieces are laid.
  added->tutorial = false;
  controller->TutorialTrackPieceCounter += 1;
  // Pieces still queued mean the current lesson is not fully laid, so this piece belongs to it.
  // Once the queue is empty the next lesson goes in: id 0 queues the first entry and becomes 1,
  // and id 7 is past the seven entries and queues nothing.
  if (!queue_.empty()) {
    added->tutorial = true;
    return;
  }
  const int lesson = controller->TutorialSegmentID;
  if (lesson < 0 || lesson >= static_cast<int>(std::size(kNextLesson))) return;
  std::vector<PieceType> q;
  TrackSegment::QueueSegmentWithType(kNextLesson[lesson], q, builder_.DefinedFilter());
  queue_.insert(queue_.end(), q.begin(), q.end());
  controller->TutorialSegmentID += 1;
  controller->TutorialTrackPieceCounter = 0;
}

void HeadlessTrack::Unlink(HeadlessPiece* piece) {
  // Whatever still points at a piece going back to the pool forgets it.
  if (piece->previous != nullptr) {
    if (piece->previous->next == piece) piece->previous->next = nullptr;
    if (piece->previous->alternateNext == piece) piece->previous->alternateNext = nullptr;
  }
  // The children are only cut loose and stay in use; returning them is up to the caller.
  for (HeadlessPiece* child : {piece->next, piece->alternateNext}) {
    if (child != nullptr && child->previous == piece) child->previous = nullptr;
  }
  // Otherwise a new piece at the same address would pass for the one already being probed and
  // inherit its old distance.
  if (lastProbePiece_ == piece) lastProbePiece_ = nullptr;
  piece->inUse = false;
  piece->previous = piece->next = piece->alternateNext = nullptr;
}

void HeadlessTrack::ReturnPiece(RunPiece* piece) {
  auto* p = static_cast<HeadlessPiece*>(piece);
  if (p == nullptr || !p->inUse) return;
  // Has to come before Unlink, which clears next.
  if (p->IsJunction() && p->next != nullptr) JunctionLeftBehind();
  Unlink(p);
}

void HeadlessTrack::ReturnBranch(RunPiece* branchRoot) {
  auto* root = static_cast<HeadlessPiece*>(branchRoot);
  std::vector<HeadlessPiece*>& todo = branchScratch_;
  todo.clear();
  todo.push_back(root);
  for (std::size_t i = 0; i < todo.size() && i < pool_.size() + 1; ++i) {
    HeadlessPiece* p = todo[i];
    if (p == nullptr || !p->inUse) continue;
    todo.push_back(p->next);
    todo.push_back(p->alternateNext);
  }
  // A second pass is needed because Unlink clears the links the first pass follows. A piece listed
  // twice is skipped the second time, being no longer in use, so its junction is counted off once.
  for (HeadlessPiece* p : todo) {
    if (p == nullptr || !p->inUse) continue;
    if (p->IsJunction()) JunctionLeftBehind();
    Unlink(p);
  }
}

// Held at 0, so an extra call cannot make the builder's count negative.
void HeadlessTrack::JunctionLeftBehind() { builder_.ActiveJunctions = std::max(0, builder_.ActiveJunctions - 1); }

// All links go at once, so pieces need no unlinking one by one. The pool keeps its pieces for the
// next track.
void HeadlessTrack::DeSpawnTrack() {
  for (auto& p : pool_) {
    p->inUse = false;
    p->previous = p->next = p->alternateNext = nullptr;
  }
  pending_.clear();
  builder_.ActiveJunctions = 0;
  lastProbePiece_ = nullptr;
}

int HeadlessTrack::ActivePieces() const {
  return static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [](const auto& p) { return p->inUse; }));
}

// Adds the full length of the segments already passed to the progress on the current one. On the
// path (0,0,0), (0,0,10), (10,0,10), a runner in segment 1 at (4,0,10) is at 10 + 4 = 14. The dot
// product ignores sideways offset, so the lane does not matter, and a segment of almost no length
// is skipped to avoid dividing by zero.
float HeadlessTrack::DistanceAlong(HeadlessPiece* piece, const glm::vec3& position, int segment) const {
  const auto& path = piece->UseAlternatePath() ? piece->right : piece->main;
  float along = 0.0f;
  for (int i = 0; i < segment && i + 1 < static_cast<int>(path.size()); ++i) along += glm::length(path[i + 1] - path[i]);
  if (segment + 1 < static_cast<int>(path.size())) {
    const glm::vec3 d = path[segment + 1] - path[segment];
    const float len = glm::length(d);
    if (len > 1e-5f) along += glm::dot(position - path[segment], d / len);
  }
  return along;
}

// Stands in for physics colliders by comparing the distance along the piece with that of the
// previous call. At most one trigger is sent per call.
void HeadlessTrack::ProbeColliders(GamePlayer& runner) {
  auto* piece = static_cast<HeadlessPiece*>(runner.OnTrackPiece);
  if (piece == nullptr || runner.IsDead || runner.dying) return;
  if (piece != lastProbePiece_) {
    lastProbePiece_ = piece;
    // Starting below zero lets an obstacle centred at 0 count as crossed on the first look at a
    // piece.
    lastAlong_ = -1.0f;
  }
  const float along = DistanceAlong(piece, runner.currentPosition, runner.CurrentSegment);
  const float previous = lastAlong_;
  // Stored before the early returns below, so the next call compares with this position whatever
  // happens here.
  lastAlong_ = along;
  // A runner kept straight at a corner hits the turn collider 1.5 past the first leg: with a leg
  // of 10, beyond 11.5. The flag is cleared before the trigger, so it is sent once.
  if (runner.heldStraightAtCorner && piece->main.size() >= 2 && along > glm::length(piece->main[1] - piece->main[0]) + 1.5f) {
    runner.heldStraightAtCorner = false;
    runner.OnTriggerEnter(RunCollider{GamePlayer::kTurnColliderLayer, "", true});
    return;
  }
  if (piece->def == nullptr || piece->probed || piece->obstacleCentre < 0.0f) return;
  // Testing for a crossing rather than for closeness means a long step cannot skip the obstacle.
  // With the centre at 12, going from 11.6 to 12.1 counts, and the next call, starting from 12.1,
  // does not.
  if (!(previous < piece->obstacleCentre && along >= piece->obstacleCentre)) return;
  piece->probed = true;
  // The jump flag alone is not enough: the runner must be more than 0.3 above its track position,
  // so a jump barely begun or almost landed does not clear.
  const bool airborne = runner.IsJumping && runner.position.y - runner.currentPosition.y > 0.3f;
  for (const auto& rule : kProbeRules) {
    // The first kind in table order that the definition has decides, whether cleared or hit, and
    // later rows are not looked at.
    if (!(piece->def->*rule.kind)) continue;
    if ((rule.jumpClears && airborne) || (rule.slideClears && runner.IsSliding)) return;
    runner.OnTriggerEnter(RunCollider{rule.layer, rule.tag, true});
    return;
  }
}
