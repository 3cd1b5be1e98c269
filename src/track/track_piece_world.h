#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "track/track_piece_enums.h"

namespace engine {
class GameObject;
}

// The coin and bonus-item tuning the pieces read; the run pacing rewrites it during a run.
struct TrackBonusSettings {
  bool AllowCoins = true;
  bool AllowBonusItems = true;
  bool AllowDoubleCoins = false;
  bool AllowTripleCoins = false;
  int MinCoinsPerRun = 10;
  int MaxCoinsPerRun = 30;
  float MinDistanceBetweenCoinRuns = 20.0f;
  float MinDistanceAfterTurn = 10.0f;
  float MinDistanceBetweenBonusItems = 150.0f;
  float MinDistanceBetweenGems = 500.0f;
  float MinDistanceBetweenTornadoTokens = 600.0f;
  int MaxChanceTokensPerRun = 3;
  float ProbabilityBonusItem = 0.3f;
  float ProbabilityCoinBonus = 0.2f;
  float ProbabilityVacuum = 0.2f;
  float ProbabilityBoost = 0.2f;
  float ProbabilityPoof = 0.2f;
  float ProbabilityScoreBonus = 0.2f;
  float ProbablityTornadoBonus = 0.05f;
  float BonusItemPlacementHeight = 0.5f;
};

// One material set of the environment: opaque, decal and the extra materials by index.
struct TrackMaterialSet {
  std::string Opaque;
  std::string Decal;
  std::vector<std::string> Extra;
};

// An item laid on a piece: what it is and where, and the object standing for it when the
// pickups made one.
struct LaidBonusItem {
  BonusItemType type = BonusItemType::None;
  engine::Vector3 position{0.0f};
  float yaw = 0.0f;            // degrees about the vertical axis
  float shadowHeight = 0.0f;   // local height of its drop shadow
  bool showShadow = true;
  engine::Handle<engine::GameObject> object;
  bool visible = true;
  // The record a maker other than the default keeps for the item (and the record's reuse
  // count when it was made), for makers whose items are not scene objects.
  void* made = nullptr;
  std::uint32_t madeGeneration = 0;
};

// Makes and returns the objects standing for laid items. The default one spawns from the
// pool "BonusItems" (one template slot per kind) when it exists; the pickups install their own.
class TrackItemMaker {
 public:
  virtual ~TrackItemMaker() = default;
  virtual void Spawn(LaidBonusItem& item);
  virtual void Despawn(LaidBonusItem& item);
  virtual void SetVisible(LaidBonusItem& item, bool visible);
};

// What the placed pieces read of the rest of the game (run controller, runner, profile,
// environment set) and the few things they tell it. The driver of the track fills it.
struct TrackPieceWorld {
  static TrackPieceWorld& Shared();

  TrackBonusSettings bonus;
  // The runner and the run.
  bool tutorialMode = false;
  int TutorialSegmentID = 0;
  int TutorialTrackPieceCounter = 0;
  bool runnerOnTunnelMiddle = false;
  bool runnerHasBoost = false;
  bool runnerHasFastTravel = false;
  const void* runnerPiece = nullptr;  // the piece the runner stands on
  float MaxTurnDistance = 10.0f;
  // The run controller's device tier (`DeviceGeneration`); the live run syncs it.
  int deviceGeneration = 14;
  // The profile (its defaults until synced).
  float DistBetweenCoins = 1.0f;
  float DistBetweenBalloonCoins = 1.0f;
  float gemChance = 0.0f;
  int chanceTokensCollectedThisRun = 0;
  int chanceTokensHeld = 0;
  // The environment set.
  std::array<int, 3> hardSurfaceEnv{0, 0, 0};
  int storedShowTutorialEnv = 0;
  bool forceTutorialEnvOn = false;
  int currentEnvironmentSet = 1;
  // Rendering.
  engine::Vector3 cameraPosition{0.0f};
  // The controller's show and fade distances, scaled for the device tier when synced.
  float ShowCullDistance = 120.0f;
  float AlphaCullDistance = 80.0f;
  bool fadeWithoutLength = false;  // the two oldest device generations fade by distance alone
  TrackMaterialSet TrackMaterials, TrackFadeMaterials, TunnelMaterials, TunnelFadeMaterials, BalloonMaterials,
      BalloonFadeMaterials;
  // Told back to the run.
  bool needSetTrackVisibility = false;
  bool envChangeSignAvailable = false;
  bool tutorialEnvOn = false;
  std::function<void()> onBalloonJunction;            // adjust the balloon difficulty
  std::function<void(float)> onTunnelDistance;        // distance left to the tunnel, for the HUD
  std::function<void(engine::GameObject&)> onPreBalloon;  // hide the model's balloon
  std::function<void(engine::GameObject&)> decoratePieceObject;  // extra components on new pieces

  TrackItemMaker* items = nullptr;  // null: the default maker
  TrackItemMaker& Items();

  // Back to the start of a run (the tuning stays).
  void ResetRunState();
};
