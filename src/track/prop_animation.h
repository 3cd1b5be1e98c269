#pragma once

#include <string>
#include <string_view>

namespace engine {
class Animation;
class Collider;
class Component;
class MeshRenderer;
class Transform;
}  // namespace engine

// What the animated obstacles and scenery props share: their clips follow the run's speed,
// so faster runs play the scenery faster, and only the runner's collider starts them.
namespace PropAnimation {

// The scenery clip speed: the runner's run speed over `divisor` while its top speed is
// above 0, else 1 (a zero divisor acts as 1).
float SceneryClipSpeed(float divisor);
// Obstacles spring into place at twice the share of the top speed the runner runs at.
float ObstacleClipSpeed();

// The prop's animation player: the one on its own object, else the first under it.
engine::Animation* FindPlayer(const engine::Component& owner);

// Plays `clip` at `speed` when the model has it: cross-fades over `fade` from a clip that
// plays, else plays it at once. Returns false for a missing clip.
bool Start(engine::Animation* player, std::string_view clip, float speed, float fade);
// The model shows the clip's first frame and stands still.
void ShowFirstFrame(engine::Animation* player, std::string_view clip);

// Shows or hides every renderer under `node`.
void Show(engine::Transform* node, bool shown);
// Switches every collider on `node`'s object.
void EnableColliders(engine::Transform* node, bool on);
// The collider belongs to the runner's scene object.
bool IsRunner(const engine::Collider& other);

// A scene node by its path under `owner`: "" for none, "." for the owner's own node, and each
// leading "../" one step up.
engine::Transform* NodeAt(const engine::Component& owner, const std::string& path);

}  // namespace PropAnimation
