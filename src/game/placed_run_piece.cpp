#include "game/placed_run_piece.h"

#include "engine/mesh_renderer.h"

#include <algorithm>
#include <string_view>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "track/catacomb_jun_anim.h"
#include "track/monkey.h"
#include "track/piece_enemy_spawner.h"
#include "track/transition_sign_decider.h"
#include "track/scene_enemy_pool.h"
#include "track/track_piece.h"
#include "track/track_piece_type_definition.h"

namespace {

struct HazardLayer {
  std::string_view name;
  PieceHazard::Kind kind;
};

// What each collider layer does to the runner; turn colliders only catch a missed corner,
// which the turn itself avoids.
constexpr HazardLayer kHazardLayers[] = {
    {"obstacleColliders", PieceHazard::Kind::Obstacle},
    {"stumbleColliders", PieceHazard::Kind::Stumble},
    {"waterCollider", PieceHazard::Kind::Water},
};
// The balloon's crystals come from the piece's spawners, like its monkeys.
constexpr std::string_view kCrystalLayer = "balloonfail";
// An obstacle with this tag only rings (the snap dragons' crystals).
constexpr std::string_view kHarmlessTag = "impact_Crystal";

const HazardLayer* HazardLayerOf(const engine::Collider& collider) {
  const std::string& name = engine::Layers::Current().LayerToName(collider.gameObject().layer());
  for (const auto& layer : kHazardLayers) {
    if (layer.name == name) return &layer;
  }
  return nullptr;
}

// Where on `path` the point nearest to `at` lies: distance along, the point and its direction,
// and the squared distance to it.
struct PathSpot {
  float along = -1.0f;
  engine::Vector3 point{0.0f};
  engine::Vector3 direction{0.0f, 0.0f, 1.0f};
  float distance2 = 1e30f;
};

// With `overhead` the path and `at` are seen from above, for things hovering over the path;
// the distance along still walks the path's own length up to the nearest segment.
PathSpot NearestSpot(const std::vector<glm::vec3>& path, const glm::vec3& at, bool overhead = false) {
  const auto seen = [overhead](glm::vec3 v) {
    if (overhead) v.y = 0.0f;
    return v;
  };
  const glm::vec3 target = seen(at);
  PathSpot spot;
  float walked = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const glm::vec3 a = seen(path[i - 1]);
    const glm::vec3 ab = seen(path[i]) - a;
    const float length = engine::Magnitude(ab);
    if (length <= 1e-5f) continue;
    const float t = std::clamp(engine::Dot(target - a, ab) / (length * length), 0.0f, 1.0f);
    const glm::vec3 on = a + ab * t;
    const float d2 = engine::SqrMagnitude(on - target);
    if (d2 < spot.distance2) spot = PathSpot{walked + t * length, on, ab / length, d2};
    walked += engine::Magnitude(path[i] - path[i - 1]);
  }
  return spot;
}

// The route's level frame at a spot: forward and right on the ground, and the climb per metre.
struct RouteFrame {
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  float slope = 0.0f;
};

RouteFrame FrameAt(const PathSpot& spot) {
  RouteFrame frame;
  const glm::vec3 flat(spot.direction.x, 0.0f, spot.direction.z);
  const float flatLength = engine::Magnitude(flat);
  if (flatLength > 1e-5f) {
    frame.forward = flat / flatLength;
    frame.slope = spot.direction.y / flatLength;
  }
  frame.right = engine::Cross(engine::kUp, frame.forward);
  return frame;
}

// The collider's box (a sphere's bounding box) in the route's frame at its nearest spot.
PieceHazard HazardFrom(const engine::WorldShape& shape, const PathSpot& spot, PieceHazard::Kind kind) {
  const RouteFrame frame = FrameAt(spot);
  glm::vec3 axes[3] = {engine::kRight, engine::kUp, engine::kForward};
  glm::vec3 half(shape.radius);
  if (shape.kind == engine::WorldShape::Kind::Box) {
    for (int i = 0; i < 3; ++i) axes[i] = shape.axes[i];
    half = shape.halfExtents;
  }
  PieceHazard h{kind, 1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 at = shape.center;
    for (int i = 0; i < 3; ++i) at += axes[i] * (((corner >> i) & 1) != 0 ? half[i] : -half[i]);
    const glm::vec3 offset = at - spot.point;
    const float along = engine::Dot(offset, frame.forward);
    const float sideways = engine::Dot(offset, frame.right);
    const float height = offset.y - along * frame.slope;
    h.from = std::min(h.from, spot.along + along);
    h.to = std::max(h.to, spot.along + along);
    h.left = std::min(h.left, sideways);
    h.right = std::max(h.right, sideways);
    h.bottom = std::min(h.bottom, height);
    h.top = std::max(h.top, height);
  }
  return h;
}

}  // namespace

