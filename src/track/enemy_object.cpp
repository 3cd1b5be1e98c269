/*
 * Ties a pooled scene object to the enemy logic it owns. Enemy() makes that logic on first use
 * from the kind and chances, and the spawn and despawn calls switch it in and out of the pool.
 * Each frame Update steps the logic and then SyncToScene copies pose, visibility and collider
 * state to the object, so the logic's position wins over the object's.
 */
#include "track/enemy_object.h"

#include "common/kx.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/mesh_renderer.h"
#include "track/monkey.h"

namespace {

constexpr std::string_view kRunnerTag = "Player";

}  // namespace

void SpawnedSnapDragon::Step(float dt) {
  // The plant keeps its own position, so it gets the spawned one before each step.
  plant.position = position;
  plant.Step(dt);
}

TrackEnemy* EnemyObject::Enemy() {
  // The kind and chances are read once, when the logic is made; later changes to these fields do
  // not reach it. An unknown kind leaves this null, so each later call warns again and callers
  // have to check.
  if (enemy_ != nullptr) return enemy_.get();
  if (kind == "Monkey") {
    auto monkey = std::make_unique<Monkey>();
    monkey->GemChance = GemChance;
    monkey->CoinChance = CoinChance;
    enemy_ = std::move(monkey);
  } else if (kind == "SnapDragon") {
    auto dragon = std::make_unique<SpawnedSnapDragon>();
    dragon->plant.GemChance = GemChance;
    dragon->plant.CoinChance = CoinChance;
    dragon->plant.hasCollider = gameObject().GetComponentInChildren<engine::Collider>(true) != nullptr;
    enemy_ = std::move(dragon);
  } else if (kind == "Crystal") {
    // A crystal only stands in the balloon's way; its trigger does the rest.
    enemy_ = std::make_unique<TrackEnemy>();
  } else {
    KX::WARN("Unknown enemy kind '{0}' on {1}", kind, gameObject().name());
  }
  return enemy_.get();
}

void EnemyObject::Awake() {
  // A pooled enemy spawned switched off wakes at its first activation, after its spawner
  // placed it: only an enemy made here takes its place from the object.
  const bool madeHere = enemy_ == nullptr;
  TrackEnemy* enemy = Enemy();
  if (enemy == nullptr || !madeHere) return;
  enemy->position = transform().position();
  enemy->yawDegrees = transform().eulerAngles().y;
}

void EnemyObject::OnSpawned() {
  TrackEnemy* enemy = Enemy();
  if (enemy == nullptr) return;
  enemy->inPool = false;
  enemy->active = true;
  // The flags are set first, so the logic wakes already out of the pool and active.
  enemy->OnActivated();
  SyncToScene();
}

void EnemyObject::OnDespawned() {
  TrackEnemy* enemy = Enemy();
  if (enemy == nullptr) return;
  // The pool flag keeps a second despawn from disabling the logic twice.
  if (!enemy->inPool) enemy->OnDisabled();
  enemy->inPool = true;
}

void EnemyObject::Update() {
  TrackEnemy* enemy = Enemy();
  if (enemy == nullptr || enemy->inPool) return;
  enemy->Step(engine::Engine::Shared().time().deltaTime());
  SyncToScene();
}

void EnemyObject::SyncToScene() {
  TrackEnemy* enemy = Enemy();
  if (enemy == nullptr) return;
  transform().SetPositionAndRotation(enemy->position, engine::AngleAxis(enemy->yawDegrees, engine::kUp));
  // Colliders are on only while the enemy is active; a monkey or snap dragon can also switch its
  // own off while it stays visible.
  bool colliders = enemy->active;
  if (auto* monkey = dynamic_cast<Monkey*>(enemy)) colliders = colliders && monkey->colliderEnabled;
  if (auto* dragon = dynamic_cast<SpawnedSnapDragon*>(enemy)) colliders = colliders && dragon->plant.colliderEnabled;
  ShowParts(enemy->active, colliders);
}

void EnemyObject::ShowParts(bool shown, bool colliders) {
  // Both flags in one number: 0 is hidden, 1 is shown without colliders, 3 is shown with them. The
  // member starts at -1, so the first call always applies, and later ones walk the children only
  // on a change.
  const int state = (shown ? 1 : 0) | (colliders ? 2 : 0);
  if (state == shownState_) return;
  shownState_ = state;
  // A switched-off enemy stays spawned (its spawner still owns it) but is neither drawn
  // nor touched.
  for (auto* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->visible = shown;
  for (auto* collider : gameObject().GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(colliders);
}

void EnemyObject::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag(kRunnerTag)) OnRunnerContact();
}

void EnemyObject::OnRunnerContact() {
  // Only a monkey reacts to the touch here; for other kinds the cast gives null and nothing
  // happens.
  if (auto* monkey = dynamic_cast<Monkey*>(Enemy())) monkey->OnRunnerContact();
}

void EnemyObject::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  // Has to run before the first Enemy() call to have any effect on the logic.
  kind = JsonFields::String(fields, "kind", kind);
  GemChance = JsonFields::Float(fields, "GemChance", GemChance);
  CoinChance = JsonFields::Float(fields, "CoinChance", CoinChance);
}

void EnemyObject::WriteFields(engine::Json& fields) const {
  using engine::JsonFields;
  fields["kind"] = kind;
  fields["GemChance"] = JsonFields::Number(GemChance);
  fields["CoinChance"] = JsonFields::Number(CoinChance);
}
