/*
 * Topples a tree once the runner's collider enters the trigger, playing a clip named by the data
 * along with sound and particles. Enabling or spawning rewinds it to the standing pose, and
 * disabling stops the effects.
 */
#include "track/fh_tree_collapse.h"

#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "track/prop_animation.h"
#include "track/track_piece.h"

void FHTreeCollapse::Awake() {
  player_ = PropAnimation::FindPlayer(*this);
  effects.Resolve(*this);
}

void FHTreeCollapse::Rewind() {
  collapsed_ = false;
  // Uses the clip name read from the fields, so the standing pose and the fall come from the same
  // clip.
  PropAnimation::ShowFirstFrame(player_, animationString);
}

void FHTreeCollapse::OnEnable() {
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
  Rewind();
}

void FHTreeCollapse::OnDisable() {
  TrackPieceAttatchment::OnDisable();
  effects.StopAndClear();
}
void FHTreeCollapse::OnSpawned() { Rewind(); }

void FHTreeCollapse::OnTriggerEnter(engine::Collider& other) {
  // Other colliders may enter the trigger too; only the runner's brings the tree down.
  if (PropAnimation::IsRunner(other)) Collapse();
}

void FHTreeCollapse::Collapse() {
  collapsed_ = true;
  const float speed = PropAnimation::SceneryClipSpeed(kSpeedDivisor);
  PropAnimation::Start(player_, animationString, speed, 0.0f);
  effects.PlaySound();
  effects.PlayAll(speed);
}

void FHTreeCollapse::ReadFields(const engine::Json& fields) {
  // The current name is passed as the fallback, which starts out as "treefall".
  animationString = engine::JsonFields::String(fields, "animationString", animationString);
  effects.ReadParticleList(fields, "effects");
  effects.ReadSound(fields, false);
}

void FHTreeCollapse::WriteFields(engine::Json& fields) const {
  fields["animationString"] = animationString;
  effects.WriteParticleList(fields, "effects");
  effects.WriteSound(fields, false);
}
