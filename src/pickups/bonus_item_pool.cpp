/*
 * Builds bonus items on demand from one template slot per kind and reuses returned items of the
 * same slot. `items_` owns the items for the pool's whole life, while `free_` and `deferred_` hold
 * plain pointers into it, so an address outlives a return and the generation tells one use from
 * the next. A deferred spawn stays inactive until ActivateDeferred finds it near the runner.
 * FixedStep needs the item's logic switched on, which follows visibility; Step does not.
 */
#include "pickups/bonus_item_pool.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

BonusItemPool* BonusItemPool::SharedInstance = nullptr;

namespace {

// The pickups the track lays by chance, in the order their disguises cycle.
const std::vector<BonusItemType> kMysteryLooks = {BonusItemType::Vacuum, BonusItemType::Boost, BonusItemType::Poof,
                                                  BonusItemType::ScoreBonus, BonusItemType::MegaCoin};

bool IsMystery(int slot) {
  return std::any_of(kMysteryLooks.begin(), kMysteryLooks.end(),
                     [slot](BonusItemType type) { return BonusItem::TypeIndex(type) == slot; });
}

}  // namespace

BonusItemPool::BonusItemPool() : templates_(BonusItem::kTypeCount) {
  SharedInstance = this;
  BonusItem::sSpawnPool = this;
}

BonusItemPool::~BonusItemPool() {
  // A newer pool may have taken over the registration, and the end of an older one must not clear
  // it.
  if (SharedInstance == this) SharedInstance = nullptr;
  if (BonusItem::sSpawnPool == this) BonusItem::sSpawnPool = nullptr;
}

void BonusItemPool::SetTemplate(int slot, Template entry) {
  if (slot < 0) return;
  // Skipped slots stay empty: with 11 templates, setting slot 12 resizes to 13, and Spawn gives
  // null for slot 11.
  if (slot >= TemplateCount()) templates_.resize(static_cast<std::size_t>(slot) + 1);
  templates_[static_cast<std::size_t>(slot)] = std::move(entry);
}

void BonusItemPool::SetAllTemplates() {
  for (int slot = 0; slot < BonusItem::kTypeCount; ++slot) {
    Template entry{true, true, true, {}};
    if (IsMystery(slot)) entry.shuffleLooks = kMysteryLooks;
    SetTemplate(slot, std::move(entry));
  }
}

const BonusItemPool::Template* BonusItemPool::TemplateAt(int slot) const {
  if (slot < 0 || slot >= TemplateCount()) return nullptr;
  return &templates_[static_cast<std::size_t>(slot)];
}

BonusItem* BonusItemPool::Spawn(int slot, bool deferActivate) {
  const Template* entry = TemplateAt(slot);
  if (entry == nullptr || !entry->present) return nullptr;
  BonusItem* item = nullptr;
  const auto reusable = std::find_if(free_.begin(), free_.end(), [slot](BonusItem* i) { return i->templateSlot == slot; });
  if (reusable != free_.end()) {
    item = *reusable;
    free_.erase(reusable);
  } else {
    items_.push_back(std::make_unique<BonusItem>());
    item = items_.back().get();
    item->templateSlot = slot;
    item->shuffleRenderers = entry->shuffleLooks;
  }
  ++item->generation;
  item->inUse = true;
  item->hasRenderer = entry->hasRenderer;
  item->rendererOn = entry->hasRenderer;
  item->childrenHidden = false;
  item->underHud = false;
  item->onUiLayer = false;
  item->scale = 1.0f;
  item->active = !deferActivate;
  if (deferActivate) deferred_.push_back(item);
  return item;
}

void BonusItemPool::Despawn(BonusItem* item) {
  if (item == nullptr || !item->inUse) return;
  item->inUse = false;
  item->active = false;
  item->logicEnabled = false;
  // Raised here and again in Spawn, so an old handle stops matching: one taken at generation 1
  // meets 2 while the item is free and 3 once it is reused.
  ++item->generation;
  // An item returned before it came alive must leave this list, or ActivateDeferred would activate
  // it while it is free.
  std::erase(deferred_, item);
  free_.push_back(item);
}

void BonusItemPool::ActivateDeferred(const glm::vec3& runnerPosition, float activateDistance) {
  const float limit2 = activateDistance * activateDistance;
  std::erase_if(deferred_, [&](BonusItem* item) {
    const glm::vec3 d = item->position - runnerPosition;
    // Squared lengths spare the root, and the limit itself counts as near: at distance 100, an
    // offset of (60, 0, 80) gives 10000 and activates.
    if (glm::dot(d, d) > limit2) return false;
    item->active = true;
    return true;
  });
}

void BonusItemPool::RefreshVisibility(const BonusItemSight& sight) {
  for (const auto& item : items_) {
    if (item->inUse) item->UpdateVisibility(item->IsSeenBy(sight));
  }
}

void BonusItemPool::FixedStep(float fixedDt) {
  for (const auto& item : items_) {
    if (item->inUse && item->active && item->logicEnabled) item->FixedUpdate(fixedDt);
  }
}

void BonusItemPool::Step(float dt) {
  for (const auto& item : items_) {
    // A collected item that is no longer active still needs its steps while its animation runs.
    if (item->inUse && (item->active || item->AnimatingPostCollection)) item->Update(dt);
  }
}

int BonusItemPool::InUseCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->inUse; }));
}