PlacedRunPiece* PlacedRunPiece::Of(const TrackPiece* piece) {
  if (piece == nullptr) return nullptr;
  engine::GameObject& object = piece->gameObject();
  if (auto* adapter = object.GetComponent<PlacedRunPiece>()) return adapter;
  // A piece object made before the run decorated them gets its adapter on first sight.
  return &object.AddComponent<PlacedRunPiece>();
}

TrackPiece* PlacedRunPiece::Piece() const {
  if (piece_ == nullptr) piece_ = gameObject().GetComponent<TrackPiece>();
  return piece_;
}

PieceType PlacedRunPiece::TrackType() const { return Piece()->TrackType; }
int PlacedRunPiece::PieceIndex() const { return Piece()->PieceIndex; }
bool PlacedRunPiece::IsTutorialPiece() const { return Piece()->IsTutorialPiece; }
void PlacedRunPiece::SetTutorialPiece(bool on) { Piece()->IsTutorialPiece = on; }
bool PlacedRunPiece::IsTurnLeft() const { return Piece()->IsTurnLeft(); }
bool PlacedRunPiece::IsTurnRight() const { return Piece()->IsTurnRight(); }
bool PlacedRunPiece::IsSlightLeft() const { return Piece()->IsSlightLeft(); }
bool PlacedRunPiece::IsSlightRight() const { return Piece()->IsSlightRight(); }
bool PlacedRunPiece::IsJunction() const { return Piece()->IsJunction(); }
bool PlacedRunPiece::IsObstacle() const { return Piece()->IsObstacle(); }
bool PlacedRunPiece::IsJumpOver() const { return Piece()->IsJumpOver(); }
bool PlacedRunPiece::IsSlideUnder() const { return Piece()->IsSlideUnder(); }
bool PlacedRunPiece::IsGap() const { return Piece()->IsGap(); }
bool PlacedRunPiece::IsStumble() const { return Piece()->IsStumble(); }
bool PlacedRunPiece::IsBalloon() const { return Piece()->IsBalloon(); }
bool PlacedRunPiece::IsTransitionTunnel() const { return Piece()->IsTransitionTunnel(); }
bool PlacedRunPiece::IsZipLine() const { return Piece()->IsAZipLine; }
bool PlacedRunPiece::IsStairs() const { return Piece()->IsStairs(); }
bool PlacedRunPiece::IsAttackingBaboon() const { return Piece()->IsAttackingBaboon(); }

const std::vector<glm::vec3>& PlacedRunPiece::GeneratedPath() {
  TrackPiece& piece = *Piece();
  // The path is built once the successor is there; the opening piece has no predecessor to
  // trigger it, so the runner asks for it here.
  if (piece.GeneratedPath.size() < 2 && piece.NextTrackPiece() != nullptr) piece.CreateSpline();
  return piece.GeneratedPath;
}

const std::vector<glm::vec3>& PlacedRunPiece::Alternate_GeneratedPath() {
  GeneratedPath();  // both routes are built together
  return Piece()->Alternate_GeneratedPath;
}

bool PlacedRunPiece::UseAlternatePath() const { return Piece()->UseAlternatePath; }

void PlacedRunPiece::SetUseAlternatePath(bool on) {
  TrackPiece& piece = *Piece();
  piece.UseAlternatePath = on && piece.Alternate_GeneratedPath.size() >= 2;
}

float PlacedRunPiece::EstimatedPathLength() const { return Piece()->EstimatedPathLength; }
PlacedRunPiece* PlacedRunPiece::Linked(const TrackPiece* piece, LinkCache& cache) {
  if (piece == nullptr) return nullptr;
  const engine::GameObject& object = piece->gameObject();
  if (piece != cache.piece || object.id() != cache.id || object.generation() != cache.generation)
    cache = LinkCache{piece, object.id(), object.generation(), Of(piece)};
  return cache.adapter;
}

