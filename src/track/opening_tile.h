#pragma once
#include "engine/handle.h"

namespace engine {
class GameObject;
}
struct EnvironmentSetData;

// The decorative scenery at the start line ("StartingSetPiece"): the set's opening tile,
// spawned at run start when none is laid, stripped of the meshes the device does not keep,
// given the environment's track materials, and taken down a few seconds into the run.
class OpeningTile {
 public:
  ~OpeningTile();
  // Lays the set's tile under the start-line root unless one is there already; false when the
  // set names no tile or its model cannot be loaded.
  bool SpawnOpeningTile(const EnvironmentSetData& set);
  void DestroyStartingPiece();
  bool IsOn() const { return startingSetPieceOn_; }
  engine::GameObject* Root() const { return root_.Get(); }

 private:
  engine::Handle<engine::GameObject> root_;
  bool startingSetPieceOn_ = false;
};
