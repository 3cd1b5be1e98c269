#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "track/spawn_enemy_from_piece.h"

// The enemy spawner as authored inside a piece model: its layouts name nodes under it (spawn
// points, coin markers, gem spots, coin-curve nodes) and the templates of the pool "Enemies".
// Before each use the layouts are read afresh from where those nodes now stand, so a model
// reused from its pool spawns on its new place.
class PieceEnemySpawner : public engine::Component {
 public:
  // One layout as written in the model: node paths under the spawner, template names.
  struct LayoutNames {
    std::vector<std::string> list;
    std::vector<std::string> prefabs;
    std::string CoinStart;
    std::string CoinEnd;
    std::vector<std::string> CoinSplineFull;
    std::vector<std::string> GemSpawns;
    int Difficulty = 0;
    CoinLanePermission coinLanes = CoinLanePermission::All;
    std::vector<float> CoinArcs;
  };

  // The wand's "Kill" reaches the spawner inside the piece model; it shoots its enemies down.
  PieceEnemySpawner() { RegisterMethod("Kill", [this] { spawner.Kill(); }); }

  std::vector<LayoutNames> layouts;
  // The coin-curve nodes under the spawner, in chain order.
  std::vector<std::string> coinNodes;
  SpawnEnemyFromPiece spawner;

  // Layout positions and template slots from the model as it stands now, and the piece
  // the spawner lies under.
  void RefreshFromModel();

  void OnEnable() override { spawner.OnEnable(); }
  void OnDisable() override { spawner.OnDisable(); }
  // The model goes back to its pool with its piece: so do the enemies.
  void OnDespawned() override { spawner.OnPieceReturned(); }
  void OnDestroy() override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

  static const char* PermissionName(CoinLanePermission permission);
  static CoinLanePermission PermissionFromName(std::string_view name);

 private:
  SpawnPoint PointAt(std::string_view path) const;
  bool Has(std::string_view path) const;
};
