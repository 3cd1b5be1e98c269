#pragma once

// The scene-wide settings for pickups and coin runs. Pacing rewrites some of them as the
// run goes on; the track's coin and pickup placement reads them. One instance exists per
// scene; the newest one registers itself.
class BonusItemProtoData {
 public:
  BonusItemProtoData();
  ~BonusItemProtoData();
  BonusItemProtoData(const BonusItemProtoData&) = delete;
  BonusItemProtoData& operator=(const BonusItemProtoData&) = delete;

  static BonusItemProtoData* SharedInstance;
  // Registers again at start, as the scene object does.
  void Start() { SharedInstance = this; }

  bool AllowBonusItems = true;
  float BonusItemPlacementHeight = 2.75f;
  float VacuumRangeRadius2 = 1200.0f;
  float VacuumStrength = 500.0f;
  float VacuumCoinVelocityMax = 25.0f;
  float BoostAcceleration = 150.0f;
  float BoostAlphaBlinkSpeed = 2.0f;
  float BoostStartSlowDownDistance = 50.0f;
  float BoostTextureOffsetSpeed = 2.0f;
  float MaxTimeBetweenBonusItems = 15.0f;
  int MaxCoinsPerRun = 25;
  int MinCoinsPerRun = 10;
  float MinDistanceBetweenCoinRuns = 50.0f;
  float MinDistanceBetweenBonusItems = 500.0f;
  float MinDistanceBetweenGems = 500.0f;
  float MinDistanceBetweenTornadoTokens = 500.0f;
  int MaxChanceTokensPerRun = 2;
  float MinDistanceAfterTurn = 20.0f;
  float DistanceToChangeDoubleCoins = 500.0f;
  float DistanceToChangeTripleCoins = 1000.0f;
  bool AllowCoins = true;
  bool AllowDoubleCoins = false;
  bool AllowTripleCoins = false;
  bool AllowCenterCoins = true;
  float SwirlPlacementChance = 0.5f;
  float ArcMaxHeight = 2.5f;
  float ProbabilityBonusItem = 1.0f;
  float ProbablityTornadoBonus = 0.1f;
  float ProbabilityCoinBonus = 1.0f;
  float ProbabilityVacuum = 1.0f;
  float ProbabilityBoost = 1.0f;
  float ProbabilityPoof = 1.0f;
  float ProbabilityScoreBonus = 1.0f;
};