RunPiece* PlacedRunPiece::PreviousTrackPiece() const { return Linked(Piece()->PreviousTrackPiece(), previous_); }
RunPiece* PlacedRunPiece::NextTrackPiece() const { return Linked(Piece()->NextTrackPiece(), next_); }
RunPiece* PlacedRunPiece::Alternate_NextTrackPiece() const {
  return Linked(Piece()->Alternate_NextTrackPiece(), alternateNext_);
}
int PlacedRunPiece::VertCount() const { return Piece()->VertCount(); }
int PlacedRunPiece::TriCount() const { return Piece()->TriCount(); }
int PlacedRunPiece::isHardSurface() const { return Piece()->isHardSurface; }
int PlacedRunPiece::TransitionTunnelDestinationId() const { return Piece()->TransitionTunnelDestinationId; }
int PlacedRunPiece::TunnelBranchSide() const {
  const TransitionSignDecider* sign = Piece()->SignDecider();
  if (sign == nullptr || !sign->HasTunnelBranch()) return 0;
  return sign->MainLeftGoesToTransitionTunnel ? 1 : -1;
}
void PlacedRunPiece::SetLastTurnType(int turnType) { Piece()->lastTurnType = turnType; }
void PlacedRunPiece::SetCurrentSegment(int segment) { Piece()->SetCurrentSegment(segment); }
void PlacedRunPiece::SetCurrentSegmentAndSkipLogic(int segment) { Piece()->SetCurrentSegmentAndSkipLogic(segment); }

bool PlacedRunPiece::CloseEnoughToTurn(const glm::vec3& position, float maxDistance) const {
  return Piece()->CloseEnoughToTurn(position, maxDistance);
}

void PlacedRunPiece::ReceiveShadow(bool on) { Piece()->ReceiveShadow(on); }
bool PlacedRunPiece::isVisible() const { return Piece()->isVisible(); }

float PlacedRunPiece::BoostAlong() const {
  // A pickup counts as over the path within this reach of it, sideways.
  constexpr float kReach2 = 2.0f * 2.0f;
  TrackPiece& piece = *Piece();
  const auto& path = piece.GeneratedPath;
  if (path.size() < 2) return -1.0f;
  const TrackPiece* holders[] = {&piece, piece.NextTrackPiece()};
  for (const TrackPiece* holder : holders) {
    if (holder == nullptr) continue;
    for (const LaidBonusItem& item : holder->BonusItems) {
      if (item.type != BonusItemType::Boost) continue;
      const PathSpot spot = NearestSpot(path, item.position, true);
      if (spot.along > 0.0f && spot.along < piece.GeneratedPathLength && spot.distance2 <= kReach2) return spot.along;
    }
  }
  return -1.0f;
}

AttachmentPiece* PlacedRunPiece::Attachment() { return Piece(); }

void PlacedRunPiece::BroadcastKill() { gameObject().BroadcastMessage("Kill"); }

