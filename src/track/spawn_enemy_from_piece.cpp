/*
 * Draws one layout for a piece, fills it with pooled enemies, shapes the coin curve and passes the
 * piece's events on to the enemies. The layout is drawn by whoever asks first, the coin queries or
 * SpawnEnemies, and decision then holds it for the others until OnDisable clears it.
 * spawnedObjects and spawns run in parallel by index, which lets OnDisable put each enemy back on
 * its own point. OnPieceReturned gives the enemies back and opens the way for the next spawn.
 */
#include "track/spawn_enemy_from_piece.h"

#include <algorithm>

#include "engine/random.h"
#include "track/track_enemy.h"

namespace {

constexpr float kCoinCurveLift = 2.0f;
constexpr float kBalloonGemLift = 2.0f;

}  // namespace

void SpawnEnemyFromPiece::DecideOnSpawnList() {
  TrackEnemyHost* host = TrackEnemyHost::Current();
  const bool balloon = piece != nullptr && piece->IsBalloon();
  // Without a host the level is 0, which leaves only the layouts of difficulty 0 or less.
  const int level = host == nullptr ? 0 : (balloon ? host->BalloonDifficulty() : host->MaxTrackPieceDifficulty());
  std::vector<int> candidates;
  for (std::size_t i = 0; i < SpawnPointLists.size(); ++i) {
    if (SpawnPointLists[i].Difficulty <= level) candidates.push_back(static_cast<int>(i));
  }
  if (candidates.empty()) return;
  auto& random = engine::GameRandom::Shared();
  const int count = static_cast<int>(candidates.size());
  int r = random.Range(0, count);
  // One redraw only: the second draw stands even when it repeats.
  if (r == lastSpawnIndex) r = random.Range(0, count);
  decision = candidates[static_cast<std::size_t>(r)];
  lastSpawnIndex = r;
}

const SpList* SpawnEnemyFromPiece::Decision() {
  // When no layout was easy enough, decision is still -1 and the next query draws again.
  if (decision < 0) DecideOnSpawnList();
  if (decision < 0 || decision >= static_cast<int>(SpawnPointLists.size())) return nullptr;
  return &SpawnPointLists[static_cast<std::size_t>(decision)];
}

CoinLanePermission SpawnEnemyFromPiece::CurrentCoinPermission() {
  const SpList* layout = Decision();
  return layout != nullptr ? layout->coinLanes : CoinLanePermission::All;
}

std::vector<float> SpawnEnemyFromPiece::CurrentCoinArcs() {
  const SpList* layout = Decision();
  return layout != nullptr ? layout->CoinArcs : std::vector<float>{};
}

void SpawnEnemyFromPiece::SpawnEnemies(bool deferActivate) {
  // A filled list blocks a second spawn, while one left empty, as without a pool, lets a later
  // call try again.
  if ((spawnedObjects && !spawnedObjects->empty()) || SpawnPointLists.empty()) return;
  spawnedObjects.emplace();
  const SpList* layout = Decision();
  if (layout == nullptr) return;
  // A copy, so that OnDisable can still restore the places after decision is cleared.
  spawns = layout->list;
  if (EnemyPool* pool = EnemyPool::Shared()) {
    for (std::size_t i = 0; i < spawns.size(); ++i) {
      // Points beyond the prefabs stay bare: five points with three prefabs give three enemies.
      if (i >= layout->prefabs.size()) break;
      TrackEnemy* enemy = pool->Spawn(layout->prefabs[i], deferActivate);
      // Kept even when missing, so enemy i still belongs to spawn point i.
      spawnedObjects->push_back(enemy);
      if (enemy == nullptr) continue;
      enemy->position = spawns[i].position;
      enemy->yawDegrees = spawns[i].yawDegrees;
    }
  }
  ShapeCoinCurve(*layout);
  MaybeLayBalloonGem(*layout);
}

// A full set of markers lays one node on each; otherwise a start and an end marker only move the
// first two nodes. A spawner without nodes gets no curve.
void SpawnEnemyFromPiece::ShapeCoinCurve(const SpList& layout) {
  if (splineNodes.empty()) return;
  if (!layout.CoinSplineFull.empty()) {
    LayoutSplineNode* previous = nullptr;
    for (std::size_t i = 0; i < layout.CoinSplineFull.size(); ++i) {
      if (i >= splineNodes.size()) {
        splineNodes.push_back(std::make_unique<LayoutSplineNode>());
        // A new node starts as a copy of the one before, as the curve tool makes them.
        if (previous != nullptr) *splineNodes.back() = *previous;
      }
      LayoutSplineNode* node = splineNodes[i].get();
      // Both links are set afresh, because a node copied from the one before has also taken over
      // its links.
      node->last = previous;
      node->next = nullptr;
      if (previous != nullptr) previous->next = node;
      node->position = layout.CoinSplineFull[i].position;
      node->yawDegrees = layout.CoinSplineFull[i].yawDegrees;
      node->cpNext = glm::vec3(0.0f, 0.0f, 1.0f);
      node->cpLast = glm::vec3(0.0f, 0.0f, -1.0f);
      // A section's handles are sized only now that both its ends are placed and linked.
      if (previous != nullptr) {
        previous->NormalizeFront();
        node->NormalizeBack();
      }
      previous = node;
    }
    if (previous != nullptr) previous->next = nullptr;
  } else if (splineNodes.size() >= 2 && layout.CoinStart && layout.CoinEnd) {
    // The markers are raised by kCoinCurveLift, unlike those of a full curve, which are used as
    // they stand.
    splineNodes[0]->position = layout.CoinStart->position + glm::vec3(0.0f, kCoinCurveLift, 0.0f);
    splineNodes[1]->position = layout.CoinEnd->position + glm::vec3(0.0f, kCoinCurveLift, 0.0f);
  }
  coinSpline = splineNodes.front().get();
}

