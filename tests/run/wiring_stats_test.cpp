#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "game/headless_track.h"
#include "game/placed_run_piece.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "pickups/powers.h"
#include "run/wiring_fixture.h"
#include "track/track_piece_type_definition.h"

namespace {

using WiringStatsTest = WiringTest;

float Hub(ObjectiveType type) { return ObjectivesDataUpdater::GenericStatsPerRun()[static_cast<std::size_t>(type)]; }

// The hub's run totals of the statistics a case is about.
std::map<ObjectiveType, float> Totals(const std::vector<ObjectiveType>& types) {
  std::map<ObjectiveType, float> totals;
  for (ObjectiveType type : types) totals[type] = Hub(type);
  return totals;
}

// Leaving a piece counts it passed by what it is: every obstacle as an obstacle, and a
// jump-over, slide-under or gap also as its own kind.
TEST_F(WiringStatsTest, APieceLeftBehindCountsAsAnObstacleAndAsItsKind) {
  using T = ObjectiveType;
  const std::vector<T> watched = {T::PassAnObstacle, T::JumpOverPassed, T::SlideUnderPassed, T::PassGap};
  const struct {
    const char* name;
    void (*shape)(TrackPieceTypeDefinition&);
    bool tutorialAlive;
    std::vector<T> counted;
  } cases[] = {
      {"jump-over",
       [](TrackPieceTypeDefinition& d) { d.IsJumpOver = true; },
       false,
       {T::PassAnObstacle, T::JumpOverPassed}},
      {"slide-under",
       [](TrackPieceTypeDefinition& d) { d.IsSlideUnder = true; },
       false,
       {T::PassAnObstacle, T::SlideUnderPassed}},
      {"gap", [](TrackPieceTypeDefinition& d) { d.IsGap = true; }, false, {T::PassAnObstacle, T::PassGap}},
      {"jump or slide",
       [](TrackPieceTypeDefinition& d) { d.IsJumpOver = d.IsSlideUnder = true; },
       false,
       {T::PassAnObstacle, T::JumpOverPassed}},
      {"stumble", [](TrackPieceTypeDefinition& d) { d.IsStumble = true; }, false, {T::PassAnObstacle}},
      {"straight", [](TrackPieceTypeDefinition&) {}, false, {}},
      // A tutorial lesson counts nothing while the runner lives.
      {"jump-over in a lesson", [](TrackPieceTypeDefinition& d) { d.IsJumpOver = true; }, true, {}},
  };
  StartRun(5);
  Step(5);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TrackPieceTypeDefinition definition;
    k.shape(definition);
    HeadlessPiece left;
    left.def = &definition;
    c->IsTutorialMode = k.tutorialAlive;
    const auto before = Totals(watched);
    c->OnTrackChange(&left, p->OnTrackPiece);
    c->IsTutorialMode = false;
    for (T type : watched) {
      const bool counted = std::find(k.counted.begin(), k.counted.end(), type) != k.counted.end();
      EXPECT_EQ(Hub(type) - before.at(type), counted ? 1.0f : 0.0f) << EnumName(type);
    }
  }
}

