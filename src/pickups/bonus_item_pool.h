#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "pickups/bonus_item.h"

// The pool "BonusItems": one template slot per item kind, instances recycled, and spawns
// whose activation waits until the runner comes near.
class BonusItemPool {
 public:
  static constexpr std::string_view kPoolName = "BonusItems";

  // What a template slot holds. An empty slot, or a model without the item component,
  // gives no item.
  struct Template {
    bool present = false;
    bool carriesComponent = true;
    bool hasRenderer = true;
    // The alternative looks a hidden pickup cycles through until the third eye reveals it.
    std::vector<BonusItemType> shuffleLooks;
  };

  BonusItemPool();
  ~BonusItemPool();
  BonusItemPool(const BonusItemPool&) = delete;
  BonusItemPool& operator=(const BonusItemPool&) = delete;

  // The scene's pool; the newest one registers itself.
  static BonusItemPool* SharedInstance;

  void SetTemplate(int slot, Template entry);
  // Fills every slot 0..10, as the scene authors it: the pickups the track lays by chance
  // (magnet, boost, poof, score bonus, mega coin) hide as each other until the third eye.
  void SetAllTemplates();
  int TemplateCount() const { return static_cast<int>(templates_.size()); }
  const Template* TemplateAt(int slot) const;

  BonusItem* Spawn(int slot, bool deferActivate = false);
  // Back to the pool; an item already returned is left alone.
  void Despawn(BonusItem* item);
  // Deferred spawns within `activateDistance` of the runner come alive; the rest wait.
  void ActivateDeferred(const glm::vec3& runnerPosition, float activateDistance);

  // Every item out of the pool learns whether `sight` sees it; only seen items pull and
  // are collected. Call once a frame after the pieces' visibility, before the steps.
  void RefreshVisibility(const BonusItemSight& sight);
  // Every item out of the pool; the run steps them.
  void FixedStep(float fixedDt);
  void Step(float dt);
  int InUseCount() const;
  int DeferredCount() const { return static_cast<int>(deferred_.size()); }
  const std::vector<std::unique_ptr<BonusItem>>& Items() const { return items_; }

 private:
  std::vector<Template> templates_;
  std::vector<std::unique_ptr<BonusItem>> items_;
  std::vector<BonusItem*> free_;
  std::vector<BonusItem*> deferred_;
};
