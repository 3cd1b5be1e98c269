#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "track/layout_spline_node.h"
#include "track/track_piece_attatchment.h"

class TrackEnemy;

enum class CoinLanePermission : int { None = 0, All = 1, LeftOnly = 2, RightOnly = 3 };

// A place in the piece model: where an enemy, a coin marker or a gem stands.
struct SpawnPoint {
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;
};

// One authored layout of a piece's enemies, with the coins shaped around them.
struct SpList {
  std::vector<SpawnPoint> list;
  std::vector<int> prefabs;
  std::optional<SpawnPoint> CoinStart;
  std::optional<SpawnPoint> CoinEnd;
  std::vector<SpawnPoint> CoinSplineFull;
  std::vector<SpawnPoint> GemSpawns;
  int Difficulty = 0;
  CoinLanePermission coinLanes = CoinLanePermission::All;
  std::vector<float> CoinArcs;

  const SpawnPoint& operator[](std::size_t i) const { return list[i]; }
};

// Chooses one of its piece's layouts by difficulty, takes the enemies from the pool and
// places them, and tells the piece where its coins may go.
class SpawnEnemyFromPiece : public TrackPieceAttatchment {
 public:
  std::vector<SpList> SpawnPointLists;
  bool WaitToEnable = true;
  bool ParentToPiece = true;
  // None until the first spawn; emptied again when the piece goes back to the pool.
  std::optional<std::vector<TrackEnemy*>> spawnedObjects;
  std::vector<SpawnPoint> spawns;
  int decision = -1;
  LayoutSplineNode* coinSpline = nullptr;
  // The coin-curve nodes authored under the spawner; markers past their count add nodes.
  std::vector<std::unique_ptr<LayoutSplineNode>> splineNodes;

  // The candidate index drawn last by any spawner: two spawners in a row avoid repeating.
  static inline int lastSpawnIndex = 0;

  void SpawnEnemies(bool deferActivate = false);
  void DecideOnSpawnList();
  const SpList* Decision();
  CoinLanePermission CurrentCoinPermission();
  std::vector<float> CurrentCoinArcs();
  LayoutSplineNode* CoinSpline() const { return coinSpline; }
  void Kill();

  void OnPlayerEnteredTrackPiece() override;
  void OnPlayerEnteredPreviousTrackPiece() override;
  void OnDisable() override;
  // The piece goes back to its pool.
  void OnPieceReturned();

 private:
  void ShapeCoinCurve(const SpList& layout);
  void MaybeLayBalloonGem(const SpList& layout);
};
