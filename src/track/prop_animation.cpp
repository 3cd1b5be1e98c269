/*
 * Helpers that animated props share to find, start and pose their clips, switch renderers and
 * colliders, and look up nodes by path. Clip speeds come from the current `TrackEnemyHost` and
 * fall back to 1 without one. Null players and nodes are accepted and do nothing.
 */
#include "track/prop_animation.h"

#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/transform.h"
#include "track/track_enemy.h"

namespace PropAnimation {

namespace {

constexpr std::string_view kRunnerTag = "Player";

}  // namespace

float SceneryClipSpeed(float divisor) {
  const TrackEnemyHost* host = TrackEnemyHost::Current();
  if (host == nullptr || host->ModifiedMaxRunVelocity() <= 0.0f) return 1.0f;
  return host->RunSpeed() / (divisor != 0.0f ? divisor : 1.0f);
}

float ObstacleClipSpeed() {
  const TrackEnemyHost* host = TrackEnemyHost::Current();
  if (host == nullptr || host->ModifiedMaxRunVelocity() <= 0.0f) return 1.0f;
  // At half the top speed this gives 1, at full speed 2.
  return 2.0f * host->RunSpeed() / host->ModifiedMaxRunVelocity();
}

engine::Animation* FindPlayer(const engine::Component& owner) {
  if (auto* own = owner.gameObject().GetComponent<engine::Animation>()) return own;
  return owner.gameObject().GetComponentInChildren<engine::Animation>(true);
}

bool Start(engine::Animation* player, std::string_view clip, float speed, float fade) {
  // A refused clip leaves the player as it was, so whatever is playing goes on.
  if (player == nullptr || clip.empty() || !player->HasClip(clip)) return false;
  player->SetSpeed(clip, speed);
  if (player->isPlaying() && fade > 0.0f) return player->CrossFade(clip, fade);
  return player->Play(clip);
}

void ShowFirstFrame(engine::Animation* player, std::string_view clip) {
  if (player == nullptr || !player->HasClip(clip)) return;
  player->Stop();
  player->Play(clip);
  player->Rewind(clip);
  // The pose is sampled while the clip is still active and rewound; the stop comes last.
  player->Sample();
  player->Stop(clip);
}

void Show(engine::Transform* node, bool shown) {
  if (node == nullptr) return;
  for (auto* renderer : node->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->visible = shown;
}

void EnableColliders(engine::Transform* node, bool on) {
  if (node == nullptr) return;
  std::vector<engine::Collider*> colliders;
  // Only the node's own object is searched, unlike `Show`, which reaches the children too.
  node->gameObject().GetComponents<engine::Collider>(colliders);
  for (auto* collider : colliders) collider->SetEnabled(on);
}

bool IsRunner(const engine::Collider& other) { return other.gameObject().CompareTag(kRunnerTag); }

// For "../../Door" it climbs two parents and then looks for "Door" from there; "../" alone gives
// the parent. Climbing past the top gives null.
engine::Transform* NodeAt(const engine::Component& owner, const std::string& path) {
  if (path.empty()) return nullptr;
  if (path == ".") return &owner.transform();
  // "../" steps up to a neighbour in the same model.
  engine::Transform* from = &owner.transform();
  std::string_view rest = path;
  while (rest.starts_with("../")) {
    from = from->parent();
    if (from == nullptr) return nullptr;
    rest.remove_prefix(3);
  }
  return rest.empty() ? from : from->Find(rest);
}

}  // namespace PropAnimation
