/*
 * Carries a run's state from the driver into what gets drawn. Start sets the ground height and the
 * eye from the driver, then Follow updates them after each frame and advances the running phase.
 * Append uses that kept state, together with the player's current flags, to fill one pose, which
 * becomes the figure's meshes and a shadow. The track height is shared: it sets the ground's level
 * and is handed to the shadow as well.
 */
#include "app/run_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/animation.h"
#include "frontend/balloon_figure.h"
#include "game/chase_camera_link.h"
#include "game/headless_driver.h"
#include "run/game_player.h"
#include "run/qix_game_camera.h"
#include "run/runner_look.h"

namespace {

// Each character's colours, by its visual: jacket, trousers and skin, all clear of the greens
// and browns of the track.
const frontend::RunnerFigure::Palette kCharacterPalettes[] = {
    {{0.85f, 0.33f, 0.16f, 1.0f}, {0.25f, 0.22f, 0.35f, 1.0f}, {0.95f, 0.78f, 0.62f, 1.0f}},
    {{0.2f, 0.45f, 0.75f, 1.0f}, {0.3f, 0.25f, 0.2f, 1.0f}, {0.8f, 0.6f, 0.45f, 1.0f}},
    {{0.55f, 0.25f, 0.6f, 1.0f}, {0.2f, 0.2f, 0.25f, 1.0f}, {0.98f, 0.84f, 0.72f, 1.0f}},
    {{0.82f, 0.16f, 0.26f, 1.0f}, {0.22f, 0.2f, 0.3f, 1.0f}, {0.62f, 0.45f, 0.32f, 1.0f}},
    {{0.9f, 0.75f, 0.2f, 1.0f}, {0.2f, 0.3f, 0.4f, 1.0f}, {0.9f, 0.72f, 0.58f, 1.0f}},
};

}  // namespace

void RunView::Start(game::HeadlessDriver& driver) {
  trackHeight_ = driver.Player()->position.y;
  ground_.Follow(trackHeight_, 0.0f);
  FollowEye(driver, 0.0f);
}

void RunView::Follow(game::HeadlessDriver& driver, float dt) {
  const CameraRunner& seen = driver.CameraLink()->RunnerView();
  // Off a piece the last height stays, so the ground and the shadow keep their level over a gap.
  if (seen.onPiece) trackHeight_ = seen.pathPoint.y;
  ground_.Follow(trackHeight_, dt);
  FollowEye(driver, dt);
  // The phase grows with speed as well as time, so the stride follows the pace: at velocity 10, a
  // step of 1/60 s adds 0.15. It is never wrapped.
  runPhase_ += dt * driver.Player()->getRunVelocity() * 0.9f;
}

// A dead runner is looked at from where the camera held (see frontend::DeathView).
void RunView::FollowEye(game::HeadlessDriver& driver, float dt) {
  const QixGameCamera& camera = *driver.Camera();
  const GamePlayer& p = *driver.Player();
  if (!p.IsDead) {
    deathView_.Release();
    eye_ = camera.CacheTransform.position;
    eyeRotation_ = camera.CacheTransform.rotation;
    return;
  }
  deathView_.Follow(camera.CacheTransform.position, camera.CacheTransform.rotation, p.position, dt);
  eye_ = deathView_.Eye();
  eyeRotation_ = deathView_.Rotation();
}

// The runner is drawn from its pose; the pack, the items and the enemies are in the scene.
void RunView::Append(game::HeadlessDriver& driver, frontend::DrawList& list) {
  ground_.Apply(list.view);
  GamePlayer& p = *driver.Player();
  frontend::RunnerPose pose;
  pose.position = p.position;
  const glm::vec3 facing{p.facing.x, 0.0f, p.facing.z};
  pose.yawDegrees = glm::length(facing) > 0.0f ? glm::degrees(std::atan2(facing.x, facing.z)) : 0.0f;
  pose.runPhase = runPhase_;
  pose.jumping = p.IsJumping;
  pose.sliding = p.IsSliding;
  pose.dead = p.IsDead;
  // The sideways move since the previous offset, scaled to -1..1: a change of 0.02 leans 0.4, and
  // 0.05 or more leans fully.
  pose.lean = std::clamp(p.PlayerXOffset - p.PreviousPlayerXOffset, -0.05f, 0.05f) * 20.0f;
  // This has to come before the figure is appended, since it moves the pose into the basket and
  // replaces the lean set above.
  if (p.BalloonShown) DrawBasket(p, pose, list);
  frontend::RunnerFigure::Palette palette;
  if (const RunnerLook* look = driver.Look()) {
    const int visual = look->CharacterVisual();
    // A visual outside the table keeps the palette's default colours.
    if (visual >= 0 && visual < static_cast<int>(std::size(kCharacterPalettes))) palette = kCharacterPalettes[visual];
    pose.scale = look->CharacterSize();
    for (const engine::Animation::State& state : look->Animation.animateObject().states()) {
      // The pose holds at most kMaxClips clips. Once it is full, later states are dropped in the
      // animation's own order, whatever their weight.
      if (!state.enabled || !(state.weight > 0.0f) || pose.clipCount == frontend::RunnerPose::kMaxClips) continue;
      pose.clips[pose.clipCount++] = {state.name, state.time, state.weight};
    }
    pose.tint = look->Tint();
    pose.glow = look->PlayerMaterial() == RunnerLook::Material::Boost ? 0.35f : 0.0f;
  }
  frontend::RunnerFigure::Append(pose, palette, list.meshes, &clips_);
  frontend::MeshDraw shadow;
  // Cast from the player's position, not the pose's, which the basket may have moved aside.
  if (frontend::GroundView::Shadow(p.position, trackHeight_, shadow)) list.meshes.push_back(shadow);
}

// In the balloon the runner stands in the basket beside the path, banking with it.
void RunView::DrawBasket(const GamePlayer& p, frontend::RunnerPose& pose, frontend::DrawList& list) {
  frontend::BalloonPose basket;
  basket.position = p.CharacterModelPosition();
  basket.yawDegrees = pose.yawDegrees;
  basket.bankDegrees = p.currentBalloonRotation;
  basket.propellorSpin = p.balloonPropellorSpin;
  basket.swivel = p.balloonLeanRightWeight - p.balloonLeanLeftWeight;
  frontend::BalloonFigure::Append(basket, list.meshes);
  pose.position = basket.position + glm::vec3(0.0f, 0.12f, 0.0f);
  pose.riding = true;
  pose.panicking = p.balloonAnim == BalloonAnim::kBalloonPanic || p.balloonAnim == BalloonAnim::kBalloonStumbleFail;
  // Bank in degrees to lean: 15 gives 0.5, and 30 or more either way gives a full lean.
  pose.lean = std::clamp(p.currentBalloonRotation / 30.0f, -1.0f, 1.0f);
}
