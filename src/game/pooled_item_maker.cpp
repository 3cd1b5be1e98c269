/*
 * Stands pooled bonus items in for the laid records that track pieces keep. Spawn stores the item
 * and its generation in the record, and Despawn and SetVisible reach the item only while both
 * still match.
 */
#include "game/pooled_item_maker.h"

#include "pickups/bonus_item.h"
#include "pickups/bonus_item_pool.h"

namespace {

// The item still standing for `laid`: a collected or recycled one is no longer its own.
BonusItem* MadeItem(const LaidBonusItem& laid) {
  // The pool reuses items, so the pointer alone proves nothing: a record made at generation 4 must
  // not touch the same object at generation 5.
  auto* item = static_cast<BonusItem*>(laid.made);
  if (item == nullptr || !item->inUse || item->generation != laid.madeGeneration) return nullptr;
  return item;
}

}  // namespace

PooledItemMaker::PooledItemMaker(BonusItemPool& pool) : pool_(pool) { BonusItem::sSpawnPool = &pool_; }

PooledItemMaker::~PooledItemMaker() {
  if (BonusItem::sSpawnPool == &pool_) BonusItem::sSpawnPool = nullptr;
  if (TrackPieceWorld::Shared().items == this) TrackPieceWorld::Shared().items = nullptr;
}

void PooledItemMaker::Spawn(LaidBonusItem& laid) {
  laid.made = nullptr;
  BonusItem* item = BonusItem::Create(laid.type);
  if (item == nullptr) return;
  item->position = laid.position;
  item->yawDegrees = laid.yaw;
  item->setShadowEnabled(laid.showShadow);
  item->setShadowLocalPosition(laid.shadowHeight);
  item->SetVisibility(laid.visible);
  laid.made = item;
  laid.madeGeneration = item->generation;
}

void PooledItemMaker::Despawn(LaidBonusItem& laid) {
  if (BonusItem* item = MadeItem(laid)) item->DestroySelf();
  laid.made = nullptr;
}

void PooledItemMaker::SetVisible(LaidBonusItem& laid, bool visible) {
  // Kept even when no item stands, because Spawn reads it.
  laid.visible = visible;
  if (BonusItem* item = MadeItem(laid)) item->SetVisibility(visible);
}
