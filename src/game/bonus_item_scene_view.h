#pragma once

#include <array>
#include <vector>

#include "engine/handle.h"
#include "pickups/bonus_item.h"

class BonusItemPool;
namespace engine {
class GameObject;
}

// The run's bonus items as the scene shows them: one object per pooled item, with the look
// it shows now (spinning coins, gems, the pickups; a hidden pickup the disguise it cycles
// through, until the third eye reveals its own), a glow under a pickup while its effect plays
// (the third eye's glow or the default one), placed where the item is and shown while the
// item is out on the track with its renderer on. A collected item, one flying to the HUD and
// one back in the pool hide their object. The front-end only draws the scene, so this is all
// it needs to see the items.
class BonusItemSceneView {
 public:
  static constexpr int kMaxParts = 2;

  BonusItemSceneView() = default;
  ~BonusItemSceneView();
  BonusItemSceneView(const BonusItemSceneView&) = delete;
  BonusItemSceneView& operator=(const BonusItemSceneView&) = delete;

  // Poses and shows the objects from the pool's items (made on first use, and again after
  // the scene was cleared). Allocates only when the pool has grown.
  void Follow(const BonusItemPool& pool);
  // The object standing for the pool's item at `index`, if made.
  engine::GameObject* ObjectAt(int index) const;
  int ShownCount() const { return shown_; }
  // The glow under the object at `index`, if made.
  engine::GameObject* GlowAt(int index) const;
  // The look the object at `index` wears (None before it was first dressed).
  BonusItemType LookAt(int index) const;

 private:
  struct Shown {
    engine::Handle<engine::GameObject> root;
    std::array<engine::Handle<engine::GameObject>, kMaxParts> parts;
    engine::Handle<engine::GameObject> glow;
    BonusItemType kind = BonusItemType::None;
    int glowLook = -1;  // -1 off, else 0 default, 1 third eye
  };

  void Make(Shown& shown);
  void Dress(Shown& shown, BonusItemType kind);
  static void Glow(Shown& shown, const BonusItem& item);
  static bool IsOnTrack(const BonusItem& item);

  std::vector<Shown> objects_;
  int shown_ = 0;
};
