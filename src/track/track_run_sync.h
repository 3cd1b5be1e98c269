#pragma once

struct EnvironmentSetData;
class TrackBuilder;
class TrackPiece;
struct TrackPieceWorld;

// The run in progress as the track reads it: what the runner is doing, where it stands, and
// what the run controller decided of the device.
struct TrackRunFacts {
  // Device generations the track tells apart (the run controller's `DeviceGeneration` values).
  static constexpr int kIPodTouch4 = 3;
  static constexpr int kIPhone4 = 5;
  static constexpr int kHighEnd = 14;

  bool hasBoost = false;
  bool hasSuperBoost = false;
  bool hasFastTravel = false;
  const TrackPiece* runnerPiece = nullptr;
  // The controller's device tier and the show and fade distances it scaled for it.
  int deviceGeneration = kHighEnd;
  float showCullDistance = 120.0f;
  float alphaCullDistance = 80.0f;
  int chanceTokensCollectedThisRun = 0;
  // The environment switcher: none in the `track` tool, so a tunnel is never due there.
  bool switcherExists = false;
  bool wantNewEnvironmentSet = false;
  bool switcherInactive = true;
};

// Fills what the track reads of the game before it grows: the builder's choice context (the
// runner's flags and piece, the zones of the set in force, the sets on the device, the
// profile's stay in zone 0 before a set change) and the pieces' shared values that come from
// the device tier, the profile and the set's data. The live run fills them here from the
// controller and the runner, the `track` tool from a stand-in runner, so a clean sweep speaks
// for the game.
class TrackRunSync {
 public:
  static void FillChoiceContext(TrackBuilder& builder, const TrackRunFacts& facts);
  static void SyncPieceWorld(TrackPieceWorld& world, const TrackBuilder& builder, const TrackRunFacts& facts);
  // What the switcher reads off the runner's piece as the length of the branch to the tunnel
  // (`DistanceToTunnel`): 0 while fast travelling, else by the branch's destination.
  static float DistanceToTunnel(const EnvironmentSetData& set, const TrackRunFacts& facts);
  // Both, as every attach needs them.
  static void Sync(TrackBuilder& builder, TrackPieceWorld& world, const TrackRunFacts& facts);
};
