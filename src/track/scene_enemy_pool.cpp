/*
 * Lends out enemies by turning a template slot into an engine object and returning the TrackEnemy
 * that its EnemyObject carries. Spawn records the pair in spawned_, which is how Despawn and
 * ObjectOf get from the enemy's logic back to its scene object. EnsureTemplates runs on install
 * and again on each valid spawn request, so the templates are there whichever comes first.
 */
#include "track/scene_enemy_pool.h"

#include "common/kx.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/text_format.h"
#include "track/enemy_object.h"
#include "track/track_piece_data.h"

SceneEnemyPool& SceneEnemyPool::Install() {
  static SceneEnemyPool pool;
  EnsureTemplates();
  // A pool registered earlier stays the shared one, yet the caller gets this pool either way.
  if (EnemyPool::Shared() == nullptr) EnemyPool::Register(&pool);
  return pool;
}

engine::ObjectPool* SceneEnemyPool::EnsureTemplates() {
  RegisterTrackComponents();
  auto& engine = engine::Engine::Shared();
  engine::ObjectPool& pool = engine.pools().GetOrCreate(kPoolName);
  for (std::string_view name : kTemplates) {
    // Skipping known names makes the call repeatable, which Spawn relies on.
    if (pool.HasTemplate(name)) continue;
    const std::string path = engine::Format(kTemplatePath, name);
    const engine::Json* prefab = engine.prefabs().Load(path);
    // A missing model keeps its slot, so the other templates keep their numbers.
    if (prefab == nullptr) pool.AddEmptyTemplate(std::string(name));
    else pool.AddTemplate(std::string(name), *prefab);
  }
  return &pool;
}

int SceneEnemyPool::TemplateId(std::string_view templateName) {
  for (std::size_t i = 0; i < std::size(kTemplates); ++i)
    if (kTemplates[i] == templateName) return static_cast<int>(i);
  return -1;
}

TrackEnemy* SceneEnemyPool::Spawn(int templateId, bool deferActivate) {
  if (templateId < 0) return nullptr;
  engine::ObjectPool* pool = EnsureTemplates();
  if (static_cast<std::size_t>(templateId) >= pool->TemplateCount()) return nullptr;
  engine::GameObject* object = pool->Spawn(static_cast<std::size_t>(templateId), engine::Vector3(0.0f),
                                           engine::IdentityQuat(), nullptr, deferActivate);
  if (object == nullptr) return nullptr;
  EnemyObject* view = object->GetComponent<EnemyObject>();
  TrackEnemy* enemy = view != nullptr ? view->Enemy() : nullptr;
  if (enemy == nullptr) {
    KX::WARN("Enemy template {0} has no enemy on it", pool->TemplateName(static_cast<std::size_t>(templateId)));
    // The object goes straight back, before spawned_ has heard of it.
    pool->Despawn(*object);
    return nullptr;
  }
  enemy->templateId = templateId;
  enemy->inPool = false;
  // A deferred enemy waits, switched off, for the frame's activation step.
  enemy->active = !deferActivate;
  spawned_[enemy] = object;
  return enemy;
}

void SceneEnemyPool::Despawn(TrackEnemy* enemy) {
  const auto it = spawned_.find(enemy);
  // An enemy that this pool did not lend out, or that is already back, is ignored.
  if (it == spawned_.end()) return;
  engine::GameObject* object = it->second.Get();
  spawned_.erase(it);
  // With the scene object gone, only the map entry is dropped and the enemy is not touched.
  if (object == nullptr) return;
  if (engine::ObjectPool* pool = engine::Engine::Shared().pools().Find(kPoolName)) pool->Despawn(*object);
  enemy->inPool = true;
}

engine::GameObject* SceneEnemyPool::ObjectOf(const TrackEnemy* enemy) const {
  const auto it = spawned_.find(enemy);
  return it == spawned_.end() ? nullptr : it->second.Get();
}
