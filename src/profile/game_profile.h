#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "profile/character_stats.h"
#include "profile/player_stats.h"
#include "profile/stat_types.h"

// The single long-lived profile: the players' statistics, the characters, and the tuning
// defaults every upgradeable value is computed from.
class GameProfile {
 public:
  static constexpr int Version = 8;
  static bool localProfileLoaded;
  static bool hasAttemptedLoad;

  struct ProtoCharacterVisual {
    std::string name;
  };

  static GameProfile* SharedInstance();
  // Creates the shared profile: registers it, sets up the default characters, marks the load
  // as attempted and loads the save file.
  static GameProfile& Create();
  // Drops the shared profile and every process-wide flag and hook, for a clean test.
  static void ResetForTests();

  GameProfile();

  std::string SaveFilePath = "stats.sav";
  std::string SaveFilePath_Backup = "android_settings.qix";
  std::vector<PlayerStats> Players;
  std::vector<int> CharacterOrder;
  std::vector<CharacterStats> Characters;
  std::vector<ProtoCharacterVisual> ProtoCharacterVisuals;
  bool IsBestScoreRecord = false;
  bool IsBestCoinScoreRecord = false;
  bool IsBestSpecialCurrencyScoreRecord = false;
  bool IsBestDistanceScoreRecord = false;
  bool ShowFriendMarkers = false;
  float DefaultMaxSpeed = 18.0f;
  float DefaultMinSpeed = 3.0f;
  static constexpr float DefaultHeadStart = 0.0f;
  float DefaultBoostDistance = 250.0f;
  static constexpr float DefaultCoinMultiplier = 1.0f;
  static constexpr int DefaultAdditionalScoreMultplier = 0;
  float DefaultMagnetDuration = 10.0f;
  float DefaultHypnosisDuration = 15.0f;
  static constexpr float DefaultResurrectionDiscount = 0.0f;
  static constexpr float DefaultHeadStartDiscount = 0.0f;
  float DefaultCoinMeterFillCount = 100.0f;
  int ScoreBonusPickupValue = 2000;
  float BalloonStartSpeed = 7.5f;
  float BalloonMaxSpeed = 15.0f;
  float DistBetweenCoins = 1.0f;
  float DistBetweenBalloonCoins = 1.0f;
  float Accel1 = 30.0f, Accel2 = 10.0f, Accel3 = 1.5f, Accel4 = 0.75f;
  float BalloonAccel1 = 30.0f, BalloonAccel2 = 10.0f, BalloonAccel3 = 1.5f, BalloonAccel4 = 0.75f;
  static constexpr float DefaultDoubleCoinsDistance = std::numeric_limits<float>::infinity();
  static constexpr float DefaultTripleCoinsDistance = std::numeric_limits<float>::infinity();
  float DefaultPoofDuration = 10.0f;
  float DefaultGemChance = 0.1f;
  float DefaultAcceleration = 1.0f;
  static constexpr float DefaultCoinMeterFillRate = 1.0f;
  int DefaultMegaCoinValue = 25;
  float BalloonGemSpawnChance = 0.1f;
  float DistInEnvZeroBeforeSetChange = 300.0f;
  float EnvSignDifficultyReduction = 500.0f;
  float TransitionEndDifficultyReduction = 1000.0f;
  int deathsPerSession = 0;
  int AdditionalScoreMultiplier = 0;
  int ChallengeScoreMultiplier = 0;
  int CachedMultiplierForLevelsAndLegendary = 0;

  // Players.
  PlayerStats& Player() { return FindOrCreatePlayerStats(1); }
  PlayerStats& FindOrCreatePlayerStats(int playerId, bool allowDeserialize = true);
  PlayerStats* FindPlayerStats(int playerId);

  // Characters.
  CharacterStats& GetActiveCharacter();
  bool IsPowerEquipped(int powerID, int characterID) const;
  void SetUpDefaultCharacters();
  void OrderCharacters();

  // Stat getters: a default combined with the bought (and gemmed) artifacts.
  double GetStatValue(StatType stat, double defaultValue);
  float GetMaxSpeed();
  float GetMinSpeed();
  float GetBoostDistance();
  float GetCoinMultiplierBoost();
  float GetMagnetDuration();
  float GetHypnosisDuration();
  float GetPoofDuration();
  float GetShieldDurationBoost();
  float GetHeadStartDiscount();
  float GetMegaHeadStartDiscount();
  float GetEnvHeadStartDiscount();
  float GetCoinMeterFillCount();
  float GetDoubleCoinsDistance();
  float GetTripleCoinsDistance();
  float GetGemChance();
  float GetMegaCoinBonusChance();
  float GetHeadStartUpgradeDist();
  float GetAcceleration();
  int GetMegaCoinValue();
  float GetCoinMeterFillRate();
  int GetGemValue() const { return 1; }
  int GetScoreBonusPickupValue() const { return ScoreBonusPickupValue; }
  int GetScoreMultiplier();
  int GetPermanentScoreMultiplier();
  int GetTemporaryScoreMultiplier();
  int GetResurrectionCost();

  // End of a run.
  void UpdateStatsForSession(int score, int coins, int gems, int distance);
  int UpdateCoinsPostSession(int coins, bool updateLastRunCoinCount);

  // Start of the profile, once the scene is up: objectives, character order, loaded flag.
  void Start();
  void Reset();

  // The save file.
  static std::filesystem::path GetFullSaveFilePath();
  static std::filesystem::path GetFullSaveFilePathBackup();
  static std::filesystem::path GetV7FullSaveFilePath() { return GetFullSaveFilePath(); }
  static std::filesystem::path GetV7FullSaveFilePathBackup() { return GetFullSaveFilePathBackup(); }
  // Writes both files; false (logged, and retried by the next save) when that failed.
  bool Serialize();
  bool Deserialize();
  bool DeseralizeVersion7(const engine::Json& data);
  bool HasMajorOrMinorUpdateTakenPlace();
  bool FixUpSavedEnvSetAfterUpdate();
  bool ForceHiResNotPresentAfterUpdate();
  // A save that failed is still owed; the quit and pause handlers settle it here.
  bool HasPendingSave() const { return savePending_; }
  bool FlushPendingSave();
  engine::Json BuildSavePayload();

 private:
  enum class LoadSource { None, Primary, Backup };
  LoadSource LoadFromFiles(bool& applied);
  void KeepUnreadableAside(const std::filesystem::path& path);
  void CheckBackupBesideGoodPrimary(const std::filesystem::path& backupPath);
  void CheckCompletedActivityObj(SessionActivityObjective& objective);
  void UpdateActivityObjectivesForSession(int distance);

  CharacterStats fallbackCharacter_;
  bool loading_ = false;
  bool savePending_ = false;
  // Set when an unreadable save could not be moved aside; saving then would destroy it.
  bool savingBlocked_ = false;
};
