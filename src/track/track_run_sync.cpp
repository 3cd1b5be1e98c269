/*
 * Copies the run's facts, the profile and the data of the environment set in force into the two
 * records the track reads: the builder's choice context and the shared piece world. Sync fills
 * both from the same facts. The values are copies taken at the time of the call, so a later change
 * of the run, profile or set shows up after the next sync.
 */
#include "track/track_run_sync.h"

#include "profile/game_profile.h"
#include "track/environment_set_manager.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_piece_type_definition.h"
#include "track/track_piece_world.h"

namespace {

// The profile in force; without one, the profile's own defaults.
const GameProfile& ProfileValues() {
  // Static so that the returned reference outlives the call. The shared instance is looked up anew
  // each time, so a profile that appears later replaces the defaults.
  static const GameProfile kDefaults;
  const GameProfile* shared = GameProfile::SharedInstance();
  return shared != nullptr ? *shared : kDefaults;
}

}  // namespace

float TrackRunSync::DistanceToTunnel(const EnvironmentSetData& set, const TrackRunFacts& facts) {
  if (facts.hasFastTravel) return 0.0f;
  // No runner piece is treated as destination -1 and falls to the default of 800, as does a
  // destination other than 1 to 3. Fast travel is tested first and wins over both.
  switch (facts.runnerPiece != nullptr ? facts.runnerPiece->TransitionTunnelDestinationId : -1) {
    case 1: return set.DistanceToFH;
    case 2: return set.DistanceToDF;
    case 3: return set.DistanceToAMB;
    default: return 800.0f;
  }
}

void TrackRunSync::FillChoiceContext(TrackBuilder& builder, const TrackRunFacts& facts) {
  const auto& library = EnvironmentSetManager::SharedInstance();
  const EnvironmentSetData& set = library.ForId(builder.CurrentEnvironmentSetId());
  TrackChoiceContext& c = builder.Context;
  c.zones.Env0MinLength = set.Env0MinLength;
  c.zones.Env0MaxLength = set.Env0MaxLength;
  c.zones.Env1MinLength = set.Env1MinLength;
  c.zones.Env1MaxLength = set.Env1MaxLength;
  c.zones.Env2MinLength = set.Env2MinLength;
  c.zones.Env2MaxLength = set.Env2MaxLength;
  c.zones.BalloonMinLength = set.Env9MinLength();
  // The switcher's state decides whether a tunnel is due and whether a junction may be offered.
  c.switcherExists = facts.switcherExists;
  // Without a switcher the other two switcher facts are overruled: even with wantNewEnvironmentSet
  // true, no new set is wanted and the switcher counts as inactive.
  c.wantNewEnvironmentSet = facts.switcherExists && facts.wantNewEnvironmentSet;
  c.switcherInactive = !facts.switcherExists || facts.switcherInactive;
  c.distanceToTunnel = DistanceToTunnel(set, facts);
  c.locallyAvailableSets = library.LocallyAvailableCount();
  c.distInEnvZeroBeforeSetChange = ProfileValues().DistInEnvZeroBeforeSetChange;
  c.hasFastTravel = facts.hasFastTravel;
  c.hasSuperBoost = facts.hasSuperBoost;
  c.hasBoost = facts.hasBoost;
  c.runnerOnPiece = facts.runnerPiece != nullptr;
  // Either the piece or its definition may be missing; zone 0 then stands in, and runnerOnPiece
  // tells an absent piece from one in zone 0.
  const TrackPieceTypeDefinition* on = facts.runnerPiece != nullptr ? facts.runnerPiece->trackPieceDefinition : nullptr;
  c.runnerPieceEnvironment = on != nullptr ? on->Environment : 0;
}

void TrackRunSync::SyncPieceWorld(TrackPieceWorld& world, const TrackBuilder& builder, const TrackRunFacts& facts) {
  const GameProfile& profile = ProfileValues();
  world.DistBetweenCoins = profile.DistBetweenCoins;
  world.DistBetweenBalloonCoins = profile.DistBetweenBalloonCoins;
  // Unlike the settings above, the token count has no default profile to fall back on: with no
  // shared profile or no stats for player 1 it is 0.
  const PlayerStats* player = GameProfile::SharedInstance() != nullptr ? GameProfile::SharedInstance()->FindPlayerStats(1) : nullptr;
  world.chanceTokensHeld = player != nullptr ? player->GetNumberChanceTokens() : 0;
  world.chanceTokensCollectedThisRun = facts.chanceTokensCollectedThisRun;
  world.deviceGeneration = facts.deviceGeneration;
  // An exact match on two values, not a threshold: generation 4 lies between them and still gives
  // false.
  world.fadeWithoutLength =
      facts.deviceGeneration == TrackRunFacts::kIPodTouch4 || facts.deviceGeneration == TrackRunFacts::kIPhone4;
  world.ShowCullDistance = facts.showCullDistance;
  world.AlphaCullDistance = facts.alphaCullDistance;
  const int setId = builder.CurrentEnvironmentSetId();
  const EnvironmentSetData& set = EnvironmentSetManager::SharedInstance().ForId(setId);
  world.currentEnvironmentSet = setId;
  world.hardSurfaceEnv = {set.hardSurfaceEnv0, set.hardSurfaceEnv1, set.hardSurfaceEnv2};
  // A bare pointer without ownership; the piece has to stay alive until a later sync or a run
  // reset replaces it.
  world.runnerPiece = facts.runnerPiece;
  // With no piece the type is kTPMaxx, which matches neither tunnel middle, so the flag is
  // cleared.
  const PieceType on = facts.runnerPiece != nullptr ? facts.runnerPiece->TrackType : PieceType::kTPMaxx;
  world.runnerOnTunnelMiddle = on == PieceType::kTPTransitionTunnelMiddle || on == PieceType::kTPTransitionTunnelMiddle2;
  world.runnerHasBoost = facts.hasBoost;
  world.runnerHasFastTravel = facts.hasFastTravel;
}

void TrackRunSync::Sync(TrackBuilder& builder, TrackPieceWorld& world, const TrackRunFacts& facts) {
  FillChoiceContext(builder, facts);
  SyncPieceWorld(world, builder, facts);
}
