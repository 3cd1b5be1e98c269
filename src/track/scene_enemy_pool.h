#pragma once

#include <string_view>
#include <unordered_map>

#include "engine/handle.h"
#include "track/track_enemy.h"

namespace engine {
class GameObject;
class ObjectPool;
}  // namespace engine

// The pool "Enemies" in the scene: its templates are the generated enemy models, and each
// instance carries an EnemyObject whose logic the spawners place and drive.
class SceneEnemyPool : public EnemyPool {
 public:
  static constexpr std::string_view kPoolName = "Enemies";
  // Template names, in slot order; the layouts inside piece models name them.
  static constexpr std::string_view kTemplates[] = {"monkey", "snap_dragon", "balloon_crystal"};
  static constexpr std::string_view kTemplatePath = "Prefabs/Enemies/{0}";

  // The game's pool, made ready (templates loaded) and registered as the shared one unless
  // another pool is registered already.
  static SceneEnemyPool& Install();
  // The engine pool, with its templates, created when missing; null when no template loads.
  static engine::ObjectPool* EnsureTemplates();
  // The slot of a template name, or -1.
  static int TemplateId(std::string_view templateName);

  TrackEnemy* Spawn(int templateId, bool deferActivate) override;
  void Despawn(TrackEnemy* enemy) override;
  // The scene object standing for a spawned enemy.
  engine::GameObject* ObjectOf(const TrackEnemy* enemy) const;
  int SpawnedCount() const { return static_cast<int>(spawned_.size()); }

 private:
  std::unordered_map<const TrackEnemy*, engine::Handle<engine::GameObject>> spawned_;
};
