#pragma once

#include <map>
#include <string>
#include <vector>

// Per-run spawn diagnostics for the debug console: how much of what the track produced.
class StatTracker {
 public:
  struct StatSet {
    float fTimeRunning = 0.0f;
    int turnsSpawned = 0;
    std::vector<float> timesBetweenTurns;
    int coinsLv1Spawned = 0;
    int coinsLv2Spawned = 0;
    int coinsLv3Spawned = 0;
    int gemsSpawned = 0;
    int bonusItemsSpawned = 0;
    std::map<int, int> bonusItemRecord;
    int obstaclesSpawned = 0;
    std::map<int, int> obstacleRecord;
    std::vector<float> timesBetweenObstacles;
  };

  // `now` is the game time in seconds; the run controller passes its clock.
  static void Begin(double now);
  static void Stop(double now);
  static void Reset();
  static std::string GetStatsString();

  static void TurnSpawned(double now);
  static void CoinLv1Spawned();
  static void CoinLv2Spawned();
  static void CoinLv3Spawned();
  static void GemSpawned();
  static void BonusItemSpawned(int type);
  static void ObstacleSpawned(int type, double now);

  static const StatSet& Stats();
};
