#pragma once

#include <glm/vec3.hpp>

#include "track/track_enemy.h"

class AttachmentPiece;

// A shot-down enemy's reward: laid two pieces ahead so it is removed with the track, then
// homing in on the runner. It runs on the runner, so it outlives the enemy.
namespace EnemyDrop {

constexpr float kHomingSpeed = 30.0f;

// Two pieces ahead of `runnerPiece`, or the nearest of them that exists.
AttachmentPiece* DropPiece(AttachmentPiece* runnerPiece);

// Lays the item and starts its flight. Returns false when nothing was dropped.
bool Drop(TrackEnemyHost& host, TrackDropKind kind, const glm::vec3& from);

// Gem below `gemChance`, else mega coin below `coinChance`, else nothing.
bool DrawDrop(float r, float gemChance, float coinChance, TrackDropKind& kind);

}  // namespace EnemyDrop
