/*
 * Drives GameController::OnTrackChange by hand with bare HeadlessPiece objects and checks which
 * creature statistics are added when the runner leaves a piece. RecordingStats takes the place of
 * the controller's statistics sink and sums what it is given, and CreatureStatsOf reduces those
 * sums to the creature names that were counted. One test walks a table of piece types with and
 * without a stumble; the other switches tutorial mode on and compares a living runner with a dead
 * one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/headless_track.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_profile.h"
#include "track/track_piece_type_definition.h"

namespace {

class RecordingStats : public RunStats {
 public:
  void AddToGenericStat(std::string_view stat, float amount) override { added[std::string(stat)] += amount; }
  std::map<std::string, float> added;
};

// The statistics of the creatures a piece carries; the obstacle kinds are counted beside them.
const char* const kCreatureStats[] = {"PassTheBaboon", "PassTheSnapDragons", "PassTheTombstones", "PassTheVorkies"};

// The result follows the order of kCreatureStats, not the order of the adds, so it can be compared
// with a literal vector. A name missing from the map and one whose sum is zero both read as not
// counted, and other statistics such as PassAnObstacle are ignored.
std::vector<std::string> CreatureStatsOf(const RecordingStats& stats) {
  std::vector<std::string> counted;
  for (const char* name : kCreatureStats) {
    const auto found = stats.added.find(name);
    if (found != stats.added.end() && found->second > 0.0f) counted.emplace_back(name);
  }
  return counted;
}

TEST(PassStatistics, LeavingAPieceCountsTheCreaturesOnIt) {
  TrackPieceTypeDefinition enemy;
  enemy.IsEnemy = enemy.IsSlideUnder = true;
  TrackPieceTypeDefinition baboon;
  baboon.IsAttackingBaboon = true;
  const struct {
    PieceType type;
    const TrackPieceTypeDefinition* def;
    bool stumbledOnIt;
    std::vector<std::string> counted;
  } cases[] = {
      {PieceType::kTPForestStraight, nullptr, false, {}},
      // A baboon piece is an obstacle as well; the baboon is counted beside the obstacle.
      {PieceType::kTPEnemyMonkey, &enemy, false, {"PassTheBaboon"}},
      {PieceType::kTPFarmsAnimated, nullptr, false, {"PassTheBaboon"}},
      {PieceType::kTPFieldsEnemy, nullptr, false, {"PassTheBaboon"}},
      {PieceType::kTPFieldsMonkey, nullptr, true, {"PassTheBaboon"}},
      {PieceType::kTPStraight, &baboon, false, {"PassTheBaboon"}},
      {PieceType::kTPEnemySnapDragon, nullptr, false, {"PassTheSnapDragons"}},
      {PieceType::kTPForestEnemySnapDragon, nullptr, false, {"PassTheSnapDragons"}},
      {PieceType::kTPNarrowsEnemySnapDragon, nullptr, false, {"PassTheSnapDragons"}},
      // Snap dragons and tombstones count only when passed without a stumble ...
      {PieceType::kTPEnemySnapDragon, nullptr, true, {}},
      {PieceType::kTPCemetarySlight, nullptr, false, {"PassTheTombstones"}},
      {PieceType::kTPCemetarySlight, nullptr, true, {}},
      // ... the vorkies whatever happened on the piece.
      {PieceType::kTPFarmsStumblesEnemy, nullptr, true, {"PassTheVorkies"}},
      {PieceType::kTPFieldsJumpOverSlightRight, nullptr, false, {"PassTheVorkies"}},
      {PieceType::kTPFieldsEnemyOver, nullptr, false, {"PassTheVorkies"}},
      {PieceType::kTPFieldsEnemyUnder, nullptr, false, {"PassTheVorkies"}},
      {PieceType::kTPGrovesUnderLeft, nullptr, true, {"PassTheVorkies"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(PieceTypeName(k.type)) + (k.stumbledOnIt ? ", stumbled on it" : ""));
    GameController controller;
    GamePlayer runner;
    RecordingStats stats;
    controller.Player = &runner;
    controller.Stats = &stats;
    HeadlessPiece before, piece, after;
    piece.type = k.type;
    piece.def = k.def;
    controller.OnTrackChange(&before, &piece);
    // Entering the piece is itself a track change, one that leaves `before`. Clearing here keeps
    // just what leaving `piece` adds.
    stats.added.clear();
    // The stumble has to fall between the two track changes, so that the counter rises while the
    // runner is on this piece.
    if (k.stumbledOnIt) runner.StumblesTaken += 1;
    controller.OnTrackChange(&piece, &after);
    EXPECT_EQ(CreatureStatsOf(stats), k.counted);
    // Compared by address, so just the row that uses the enemy definition is held to one obstacle.
    // operator[] inserts 0 for a missing name, so a missing count shows up as 0 against 1.
    if (k.def == &enemy) EXPECT_EQ(stats.added["PassAnObstacle"], 1.0f);
  }
}

TEST(PassStatistics, TheTutorialCountsPassesOnlyOnceTheRunnerIsDead) {
  for (const bool dead : {false, true}) {
    SCOPED_TRACE(dead);
    GameController controller;
    GamePlayer runner;
    RecordingStats stats;
    controller.Player = &runner;
    controller.Stats = &stats;
    controller.IsTutorialMode = true;
    // The flag is set directly, so no death sequence runs and the two passes differ in nothing
    // else.
    runner.IsDead = dead;
    HeadlessPiece piece, after;
    piece.type = PieceType::kTPForestEnemySnapDragon;
    controller.OnTrackChange(&piece, &after);
    EXPECT_EQ(CreatureStatsOf(stats), dead ? std::vector<std::string>{"PassTheSnapDragons"} : std::vector<std::string>{});
  }
}

}  // namespace
