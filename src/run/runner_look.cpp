/*
 * Drives the runner's animations, particles, material and tint from two sources. Cues arrive
 * through Show, which runs the matching table entry and then passes the cue to the next view.
 * States without a cue are polled in Step, where FollowStates compares the player's flags with
 * those of the previous frame and acts only on changes. Bind inserts this object at the head of
 * the view chain and Unbind takes it out again, so Step does nothing outside that span.
 */
#include "run/runner_look.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/particle_system.h"
#include "run/game_player.h"

namespace {

struct CueLook {
  std::string_view cue;
  void (*show)(RunnerLook& look);
};

// What each of the timed effects' cues looks like; cues only heard are not listed.
constexpr std::array<CueLook, 16> kCueLooks = {{
    {"BoostTexture", [](RunnerLook& l) { l.SetPlayerMaterial(RunnerLook::Material::Boost); }},
    {"NormalTexture", [](RunnerLook& l) { l.SetPlayerMaterial(RunnerLook::Material::Normal); }},
    {"Runner:kPickedUp",
     [](RunnerLook& l) {
       l.Animation.doPlayAnimation(AnimType::kPickedUp, false, true, 0.25f);
       l.Animation.doPlayAnimation(AnimType::kFlying, true, true, 0.2f);
     }},
    {"Runner:kPutDown",
     [](RunnerLook& l) {
       l.Animation.doPlayAnimation(AnimType::kPutDown, false, true, 0.2f);
       l.Animation.doPlayAnimation(AnimType::kRun, true, true, 0.2f);
     }},
    {"Runner:kFloating", [](RunnerLook& l) { l.Animation.doPlayAnimation(AnimType::kFloating); }},
    {"BoostTrail:on", [](RunnerLook& l) { l.Fx.StartBoostTrail(); }},
    {"BoostTrail:off", [](RunnerLook& l) { l.Fx.StopBoostTrail(); }},
    {"StumbleProof:hide", [](RunnerLook& l) { l.Fx.StopStumbleProof(); }},
    {"StumbleProof:pause", [](RunnerLook& l) { l.Fx.StopStumbleProof(); }},
    {"StumbleProof:restart", [](RunnerLook& l) { l.Fx.StartStumbleProof(); }},
    {"Magnet:on", [](RunnerLook& l) { l.Fx.StartMagicMagnet(); }},
    {"Magnet:off", [](RunnerLook& l) { l.Fx.StopMagicMagnet(); }},
    {"Poof:on",
     [](RunnerLook& l) {
       l.Fx.StartPoofSmoke();
       l.Fx.StartPoofTrail();
       l.Fx.StartShieldEffects();
     }},
    {"Poof:break",
     [](RunnerLook& l) {
       l.Fx.StartShieldBreak();
       l.Fx.StartPoofPop();
       l.Fx.StopShieldEffects();
       l.Fx.StopPoofTrail();
     }},
    {"Bubble:on",
     [](RunnerLook& l) {
       l.Fx.StartBubble();
       l.Fx.StartBubbleInside();
     }},
    {"Bubble:pop",
     [](RunnerLook& l) {
       l.Fx.StopBubble();
       l.Fx.StopBubbleInside();
       l.Fx.StartBubblePop();
       l.Animation.doPlayAnimation(AnimType::kFloatingEnd, false, true, 0.2f);
       l.Animation.doPlayAnimation(AnimType::kRun, true);
     }},
}};

// The pickups' and powers' own bursts.
constexpr std::array<CueLook, 4> kPickupLooks = {{
    {"grab", [](RunnerLook& l) { l.Fx.StartObjectGrab(); }},
    {"coin", [](RunnerLook& l) { l.Fx.StartObjectGrab(); }},
    {"scoreBonus", [](RunnerLook& l) { l.Fx.StartScoreBonusEffects(); }},
    {"wand", [](RunnerLook& l) { l.Fx.ShootWandParticle(); }},
}};

}  // namespace

RunnerLook::~RunnerLook() { Unbind(); }

// Unbinding first matters when the same player is bound twice: otherwise next_ would become this
// object and Show would call itself without end. The player is held by raw pointer and must
// outlive the binding, because Unbind, also run by the destructor, writes to it.
void RunnerLook::Bind(GamePlayer& player) {
  Unbind();
  player_ = &player;
  player.Animation = &Animation;
  player.playerFx = &Fx;
  if (player.Effects != nullptr) {
    next_ = player.Effects->View;
    player.Effects->View = this;
  }
  Reset();
}

void RunnerLook::Unbind() {
  if (player_ == nullptr) return;
  // Each pointer is cleared only if it still refers to this object, so a replacement installed
  // since Bind is left in place.
  if (player_->Animation == &Animation) player_->Animation = nullptr;
  if (player_->playerFx == &Fx) player_->playerFx = nullptr;
  if (player_->Effects != nullptr && player_->Effects->View == this) player_->Effects->View = next_;
  player_ = nullptr;
  next_ = nullptr;
}

