/*
 * Lays coins and bonus items on track pieces as they are placed. Each placement first destroys
 * items whose piece has gone, then tries one bonus item or gem, and lays coins only if that
 * declined. A coin run can span several pieces, so its lane, count and target persist between
 * calls, while distance counters space out runs, items and gems. Everything laid is tracked by
 * handle together with its piece.
 */
#include "game/headless_items.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "common/bonus_item_proto_data.h"
#include "engine/random.h"
#include "game/headless_track.h"
#include "profile/game_profile.h"
#include "run/game_player.h"
#include "track/track_piece.h"
#include "track/track_piece_world.h"

namespace {

constexpr float kCoinBaseHeight = 0.5f;
constexpr float kLaneWidth = 0.85f;
constexpr float kArcLength = 8.0f;
// Lanes as the pieces number them: left, centre, right.
constexpr float kLaneSide[] = {-1.0f, 0.0f, 1.0f};
constexpr int kLeft = 0;
constexpr int kRight = 2;

// Walks the path segment by segment: with lengths 3 and 4, distance 5 lands 2 into the second.
// Distances past the end stop at the last point.
glm::vec3 PointAlong(const std::vector<glm::vec3>& path, float distance, glm::vec3* direction) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    const glm::vec3 d = path[i] - path[i - 1];
    const float length = glm::length(d);
    // Skipped because dividing by a near-zero length would spoil the direction.
    if (length <= 1e-5f) continue;
    if (distance <= length || i + 1 == path.size()) {
      *direction = d / length;
      return path[i - 1] + d * (std::min(distance, length) / length);
    }
    distance -= length;
  }
  *direction = glm::vec3(0.0f, 0.0f, 1.0f);
  return path.empty() ? glm::vec3(0.0f) : path.back();
}

// The rise of a coin arc `x` units after its start: up to 2.0 halfway, back down at 8.
float ArcHeight(float x) {
  if (x < 0.0f || x >= kArcLength) return 0.0f;
  // Maps 0..8 to -1..1, giving a parabola: x = 2 gives k = -0.5 and a rise of 1.5.
  const float k = (x - 4.0f) * 0.25f;
  return 2.0f - 2.0f * k * k;
}

}  // namespace

HeadlessItemLayer::HeadlessItemLayer(const BonusItemProtoData& bonus, const GamePlayer& runner)
    : bonus_(bonus), runner_(runner) {
  laid_.reserve(512);
}

HeadlessItemLayer::~HeadlessItemLayer() { Clear(); }

void HeadlessItemLayer::Clear() {
  for (const Laid& laid : laid_) {
    if (BonusItem* item = laid.item.Get()) item->DestroySelf();
  }
  laid_.clear();
  sinceCoinRun_ = sinceBonusItem_ = sinceGem_ = 0.0f;
  runCoins_ = runTarget_ = 0;
}

void HeadlessItemLayer::ReturnItemsOfRemovedPieces() {
  std::erase_if(laid_, [](const Laid& laid) {
    // A piece slot can be reused, so a changed index also means the piece these items were laid on
    // is gone.
    const bool gone = !laid.piece->inUse || laid.piece->index != laid.pieceIndex;
    BonusItem* item = laid.item.Get();
    if (gone && item != nullptr) item->DestroySelf();
    return gone || item == nullptr;
  });
}

void HeadlessItemLayer::OnPiecePlaced(HeadlessPiece& piece) {
  ReturnItemsOfRemovedPieces();
  // Laying indexes the path's middle point and dereferences the definition, so both must exist.
  if (piece.main.size() < 2 || piece.def == nullptr) return;
  if (!LayBonusItem(piece)) LayCoins(piece);
  // Added after laying, so a counter just reset to zero already includes this piece's length.
  sinceBonusItem_ += piece.length;
  sinceGem_ += piece.length;
}

// Picks by position in a repeating five: with triples and doubles allowed, triple, triple, double,
// double, plain. With only doubles allowed, the first two are plain. Must be read before the run's
// count goes up.
BonusItemType HeadlessItemLayer::NextCoinKind() const {
  static constexpr int kKindOfCoin[] = {0, 0, 1, 1, 2};  // A, A, B, B, plain
  const BonusItemType a = bonus_.AllowTripleCoins ? BonusItemType::CoinTriple : BonusItemType::Coin;
  const BonusItemType b = bonus_.AllowDoubleCoins ? BonusItemType::CoinDouble : a;
  switch (kKindOfCoin[runCoins_ % 5]) {
    case 0: return a;
    case 1: return b;
    default: return BonusItemType::Coin;
  }
}

int HeadlessItemLayer::DrawRunTarget() const {
  if (bonus_.MaxCoinsPerRun <= bonus_.MinCoinsPerRun) return bonus_.MinCoinsPerRun;
  return engine::GameRandom::Shared().Range(bonus_.MinCoinsPerRun, bonus_.MaxCoinsPerRun);
}

