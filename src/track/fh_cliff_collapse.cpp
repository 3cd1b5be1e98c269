/*
 * Plays a one-shot collapse clip with its sound and particles, and puts the prop back to the
 * clip's first frame whenever it is enabled or spawned. Awake finds the player and resolves the
 * effects that the later calls use.
 */
#include "track/fh_cliff_collapse.h"

#include "engine/animation.h"
#include "engine/game_object.h"
#include "track/prop_animation.h"
#include "track/track_piece.h"

namespace {

const std::vector<std::string_view> kParticleFields = {"dirt01"};

}  // namespace

void FHCliffCollapse::Awake() {
  player_ = PropAnimation::FindPlayer(*this);
  effects.Resolve(*this);
}

void FHCliffCollapse::Rewind() {
  // Clearing the flag and resetting the pose belong together, so a reused prop does not report a
  // collapse it no longer shows.
  collapsed_ = false;
  PropAnimation::ShowFirstFrame(player_, kClip);
}

void FHCliffCollapse::OnEnable() {
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
  Rewind();
}

void FHCliffCollapse::OnDisable() {
  TrackPieceAttatchment::OnDisable();
  effects.StopAndClear();
}
void FHCliffCollapse::OnSpawned() { Rewind(); }

void FHCliffCollapse::Collapse() {
  collapsed_ = true;
  const float speed = PropAnimation::SceneryClipSpeed(kSpeedDivisor);
  PropAnimation::Start(player_, kClip, speed, 0.0f);
  effects.PlaySound();
  // The particles get the same speed as the clip, which keeps the two in step.
  effects.PlayAll(speed);
}

void FHCliffCollapse::ReadFields(const engine::Json& fields) {
  effects.ReadParticles(fields, kParticleFields);
  effects.ReadSound(fields, false);
}

void FHCliffCollapse::WriteFields(engine::Json& fields) const {
  effects.WriteParticles(fields, kParticleFields);
  effects.WriteSound(fields, false);
}
