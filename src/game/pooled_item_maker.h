#pragma once

#include "track/track_piece_world.h"

class BonusItemPool;

// Lays the pieces' coins and items as real bonus items from the pool "BonusItems", one
// template slot per item kind, so the runner can collect them.
class PooledItemMaker : public TrackItemMaker {
 public:
  // Makes `pool` the one new items come from while this maker lives.
  explicit PooledItemMaker(BonusItemPool& pool);
  ~PooledItemMaker() override;
  PooledItemMaker(const PooledItemMaker&) = delete;
  PooledItemMaker& operator=(const PooledItemMaker&) = delete;

  void Spawn(LaidBonusItem& item) override;
  void Despawn(LaidBonusItem& item) override;
  void SetVisible(LaidBonusItem& item, bool visible) override;

  BonusItemPool& Pool() { return pool_; }

 private:
  BonusItemPool& pool_;
};
