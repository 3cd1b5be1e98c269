#include "track/fh_cliff_collapse.h"

#include "engine/animation.h"
#include "engine/game_object.h"
#include "track/prop_animation.h"
#include "track/track_piece.h"

void FHCliffCollapse::Awake() { player_ = PropAnimation::FindPlayer(*this); }

void FHCliffCollapse::Rewind() {
  collapsed_ = false;
  PropAnimation::ShowFirstFrame(player_, kClip);
}

void FHCliffCollapse::OnEnable() {
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
  Rewind();
}

void FHCliffCollapse::OnDisable() { TrackPieceAttatchment::OnDisable(); }
void FHCliffCollapse::OnSpawned() { Rewind(); }

void FHCliffCollapse::Collapse() {
  collapsed_ = true;
  PropAnimation::Start(player_, kClip, PropAnimation::SceneryClipSpeed(kSpeedDivisor), 0.0f);
}