void RunnerLook::Show(std::string_view cue) {
  for (const CueLook& look : kCueLooks) {
    if (look.cue == cue) look.show(*this);
  }
  for (const CueLook& look : kPickupLooks) {
    if (look.cue == cue) look.show(*this);
  }
  // Cues that match neither table are handed on as well, so one that is only heard, such as
  // "activate_kestor", still reaches the sound.
  if (next_ != nullptr) next_->Show(cue);
}

void RunnerLook::Reset() {
  Fx.ResetAll();
  Animation.doStopAllAnimation();
  Animation.ResetFrames();
  Animation.doPlayAnimation(AnimType::kRun, false, false);
  material_ = Material::Normal;
  tint_ = tintFrom_ = tintTo_ = glm::vec4(1.0f);
  tintSeconds_ = tintClock_ = 0.0f;
  // With the remembered flags cleared, a shield or stumble-proof state that is still on counts as
  // newly begun at the next Step, which starts its effects again.
  hadShield_ = wasStumbleProof_ = slideDropped_ = false;
}

void RunnerLook::SetupCharacter(bool smallCharacter, int visualIndex, float size) {
  Fx.SetSmallCharacter(smallCharacter);
  visualIndex_ = visualIndex;
  // NaN would pass through std::clamp unchanged, so non-finite sizes become 1.0 first. A size of
  // 1.5 ends as 1.2.
  size_ = std::isfinite(size) ? std::clamp(size, 0.8f, 1.2f) : 1.0f;
  material_ = Material::Normal;
}

void RunnerLook::TintPlayer(const glm::vec4& tint, float seconds) {
  // Starting from the tint currently shown lets a new call interrupt a running fade without a
  // jump.
  tintFrom_ = tint_;
  tintTo_ = tint;
  tintSeconds_ = std::max(0.0f, seconds);
  tintClock_ = 0.0f;
  // A zero or negative duration is applied here because Step's clock test, 0 < 0, would never run
  // the fade.
  if (tintSeconds_ == 0.0f) tint_ = tint;
}

void RunnerLook::Step(float dt) {
  if (player_ == nullptr) return;
  FollowStates();
  Fx.Follow(player_->position, player_->facing);
  Animation.Step(dt, player_->getRunVelocity(), player_->_MaxRunVelocity);
  if (tintClock_ < tintSeconds_) {
    // Capping the clock makes the last step land exactly on the target: at 0.95 of 1 second, a dt
    // of 0.1 gives 1.0 and a ratio of 1.
    tintClock_ = std::min(tintSeconds_, tintClock_ + dt);
    tint_ = tintFrom_ + (tintTo_ - tintFrom_) * (tintClock_ / tintSeconds_);
  }
}

// The states no cue announces: the shield's rings while it lasts (its break when a stumble
// took it), the stumble-proof glow, and the effects lowered a moment into a slide.
void RunnerLook::FollowStates() {
  GamePlayer& p = *player_;
  if (p.HasShield && !hadShield_) Fx.StartShieldEffects();
  // While HasPoof is set, losing the shield plays no break here. hadShield_ is updated regardless,
  // so the break is not made up later; the "Poof:break" cue brings its own.
  if (!p.HasShield && hadShield_ && !p.HasPoof) {
    Fx.StopShieldEffects();
    Fx.StartShieldBreak();
  }
  hadShield_ = p.HasShield;
  if (p.NoStumble && !wasStumbleProof_) {
    Fx.StartStumbleProofStatic();
    Fx.StartStumbleProof();
  }
  if (!p.NoStumble && wasStumbleProof_) Fx.StopStumbleProof();
  wasStumbleProof_ = p.NoStumble;
  const bool drop = p.IsSliding && p.TimeSinceSlideStart >= kSlideDropDelay;
  if (drop && !slideDropped_) {
    Fx.SetShieldEffectsSlidePosition();
    Fx.SetScoreBonusElectricSlideHeight();
    Fx.SetMagicMagnetSlideHeight();
  }
  if (!p.IsSliding && slideDropped_) {
    Fx.ResetShieldEffectsPosition();
    Fx.ResetScoreBonusElectricHeight();
    Fx.ResetMagicMagnetHeight();
  }
  // Latches until the slide ends, so the placements are lowered once per slide. At 0.05 s nothing
  // has dropped, and at 0.12 s they drop and the flag holds. A slide that ends before the delay
  // never sets it and needs no restoring.
  slideDropped_ = drop || (slideDropped_ && p.IsSliding);
  // Stops bubble particles still playing once the bubble flag is off, even if no "Bubble:pop" cue
  // came.
  if (p.Effects != nullptr && !p.Effects->HasVelsasBubble && Fx.IsLive()) {
    if (Fx.System(PlayerFx::Fx::bubble).isPlaying()) Fx.StopBubble();
    if (Fx.System(PlayerFx::Fx::bubbleInside).isPlaying()) Fx.StopBubbleInside();
  }
}