// Collecting a pickup counts its kind where objectives watch it, and a tornado token is the
// player's to spend on the card-flip screen.
TEST_F(WiringStatsTest, APickupCollectedCountsItsKindAndATokenReachesThePlayer) {
  using T = ObjectiveType;
  const std::vector<T> watched = {T::PickupCollectedMagicMagnet, T::PickupCollectedKestorsFavor,
                                  T::PickupCollectedPenniesFromHeaven, T::PickupCollectedPoof,
                                  T::PickupCollectedScoreMultiplier};
  const struct {
    BonusItemType type;
    std::optional<T> counted;
    int tokens;
  } cases[] = {
      {BonusItemType::Vacuum, T::PickupCollectedMagicMagnet, 0},
      {BonusItemType::Boost, T::PickupCollectedKestorsFavor, 0},
      {BonusItemType::MegaCoin, T::PickupCollectedPenniesFromHeaven, 0},
      {BonusItemType::Poof, T::PickupCollectedPoof, 0},
      {BonusItemType::ScoreBonus, T::PickupCollectedScoreMultiplier, 0},
      {BonusItemType::Gem, std::nullopt, 0},
      {BonusItemType::Shield, std::nullopt, 0},
      {BonusItemType::Coin, std::nullopt, 0},
      {BonusItemType::TornadoToken, std::nullopt, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    StartRun(5);
    KeepRunnerSafe();
    Step(10);
    PlayerStats& player = GameProfile::SharedInstance()->Player();
    const int tokensBefore = player.GetNumberChanceTokens();
    const auto before = Totals(watched);
    ASSERT_NE(SpawnAtRunner(k.type), nullptr);
    Step(1);
    for (T type : watched) EXPECT_EQ(Hub(type) - before.at(type), k.counted == type ? 1.0f : 0.0f) << EnumName(type);
    EXPECT_EQ(player.GetNumberChanceTokens() - tokensBefore, k.tokens);
  }
}

// The first pickup of the boost, poof, magnet, score bonus or mega coin ends the distance
// "without powerups"; coins, gems and shields do not.
TEST_F(WiringStatsTest, TheDistanceWithoutPowerupsEndsAtTheFirstPowerupPickup) {
  const struct {
    BonusItemType type;
    bool ends;
  } cases[] = {
      {BonusItemType::Boost, true},      {BonusItemType::Poof, true},     {BonusItemType::Vacuum, true},
      {BonusItemType::ScoreBonus, true}, {BonusItemType::MegaCoin, true}, {BonusItemType::CoinDouble, false},
      {BonusItemType::Gem, false},       {BonusItemType::Shield, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    StartRun(5);
    KeepRunnerSafe();
    Step(30);
    ASSERT_NE(SpawnAtRunner(k.type), nullptr);
    Step(1);
    const float atPickup = Hub(ObjectiveType::DistanceWithoutPowerups);
    EXPECT_GT(atPickup, 0.0f);
    Step(120);
    ASSERT_NE(SpawnAtRunner(BonusItemType::Coin), nullptr);
    Step(1);
    // A later pickup brings the distance up to date only while no powerup was collected.
    const float later = Hub(ObjectiveType::DistanceWithoutPowerups);
    if (k.ends) {
      EXPECT_EQ(later, atPickup);
    } else {
      EXPECT_GT(later, atPickup);
    }
  }
}

// Answers the wand's "Kill" on a placed piece, as the enemy spawner inside its model does.
class KillCounter : public engine::Component {
 public:
  KillCounter() {
    RegisterMethod("Kill", [this] { ++kills; });
  }
  int kills = 0;
};

// The wand shoots down what lies on the pieces within its reach, one piece a frame, and
// nothing beyond.
TEST_F(WiringStatsTest, TheMagicWandSendsKillAlongTheTrackWithinItsReach) {
  StartRun(8);
  KeepRunnerSafe();
  Step(10);
  struct Ahead {
    PlacedRunPiece* piece;
    KillCounter* counter;
    float startsAt;  // metres from the start of the runner's piece
  };
  std::vector<Ahead> ahead;
  float along = 0.0f;
  for (RunPiece* piece = p->OnTrackPiece; piece != nullptr && ahead.size() < 8; piece = piece->NextTrackPiece()) {
    auto* placed = dynamic_cast<PlacedRunPiece*>(piece);
    ASSERT_NE(placed, nullptr);
    ahead.push_back({placed, &placed->gameObject().AddComponent<KillCounter>(), along});
    along += piece->EstimatedPathLength();
  }
  ASSERT_GT(along, InstaMagicWandPower::kWandReach);

  InstaMagicWandPower wand;
  wand.activate();
  for (const Ahead& a : ahead) EXPECT_EQ(a.counter->kills, 0);  // the sweep starts with the next frame
  Step(1);
  EXPECT_EQ(ahead[0].counter->kills, 1);
  EXPECT_EQ(ahead[1].counter->kills, 0);
  Step(ahead.size());
  for (const Ahead& a : ahead) {
    SCOPED_TRACE(a.startsAt);
    EXPECT_EQ(a.counter->kills, a.startsAt < InstaMagicWandPower::kWandReach ? 1 : 0);
  }
  EXPECT_EQ(Hub(ObjectiveType::PowerupUsedMagicWand), 1.0f);
}

}  // namespace
