/*
 * Keeps one scene object, "StartingSetPiece", and lays the set's opening tile under it. The root
 * is made on first use and outlives the tile, so taking the tile down only empties it. Whether a
 * tile is laid is judged by the root's children and not by the flag.
 */
#include "track/opening_tile.h"

#include "common/kx.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "track/environment_set_data.h"
#include "track/track_piece.h"

OpeningTile::~OpeningTile() {
  if (engine::GameObject* root = root_.Get()) engine::Engine::Shared().scene().DestroyImmediate(*root);
}

bool OpeningTile::SpawnOpeningTile(const EnvironmentSetData& set) {
  auto& engine = engine::Engine::Shared();
  if (root_.Get() == nullptr) root_ = &engine.scene().CreateObject("StartingSetPiece");
  engine::GameObject& root = *root_.Get();
  // Returns before the set is read, so a tile already laid stays even when another set is passed.
  if (root.transform().childCount() > 0) return true;
  if (set.OpeningTilePrefabPath.empty()) return false;
  engine::GameObject* tile = engine.prefabs().InstantiateResource(set.OpeningTilePrefabPath, &root.transform());
  if (tile == nullptr) {
    KX::WARN("Opening tile: {0} could not be loaded", set.OpeningTilePrefabPath);
    return false;
  }
  TrackPiece::RemoveUnwantedMeshes(*tile);
  TrackPiece::UpdateRendererMaterials(*tile, true);
  startingSetPieceOn_ = true;
  return true;
}

void OpeningTile::DestroyStartingPiece() {
  if (engine::GameObject* root = root_.Get()) {
    // At once, so the next run's start finds the root empty and lays its own tile.
    auto& scene = engine::Engine::Shared().scene();
    // Counts down because destroying a child at once shifts the indices of those after it.
    for (std::size_t i = root->transform().childCount(); i-- > 0;)
      if (engine::Transform* child = root->transform().GetChild(i)) scene.DestroyImmediate(child->gameObject());
  }
  startingSetPieceOn_ = false;
}
