#pragma once
#include <cstdint>

#include "track/piece_type.h"

class TrackPieceTypeDefinition;

// A set's zone stays, as the environment set's data gives them.
struct EnvironmentZoneLengths {
  float Env0MinLength = 200.0f, Env0MaxLength = 350.0f;
  float Env1MinLength = 250.0f, Env1MaxLength = 350.0f;
  float Env2MinLength = 120.0f, Env2MaxLength = 220.0f;
  float BalloonMinLength = 10000.0f;
};

// What the next-piece choice reads of the rest of the game at the moment it runs: the
// environment switcher, the runner and the profile. Filled by whoever drives the builder.
struct TrackChoiceContext {
  EnvironmentZoneLengths zones;
  bool switcherExists = false;
  bool wantNewEnvironmentSet = false;
  bool switcherInactive = true;
  float distanceToTunnel = 800.0f;
  int locallyAvailableSets = 1;
  float distInEnvZeroBeforeSetChange = 0.0f;
  bool hasFastTravel = false;
  bool hasSuperBoost = false;
  bool hasBoost = false;
  bool runnerOnPiece = false;
  std::int32_t runnerPieceEnvironment = 0;
};

// The running values a placed piece carries forward along the track.
struct TrackRunningState {
  PieceType TrackType = PieceType::kTPMaxx;
  const TrackPieceTypeDefinition* definition = nullptr;
  float DistanceSinceLastTurn = 0.0f;
  float DistanceSinceLastObstacle = 0.0f;
  float DistanceSinceLastEnvironmentChange = 0.0f;
  float DistanceSinceLastBalloon = 0.0f;
  float DistanceSinceLastEnvsetJunction = 0.0f;
  std::int32_t BackToBackObstacleCount = 0;
  std::int32_t lastTurnType = 0;
  std::int32_t TransitionTunnelDestinationId = -1;
  bool LeadingToTransitionTunnel() const { return TransitionTunnelDestinationId != -1; }
};