void SpawnEnemyFromPiece::MaybeLayBalloonGem(const SpList& layout) {
  TrackEnemyHost* host = TrackEnemyHost::Current();
  if (host == nullptr || host->HasSpawnedGemInBalloon() || layout.GemSpawns.empty()) return;
  if (!(host->DistanceTraveled() > host->MinDistanceBetweenBalloons())) return;
  // The chance rises by 0.01 for each level of balloon difficulty, between 0.05 and 0.2: a base of
  // 0.1 at difficulty 5 gives 0.15, and at difficulty 30 stops at 0.2.
  const float chance = std::clamp(host->BalloonGemSpawnChance() + static_cast<float>(host->BalloonDifficulty()) * 0.01f, 0.05f, 0.2f);
  auto& random = engine::GameRandom::Shared();
  if (!(random.Value() < chance)) return;
  const int count = static_cast<int>(layout.GemSpawns.size());
  const SpawnPoint& spot = layout.GemSpawns[static_cast<std::size_t>(random.Range(0, count))];
  // The gem faces back along the balloon's path.
  auto gem = host->CreateItem(TrackDropKind::Gem, piece, spot.position + glm::vec3(0.0f, kBalloonGemLift, 0.0f),
                              spot.yawDegrees + 180.0f);
  // The flag goes up only for a gem that was really made, so a failed one does not use up the
  // chance.
  if (gem != nullptr) host->SetHasSpawnedGemInBalloon(true);
}

void SpawnEnemyFromPiece::Kill() {
  if (!spawnedObjects) return;
  for (TrackEnemy* enemy : *spawnedObjects) {
    // The list keeps pointers to enemies that have gone back to the pool, so inPool is checked
    // before each use.
    if (enemy != nullptr && !enemy->inPool) enemy->Kill();
  }
}

void SpawnEnemyFromPiece::OnPlayerEnteredTrackPiece() {
  // Does nothing when the enemies were already spawned ahead of time.
  if (WaitToEnable) SpawnEnemies(false);
  TrackEnemyHost* host = TrackEnemyHost::Current();
  // Under a boost the deferred enemies stay switched off and none hears of the runner's arrival.
  if (!spawnedObjects || (host != nullptr && host->HasBoost())) return;
  for (TrackEnemy* enemy : *spawnedObjects) {
    if (enemy == nullptr || enemy->inPool) continue;
    if (!enemy->active) {
      enemy->active = true;
      // An enemy is woken before it is told that the runner has come.
      enemy->OnActivated();
    }
    enemy->OnPlayerEnteredTrackPiece();
  }
}

void SpawnEnemyFromPiece::OnPlayerEnteredPreviousTrackPiece() {
  if (!spawnedObjects) return;
  for (TrackEnemy* enemy : *spawnedObjects) {
    if (enemy != nullptr && !enemy->inPool) enemy->OnPlayerEnteredPreviousTrackPiece();
  }
}

// The enemies stay with the spawner and only go back to their points; OnPieceReturned is what
// hands them to the pool.
void SpawnEnemyFromPiece::OnDisable() {
  TrackPieceAttatchment::OnDisable();
  decision = -1;
  if (!spawnedObjects) return;
  const std::size_t count = std::min(spawnedObjects->size(), spawns.size());
  for (std::size_t i = 0; i < count; ++i) {
    TrackEnemy* enemy = (*spawnedObjects)[i];
    if (enemy == nullptr || enemy->inPool) continue;
    enemy->position = spawns[i].position;
    enemy->yawDegrees = spawns[i].yawDegrees;
  }
}

void SpawnEnemyFromPiece::OnPieceReturned() {
  TrackPieceAttatchment::OnDisable();
  if (spawnedObjects) {
    if (EnemyPool* pool = EnemyPool::Shared()) {
      for (TrackEnemy* enemy : *spawnedObjects) {
        if (enemy != nullptr && !enemy->inPool) pool->Despawn(enemy);
      }
    }
  }
  // Back to no list at all, so the event methods have nothing to walk until the next spawn.
  spawnedObjects.reset();
}
