/*
 * Tallies what a run spawns, and the time between spawns, in one shared state reached through
 * State. Begin and Stop bracket a span of running time, the spawn calls raise counters and record
 * gaps, and the readers report the totals so far. Times are subtracted from one another, so all
 * calls need the same clock.
 */
#include "profile/stat_tracker.h"

#include "engine/text_format.h"

namespace {

// A negative last time means nothing has spawned yet, so the first spawn records no gap: turns at
// 2.0 and 5.5 give the single gap 3.5.
struct TrackerState {
  StatTracker::StatSet stats;
  bool used = false;
  double startedAt = 0.0;
  double lastTurnAt = -1.0;
  double lastObstacleAt = -1.0;
};

TrackerState& State() {
  static TrackerState state;
  return state;
}

}  // namespace

// Only the first Begin clears the tallies; later ones keep adding to them until Reset is called.
void StatTracker::Begin(double now) {
  if (!State().used) Reset();
  State().used = true;
  State().startedAt = now;
}

void StatTracker::Stop(double now) {
  // Moving the start to now keeps a repeated Stop from counting time twice: Begin(10), Stop(25),
  // Stop(25) adds 15. A clock that went backwards adds nothing.
  if (now > State().startedAt) State().stats.fTimeRunning += static_cast<float>(now - State().startedAt);
  State().startedAt = now;
}

void StatTracker::Reset() {
  const bool used = State().used;
  // This also puts the start time back to 0, so call Begin before the next Stop, or the whole
  // clock value is added.
  State() = TrackerState{};
  State().used = used;
}

void StatTracker::TurnSpawned(double now) {
  ++State().stats.turnsSpawned;
  if (State().lastTurnAt >= 0.0) State().stats.timesBetweenTurns.push_back(static_cast<float>(now - State().lastTurnAt));
  State().lastTurnAt = now;
}

void StatTracker::CoinLv1Spawned() { ++State().stats.coinsLv1Spawned; }
void StatTracker::CoinLv2Spawned() { ++State().stats.coinsLv2Spawned; }
void StatTracker::CoinLv3Spawned() { ++State().stats.coinsLv3Spawned; }
void StatTracker::GemSpawned() { ++State().stats.gemsSpawned; }

void StatTracker::BonusItemSpawned(int type) {
  ++State().stats.bonusItemsSpawned;
  ++State().stats.bonusItemRecord[type];
}

void StatTracker::ObstacleSpawned(int type, double now) {
  ++State().stats.obstaclesSpawned;
  ++State().stats.obstacleRecord[type];
  if (State().lastObstacleAt >= 0.0) {
    State().stats.timesBetweenObstacles.push_back(static_cast<float>(now - State().lastObstacleAt));
  }
  State().lastObstacleAt = now;
}

// The reference is to the live state: later spawns and Reset show through it, so copy it to keep a
// snapshot.
const StatTracker::StatSet& StatTracker::Stats() { return State().stats; }

std::string StatTracker::GetStatsString() {
  const StatSet& s = State().stats;
  std::string text = engine::Format("time {0}s, turns {1}, coins {2}/{3}/{4}, gems {5}, bonus items {6}, obstacles {7}",
                                    s.fTimeRunning, s.turnsSpawned, s.coinsLv1Spawned, s.coinsLv2Spawned,
                                    s.coinsLv3Spawned, s.gemsSpawned, s.bonusItemsSpawned, s.obstaclesSpawned);
  for (const auto& [type, count] : s.bonusItemRecord) text += engine::Format("\nbonus item {0}: {1}", type, count);
  for (const auto& [type, count] : s.obstacleRecord) text += engine::Format("\nobstacle {0}: {1}", type, count);
  return text;
}