void HeadlessItemLayer::LayCoins(HeadlessPiece& piece) {
  const TrackPieceTypeDefinition& d = *piece.def;
  const bool running = runCoins_ > 0;
  if (!bonus_.AllowCoins || d.IsCoinBlock || d.IsBalloon || (!running && sinceCoinRun_ < bonus_.MinDistanceBetweenCoinRuns)) {
    sinceCoinRun_ += piece.length;
    return;
  }
  int lane = running ? lane_ : engine::GameRandom::Shared().Range(0, 3);
  if (d.IsLedgeLeft) lane = kLeft;
  if (d.IsLedgeRight) lane = kRight;
  // A coin run never leads off the outside of a corner, and never changes lanes.
  const bool blocked = (d.IsTurnRight && lane == kRight) || (d.IsTurnLeft && lane == kLeft) || (running && lane != lane_);
  if (blocked) {
    sinceCoinRun_ += piece.length;
    return;
  }
  lane_ = lane;
  if (!running) runTarget_ = DrawRunTarget();

  // The floor keeps the loop below advancing when the configured distance is zero.
  const float spacing = std::max(0.1f, TrackPieceWorld::Shared().DistBetweenCoins);
  const bool arc = d.IsJumpOver || d.IsStumble || d.IsGap;
  const float centre = piece.obstacleCentre >= 0.0f ? piece.obstacleCentre : piece.length * 0.5f;
  // Centres the 8-unit arc on the obstacle: centre 10 starts it at 6, so a coin at 10 sits 0.5 +
  // 2.0 above the path.
  const float arcStart = arc ? std::max(0.0f, centre - kArcLength * 0.5f) : -1.0f;
  // With spacing 2 on a piece 10 long, coins fall at 1.5, 3.5, 5.5, 7.5 and 9.5, unless the target
  // is reached first.
  for (float distance = spacing * 0.75f; distance <= piece.length && runCoins_ < runTarget_; distance += spacing) {
    glm::vec3 direction;
    glm::vec3 point = PointAlong(piece.main, distance, &direction);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), direction));
    point += side * (kLaneSide[lane] * kLaneWidth);
    point.y += kCoinBaseHeight + (arc ? ArcHeight(distance - arcStart) : 0.0f);
    Lay(piece, NextCoinKind(), point);
    ++runCoins_;
  }
  // A zero count marks that no run is in progress, which lets a new lane and target be drawn and
  // bonus items be laid again.
  if (runCoins_ >= runTarget_) {
    runCoins_ = 0;
    sinceCoinRun_ = 0.0f;
  }
}

bool HeadlessItemLayer::LayBonusItem(HeadlessPiece& piece) {
  const TrackPieceTypeDefinition& d = *piece.def;
  // An unfinished coin run blocks bonus items, so none lands in the middle of it.
  if (!bonus_.AllowBonusItems || d.IsTurnLeft || d.IsTurnRight || d.IsJunction || d.IsObstacle() || d.IsStairs ||
      d.IsBalloon || d.IsGap || runCoins_ > 0 || runner_.HasBoostEffect()) {
    return false;
  }
  auto& random = engine::GameRandom::Shared();
  GameProfile* profile = GameProfile::SharedInstance();
  const float gemChance = profile != nullptr ? profile->GetGemChance() : 0.0f;
  const glm::vec3 middle =
      piece.main[piece.main.size() / 2] + glm::vec3(0.0f, TrackPieceWorld::Shared().bonus.BonusItemPlacementHeight, 0.0f);
  // The chance is drawn before the distance is checked, so swapping the two would shift the shared
  // random sequence for a given seed.
  if (random.Value() < gemChance && sinceGem_ > bonus_.MinDistanceBetweenGems + TrackPiece::gemReductionValue) {
    Lay(piece, BonusItemType::Gem, middle);
    sinceGem_ = 0.0f;
    return true;
  }
  if (sinceBonusItem_ <= bonus_.MinDistanceBetweenBonusItems) return false;
  BonusItemType candidates[5];
  int count = 0;
  // Each type passes its own draw; if only Vacuum and Poof pass, count is 2 and the final pick is
  // between those two. The overall item chance must still succeed.
  auto offer = [&](BonusItemType type, float probability) {
    if (random.Value() < probability) candidates[count++] = type;
  };
  offer(BonusItemType::MegaCoin, bonus_.ProbabilityCoinBonus);
  offer(BonusItemType::Vacuum, bonus_.ProbabilityVacuum);
  offer(BonusItemType::Boost, bonus_.ProbabilityBoost);
  offer(BonusItemType::Poof, bonus_.ProbabilityPoof);
  offer(BonusItemType::ScoreBonus, bonus_.ProbabilityScoreBonus);
  if (count == 0 || !(random.Value() < bonus_.ProbabilityBonusItem)) return false;
  Lay(piece, candidates[random.Range(0, count)], middle);
  sinceBonusItem_ = 0.0f;
  return true;
}

void HeadlessItemLayer::Lay(HeadlessPiece& piece, BonusItemType type, const glm::vec3& position) {
  BonusItem* item = BonusItem::Create(type);
  // Without an item nothing is recorded, yet callers still advance their counts and distances as
  // if it had been laid.
  if (item == nullptr) return;
  item->position = position;
  laid_.push_back({&piece, piece.index, BonusItemHandle(item)});
}