void PlacedRunPiece::HideBalloonProp() {
  engine::Transform* balloon = transform().FindDeep("balloon");
  if (balloon == nullptr) return;
  for (engine::MeshRenderer* renderer : balloon->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    renderer->SetEnabled(false);
}
namespace {

// A monkey sent in on the piece takes hold of a runner it meets: to whoever plans the run it
// is an obstacle, standing where its logic places it (its object follows after the frame).
// A crystal is one too, for the basket.
// False while a spawner of the piece has not sent its enemies in yet.
bool AddMonkeyHazards(const TrackPiece& piece, std::vector<engine::Collider*>& scratch, std::vector<PieceHazard>& out) {
  const auto* pool = dynamic_cast<const SceneEnemyPool*>(EnemyPool::Shared());
  bool complete = true;
  for (const PieceEnemySpawner* spawner : piece.gameObject().GetComponentsInChildren<PieceEnemySpawner>()) {
    const auto& spawned = spawner->spawner.spawnedObjects;
    if (!spawned) {
      complete = false;
      continue;
    }
    for (const TrackEnemy* enemy : *spawned) {
      if (enemy == nullptr || enemy->inPool) continue;
      const engine::GameObject* object = pool != nullptr ? pool->ObjectOf(enemy) : nullptr;
      if (object == nullptr) continue;
      const bool crystal = engine::Layers::Current().LayerToName(object->layer()) == kCrystalLayer;
      if (!crystal && dynamic_cast<const Monkey*>(enemy) == nullptr) continue;
      const PieceHazard::Kind kind = crystal ? PieceHazard::Kind::Crystal : PieceHazard::Kind::Obstacle;
      scratch.clear();
      object->GetComponentsInChildren<engine::Collider>(scratch, true);
      const engine::Vector3 shift = enemy->position - object->transform().position();
      for (const engine::Collider* collider : scratch) {
        engine::WorldShape shape = collider->ComputeWorldShape();
        shape.center += shift;
        const PathSpot spot = NearestSpot(piece.GeneratedPath, shape.center);
        if (spot.along >= 0.0f) out.push_back(HazardFrom(shape, spot, kind));
      }
    }
  }
  return complete;
}

}  // namespace

const std::vector<PieceHazard>& PlacedRunPiece::Hazards() {
  TrackPiece& piece = *Piece();
  if (hazardsFor_ == piece.PieceIndex && hazardsRevision_ == piece.ColliderRevision()) return hazards_;
  hazards_.clear();
  GeneratedPath();
  // Without its path yet the piece is asked again once it has one.
  hazardsFor_ = piece.GeneratedPath.size() >= 2 ? piece.PieceIndex : -1;
  hazardsRevision_ = piece.ColliderRevision();
  if (hazardsFor_ < 0) return hazards_;
  colliderScratch_.clear();
  piece.gameObject().GetComponentsInChildren<engine::Collider>(colliderScratch_, false);
  for (const engine::Collider* collider : colliderScratch_) {
    const HazardLayer* layer = HazardLayerOf(*collider);
    if (layer == nullptr || !collider->enabled()) continue;
    if (layer->kind == PieceHazard::Kind::Obstacle && collider->gameObject().tag() == kHarmlessTag) continue;
    const engine::WorldShape shape = collider->ComputeWorldShape();
    const PathSpot spot = NearestSpot(piece.GeneratedPath, shape.center);
    if (spot.along < 0.0f) continue;
    hazards_.push_back(HazardFrom(shape, spot, layer->kind));
  }
  // Until its monkeys are sent in, the piece is asked again.
  if (!AddMonkeyHazards(piece, colliderScratch_, hazards_)) hazardsFor_ = -1;
  std::sort(hazards_.begin(), hazards_.end(), [](const PieceHazard& a, const PieceHazard& b) { return a.from < b.from; });
  return hazards_;
}

int PlacedRunPiece::BlockedExit() const {
  TrackPiece& piece = *Piece();
  if (!piece.IsJunction()) return 0;
  // Found once per placement: the pilot asks at every junction ahead, every frame.
  if (junctionFor_ != piece.PieceIndex) {
    junction_ = piece.gameObject().GetComponentInChildren<CatacombJunAnim>(true);
    junctionFor_ = piece.PieceIndex;
  }
  const CatacombJunAnim* junction = junction_;
  if (junction == nullptr) return 0;
  switch (junction->Result()) {
    case CatacombJunAnim::Outcome::BlockLeft: return -1;
    case CatacombJunAnim::Outcome::BlockRight: return 1;
    default: return 0;
  }
}

const std::vector<PieceHazard>& PlacedRunPiece::HazardsOf(RunPiece& piece) {
  static const std::vector<PieceHazard> kNone;
  auto* placed = dynamic_cast<PlacedRunPiece*>(&piece);
  return placed != nullptr ? placed->Hazards() : kNone;
}

bool PlacedRunPiece::RouteSpotOf(const glm::vec3& at, float& along, float& sideways) const {
  const TrackPiece& piece = *Piece();
  if (piece.GeneratedPath.size() < 2) return false;
  const PathSpot spot = NearestSpot(piece.GeneratedPath, at);
  if (spot.along < 0.0f) return false;
  const RouteFrame frame = FrameAt(spot);
  const glm::vec3 offset = at - spot.point;
  along = spot.along + engine::Dot(offset, frame.forward);
  sideways = engine::Dot(offset, frame.right);
  return true;
}
