/*
 * Places pooled track pieces, attaches, removes and culls them, and checks the links, routes,
 * running distances and coins they are left with. Much of the state lives in shared singletons
 * (engine, random source, piece world), so the fixture resets them before a test body runs. A
 * typical test places a root straight, chains AttachPiece calls from it and reads public fields of
 * the resulting pieces. Attaching a successor also lays coins on the piece before it, which is why
 * the coin tests clear those first and then call AddCoinsToTrack themselves. The seeded property
 * test at the end stands outside the fixture and does its own resetting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "support/log_capture.h"
#include "track/placed_track_grower.h"
#include "track/spline_node.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_piece_data.h"
#include "track/track_piece_type_definition.h"

namespace {

using engine::Vector3;

// Holds the builder for the length of one test. The pieces are raw pointers into engine state, so
// they must not be used after TearDown has reset the engine.
class PlacedPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Shared().Reset();
    engine::GameRandom::Shared().Seed(7);
    auto& world = TrackPieceWorld::Shared();
    // Assigning a fresh value in place restores the world's settings, so a test may change coin or
    // cull distances without putting them back.
    world = TrackPieceWorld{};
    builder_ = std::make_unique<TrackBuilder>(nullptr);
    // The override has to come before PopulatePieceTypes, which picks the tables by set. Set 1
    // decides which piece types the tests below can attach.
    builder_->environmentSetOverride = 1;
    builder_->PopulatePieceTypes();
  }
  void TearDown() override {
    builder_.reset();
    engine::Engine::Shared().Reset();
  }
  // Makes a piece without a predecessor, which starts at the identity transform. Pieces further
  // along come from AttachPiece instead.
  TrackPiece* Place(PieceType type) { return TrackPiece::InstantiateTrackPiece(type); }
  std::unique_ptr<TrackBuilder> builder_;
};

float Yaw(const engine::Transform* node) { return node->eulerAngles().y; }

// Checks that a piece begins where a route ends, in position and in heading. The route is passed
// separately from its owner because a junction has two of them. A failed ASSERT here returns from
// this helper only, and the calling test goes on.
void ExpectJoined(const TrackPiece& from, const std::vector<engine::Transform*>& route, const TrackPiece& to) {
  ASSERT_FALSE(route.empty());
  ASSERT_FALSE(to.PathLocations.empty());
  const Vector3 end = route.back()->position();
  const Vector3 start = to.PathLocations.front()->position();
  EXPECT_LT(engine::Distance(end, start), 1e-3f) << PieceTypeName(to.TrackType);
  // Headings are compared through DeltaAngle because plain subtraction breaks at the wrap: 359.999
  // and 0.001 degrees are 0.002 apart, not 359.998.
  EXPECT_NEAR(engine::DeltaAngle(Yaw(route.back()), Yaw(to.PathLocations.front())), 0.0f, 1e-2f);
}

TEST_F(PlacedPieces, AttachedPiecesStartOnTheRouteTheyFollowAcrossTurnsAndJunctions) {
  TrackPiece* root = Place(PieceType::kTPStraight);
  ASSERT_NE(root, nullptr);
  TrackPiece* turn = root->AttachPiece(PieceType::kTPTurnLeft);
  ASSERT_NE(turn, nullptr);
  TrackPiece* afterTurn = turn->AttachPiece(PieceType::kTPStraight);
  TrackPiece* junction = afterTurn->AttachPiece(PieceType::kTPTJunction);
  ASSERT_NE(junction, nullptr);
  // The second argument picks the junction's exit: false continues the main route, true the
  // alternate one.
  TrackPiece* left = junction->AttachPiece(PieceType::kTPStraightFlat, false);
  TrackPiece* right = junction->AttachPiece(PieceType::kTPStraightFlat, true);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  ExpectJoined(*root, root->PathLocations, *turn);
  ExpectJoined(*turn, turn->PathLocations, *afterTurn);
  ExpectJoined(*junction, junction->PathLocations, *left);
  ExpectJoined(*junction, junction->Alternate_PathLocations, *right);
  // The left turn heads the track 90 degrees to the left; the junction branches part by 180.
  EXPECT_NEAR(engine::DeltaAngle(Yaw(root->PathLocations.back()), Yaw(afterTurn->PathLocations.front())), -90.0f, 0.1f);
  // A half turn can come out as 180 or -180, so the sign is dropped before comparing.
  EXPECT_NEAR(std::fabs(engine::DeltaAngle(Yaw(left->PathLocations.front()), Yaw(right->PathLocations.front()))),
              180.0f, 0.1f);
  // The turn direction is recorded on the piece after the junction, since the junction itself can
  // lead either way: 1 on the main exit, -1 on the alternate one.
  EXPECT_EQ(left->lastTurnType, 1);
  EXPECT_EQ(right->lastTurnType, -1);
  EXPECT_EQ(right->PreviousTrackPiece(), junction);
  // The alternate exit has its own forward link, while the piece on it points back through the
  // ordinary previous link.
  EXPECT_EQ(junction->Alternate_NextTrackPiece(), right);
}

// Attaching moves a piece to the end of its predecessor. If that transform survived the trip
// through the pool, the next root would start out displaced and turned.
TEST_F(PlacedPieces, APooledPieceStartsFromTheIdentityWhenSpawnedAgain) {
  TrackPiece* root = Place(PieceType::kTPStraight);
  TrackPiece* turn = root->AttachPiece(PieceType::kTPTurnRight);
  ASSERT_NE(turn, nullptr);
  turn->DestroySelf();
  TrackPiece* again = Place(PieceType::kTPStraight);
  ASSERT_NE(again, nullptr);
  EXPECT_LT(engine::Distance(again->transform().position(), Vector3(0.0f)), 1e-5f);
  EXPECT_LT(engine::Angle(again->transform().rotation(), engine::IdentityQuat()), 1e-3f);
}

TEST_F(PlacedPieces, RunningDistancesFollowTheBuilderAndTheGrowthRules) {
  TrackPiece* root = Place(PieceType::kTPStraight);
  TrackPiece* a = root->AttachPiece(PieceType::kTPStraight);
  TrackPiece* obstacle = a->AttachPiece(PieceType::kTPJumpOver);
  TrackPiece* second = obstacle->AttachPiece(PieceType::kTPSlideUnder);
  ASSERT_NE(second, nullptr);
  // The running distance includes the piece's own length, so it is measured to the end of the
  // piece rather than to its start.
  EXPECT_FLOAT_EQ(a->DistanceSinceLastTurn, root->DistanceSinceLastTurn + a->EstimatedPathLength);
  // An obstacle sets its distance to zero and does not add its own length.
  EXPECT_FLOAT_EQ(obstacle->DistanceSinceLastObstacle, 0.0f);
  // The count is of obstacles that directly follow another one, so the second in a row carries 1,
  // not 2.
  EXPECT_EQ(second->BackToBackObstacleCount, 1);
  // A's path is built once its successor came, with the successor's second node steering it.
  EXPECT_GE(a->GeneratedPath.size(), 2u);
  // The successor shapes the curve but must not shift its ends, which stay on the piece's own
  // first and last nodes.
  EXPECT_LT(engine::Distance(a->GeneratedPath.front(), a->PathLocations.front()->position()), 1e-3f);
  EXPECT_LT(engine::Distance(a->GeneratedPath.back(), a->PathLocations.back()->position()), 1e-3f);
}

TEST_F(PlacedPieces, CompoundStartsAndPostListsAreLaidInOrder) {
  // A queued type is taken ahead of a random draw, which makes the attachment below predictable.
  builder_->QueuedPiecesToAdd = {PieceType::kTPLedgeLeftStart};
  TrackPiece* root = Place(PieceType::kTPStraight);
  root->AttachRandomPiece(false, &builder_->QueuedPiecesToAdd);
  TrackPiece* start = root->NextTrackPiece();
  ASSERT_NE(start, nullptr);
  const auto* d = start->trackPieceDefinition;
  ASSERT_TRUE(d->IsCompoundStart());
  // PostPieces holds the middle pieces followed by one end piece, so the middles are one fewer
  // than its size.
  const auto middles = start->PostPieces.size() - 1;
  EXPECT_GE(middles, static_cast<std::size_t>(d->CompoundPieceMinMiddleCount));
  EXPECT_LE(middles, static_cast<std::size_t>(d->CompoundPieceMaxMiddleCount));
  EXPECT_EQ(start->PostPieces.back(), d->CompoundPieceEndType);
  TrackPiece* at = start;
  // Runs once more than there are middles, because the last pass lays the end piece. With 2
  // middles the passes 0, 1 and 2 lay middle, middle, end.
  for (std::size_t i = 0; i <= middles; ++i) {
    at->AttachRandomPiece(false, &builder_->QueuedPiecesToAdd);
    ASSERT_NE(at->NextTrackPiece(), nullptr);
    at = at->NextTrackPiece();
  }
  EXPECT_EQ(at->TrackType, d->CompoundPieceEndType);
  EXPECT_TRUE(at->PostPieces.empty());  // a single pending element is not handed on
}

TEST_F(PlacedPieces, AFailedAttachmentStopsTheChainAndReturnsThePieceToThePool) {
  LogCapture log;
  TrackPiece* root = Place(PieceType::kTPStraight);
  // Edits the builder's own table entry, so the type stays known but its one variation names a
  // model that cannot be loaded.
  auto* definition = builder_->GetMutableTypesFromTrackType(PieceType::kTPStraightFlat);
  definition->Variations.clear();
  definition->AddVariation("no_such_model");
  auto& pool = *engine::Engine::Shared().pools().Find("TrackPiece");
  // Taken after the root was placed, so the root is part of the count. An equal count after the
  // failed attachment means the piece spawned for it was given back.
  const auto before = pool.SpawnedCount();
  EXPECT_EQ(root->AttachPiece(PieceType::kTPStraightFlat), nullptr);
  EXPECT_EQ(root->NextTrackPiece(), nullptr);
  EXPECT_EQ(pool.SpawnedCount(), before);
  EXPECT_TRUE(log.Contains("SetDataModelReference returned null from"));

  // The same broken type again, now by way of the queue. Here the failure shows in the log and in
  // the root's empty link, not in a return value.
  builder_->QueuedPiecesToAdd = {PieceType::kTPStraightFlat};
  root->AttachRandomPiece(false, &builder_->QueuedPiecesToAdd);
  EXPECT_TRUE(log.Contains("ERROR!!! 'kTPStraightFlat' does NOT have any prefabs! Expect game crash!"));
  builder_->QueuedPiecesToAdd = {PieceType::kTPZipLine};  // not in this set's table
  root->AttachRandomPiece(false, &builder_->QueuedPiecesToAdd);
  EXPECT_TRUE(log.Contains("ERROR!!! 'kTPZipLine' is NOT in the current pool! Expect game crash!"));
  EXPECT_EQ(root->NextTrackPiece(), nullptr);
}

TEST_F(PlacedPieces, RemovingPiecesClearsTheLinksAndJunctionCount) {
  TrackPiece* root = Place(PieceType::kTPStraight);
  TrackPiece* junction = root->AttachPiece(PieceType::kTPTJunction);
  ASSERT_NE(junction, nullptr);
  EXPECT_EQ(builder_->ActiveJunctions, 1);
  junction->AttachPiece(PieceType::kTPStraightFlat, false);
  junction->AttachPiece(PieceType::kTPStraightFlat, true);
  // Removal starts at the junction and has to follow both exits. Of the four spawned pieces, only
  // the root remains.
  junction->RecursiveRemove();
  EXPECT_EQ(builder_->ActiveJunctions, 0);
  // The removed piece's predecessor must drop its link too, or the root would point at a piece
  // that is back in the pool.
  EXPECT_EQ(root->NextTrackPiece(), nullptr);
  EXPECT_EQ(engine::Engine::Shared().pools().Find("TrackPiece")->SpawnedCount(), 1u);
}

TEST(CatmullRom, TheEndOfTheSplineIsTheLastControlNode) {
  // The first and last points only shape the curve, which runs from points[1] to points[3] in two
  // segments. At t = 0.5 it passes the joint, points[2]. At t = 1 the product t * 2 is 2, which
  // taken as a segment index would be one past the last segment.
  const std::vector<Vector3> points = {{0, 0, -1}, {0, 0, 0}, {0, 0, 1}, {0, 1, 2}, {0, 1, 3}};
  EXPECT_LT(engine::Distance(CatmullRomAt(points, 1.0f), points[3]), 1e-5f);
  EXPECT_LT(engine::Distance(CatmullRomAt(points, 0.0f), points[1]), 1e-5f);
  EXPECT_LT(engine::Distance(CatmullRomAt(points, 0.5f), points[2]), 1e-5f);
}

class CoinCurves : public PlacedPieces {};

// Stepping along a curve by distance divides by the tangent's length. With a zero tangent that
// could loop without end or give coordinates that are not finite, so the test bounds the coin
// count and checks the heights.
TEST_F(CoinCurves, AZeroTangentCurveStillEndsAndLaysFiniteCoins) {
  TrackPiece* root = Place(PieceType::kTPStraight);
  TrackPiece* piece = root->AttachPiece(PieceType::kTPStraight);
  piece->AttachPiece(PieceType::kTPStraight);
  ASSERT_NE(piece->trackPieceData, nullptr);
  // Removes what the attachment already laid and restarts the run, so that the coins counted below
  // come from the call under test.
  piece->RemoveBonusItems();
  piece->CoinRunCoinCount = 0;
  // Three nodes on one spot with collapsed control points: the tangent is zero everywhere.
  auto& model = piece->trackPieceData->gameObject();
  SplineNode* nodes[3];
  for (auto*& node : nodes) {
    auto& object = engine::Engine::Shared().scene().CreateObject("SplineNode", &model);
    node = &object.AddComponent<SplineNode>();
    node->cpNext = node->cpLast = Vector3(0.0f);
  }
  nodes[0]->Connect(*nodes[1]);
  nodes[1]->Connect(*nodes[2]);
  // A large distance keeps the spacing between coin runs from holding back a new one.
  piece->DistanceSinceLastCoinRun = 1000.0f;
  ASSERT_TRUE(piece->AddCoinsToTrack(CoinPlacement::Center));
  EXPECT_GT(piece->BonusItems.size(), 0u);
  EXPECT_LT(piece->BonusItems.size(), 1000u);
  for (const auto& coin : piece->BonusItems) EXPECT_TRUE(std::isfinite(coin.position.y));
}

class CoinLanes : public PlacedPieces {
 protected:
  // A piece between two straights, its coins laid by its successor's attachment.
  TrackPiece* Laid(PieceType type) {
    TrackPiece* root = Place(PieceType::kTPStraight);
    TrackPiece* piece = root->AttachPiece(type);
    // A helper that returns a value cannot use ASSERT macros, so null is handed to the caller to
    // check.
    if (piece == nullptr) return nullptr;
    piece->AttachPiece(PieceType::kTPStraight);
    return piece;
  }
};

TEST_F(CoinLanes, PiecesRefuseTheLanesTheyCannotCarry) {
  struct Case {
    PieceType type;
    CoinPlacement lane;
    bool laid;
  };
  // A turn refuses the lane on the side it turns to, and a left ledge refuses the centre but takes
  // the left.
  const Case cases[] = {
      {PieceType::kTPTurnRight, CoinPlacement::Right, false}, {PieceType::kTPTurnRight, CoinPlacement::Left, true},
      {PieceType::kTPTurnLeft, CoinPlacement::Left, false},   {PieceType::kTPLedgeLeftStart, CoinPlacement::Center, false},
      {PieceType::kTPLedgeLeftStart, CoinPlacement::Left, true},
  };
  for (const auto& c : cases) {
    TrackPiece* piece = Laid(c.type);
    ASSERT_NE(piece, nullptr) << PieceTypeName(c.type);
    piece->RemoveBonusItems();
    piece->CoinRunCoinCount = 0;
    piece->DistanceSinceLastCoinRun = 1000.0f;
    EXPECT_EQ(piece->AddCoinsToTrack(c.lane), c.laid) << PieceTypeName(c.type) << " lane " << static_cast<int>(c.lane);
    // A refusal must also leave no coins behind, not merely return false.
    EXPECT_EQ(!piece->BonusItems.empty(), c.laid);
  }
}

TEST_F(CoinLanes, RunCountsKindsAndArcHeights) {
  auto& bonus = TrackPieceWorld::Shared().bonus;
  bonus.AllowDoubleCoins = bonus.AllowTripleCoins = true;
  bonus.MinCoinsPerRun = 5;
  bonus.MaxCoinsPerRun = 5;  // an empty range draws the minimum
  TrackPiece* piece = Laid(PieceType::kTPStraight);
  piece->RemoveBonusItems();
  piece->CoinRunCoinCount = 0;
  piece->DistanceSinceLastCoinRun = 1000.0f;
  ASSERT_TRUE(piece->AddCoinsToTrack(CoinPlacement::Center));
  ASSERT_EQ(piece->BonusItems.size(), 5u);
  // With both richer kinds allowed, a run of five goes from high to low: two triples, two doubles,
  // one single.
  const BonusItemType expected[] = {BonusItemType::CoinTriple, BonusItemType::CoinTriple, BonusItemType::CoinDouble,
                                   BonusItemType::CoinDouble, BonusItemType::Coin};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(piece->BonusItems[i].type, expected[i]) << i;

  // An arc over a jump-over rises by 2.0 four units after its start.
  bonus.MinCoinsPerRun = 30;
  // The upper bound is exclusive, so 30 to 31 gives exactly 30 coins. At a spacing of 1.0 that is
  // enough to cover the whole arc.
  bonus.MaxCoinsPerRun = 31;
  TrackPieceWorld::Shared().DistBetweenCoins = 1.0f;
  TrackPiece* jump = Laid(PieceType::kTPJumpOver);
  jump->RemoveBonusItems();
  jump->CoinRunCoinCount = 0;
  jump->LastArcT = -1.0f;
  jump->DistanceSinceLastCoinRun = 1000.0f;
  ASSERT_TRUE(jump->AddCoinsToTrack(CoinPlacement::Center));
  float highest = -1e9f, lowest = 1e9f;
  for (const auto& coin : jump->BonusItems) {
    highest = std::max(highest, coin.position.y);
    lowest = std::min(lowest, coin.position.y);
  }
  // The coins sample the arc one unit apart, so the highest may sit a little below the peak. The
  // tolerance allows for that.
  EXPECT_NEAR(highest - lowest, 2.0f, 0.15f);
}

TEST_F(PlacedPieces, VisibilityStopsAtTheCullDistanceAndFadesFarPieces) {
  auto& world = TrackPieceWorld::Shared();
  world.ShowCullDistance = 30.0f;
  world.AlphaCullDistance = 25.0f;
  world.TrackMaterials.Opaque = "track_opaque";
  world.TrackFadeMaterials.Opaque = "track_fade";
  std::vector<TrackPiece*> pieces{Place(PieceType::kTPStraight)};
  for (int i = 0; i < 8; ++i) pieces.push_back(pieces.back()->AttachPiece(PieceType::kTPStraight));
  // With the camera at the first piece of a straight line, distance grows steadily along the
  // chain.
  world.cameraPosition = pieces[0]->transform().position();
  pieces[0]->RecursiveVisibility(true, true);
  bool sawHidden = false;
  for (auto* piece : pieces) {
    // The bounding radius is added so that a piece counts while its near edge is in range. With a
    // radius of 5 the reach is 35.
    const float reach = world.ShowCullDistance + piece->trackPieceData->BoundingRadius;
    const bool near = engine::Distance(piece->transform().position(), world.cameraPosition) < reach;
    // Once a piece is hidden, everything beyond it stays hidden.
    EXPECT_EQ(piece->LastRenderState == RenderState::Enabled, near && !sawHidden);
    sawHidden = sawHidden || piece->LastRenderState != RenderState::Enabled;
  }
  // Makes sure that the nine pieces really extend past the cull distance; otherwise the loop would
  // have checked visible pieces alone.
  EXPECT_TRUE(sawHidden);
  world.runnerPiece = pieces[0];
  // The call is made on the first piece, yet the last one's material is checked, so the update has
  // to travel down the chain.
  pieces[0]->UpdateMaterialFade(world.cameraPosition);
  EXPECT_TRUE(pieces[0]->bUsingOpaque);
  EXPECT_FALSE(pieces.back()->bUsingOpaque);
  ASSERT_FALSE(pieces.back()->OpaqueRenderers.empty());
  EXPECT_EQ(pieces.back()->OpaqueRenderers.front()->material, "track_fade");
  EXPECT_EQ(pieces[0]->OpaqueRenderers.front()->material, "track_opaque");
}

// Neither the root nor the straight after it is a turn, so a true answer depends on searching
// forward through the links.
TEST_F(PlacedPieces, CloseEnoughToTurnLooksForTheNextTurnAhead) {
  TrackPiece* root = Place(PieceType::kTPStraight);
  TrackPiece* straight = root->AttachPiece(PieceType::kTPStraight);
  EXPECT_FALSE(root->CloseEnoughToTurn(root->transform().position()));
  TrackPiece* turn = straight->AttachPiece(PieceType::kTPTurnLeft);
  ASSERT_NE(turn, nullptr);
  EXPECT_TRUE(root->CloseEnoughToTurn(turn->getTurnCenter()));
}

TEST(PlacedTrackProperties, CoinsLieOnlyInAllowedLanesAndJointsHoldOverSeeds) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    engine::Engine::Shared().Reset();
    TrackPieceWorld::Shared() = TrackPieceWorld{};
    PlacedTrackGrower grower(1, seed);
    const PlacedTrackFigures figures = grower.GrowAndCheck(600.0f);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(figures.problems.empty()) << "seed " << seed << ": " << figures.problems.front();
    // Without these minimums, a grower that laid nothing would pass with an empty problem list.
    EXPECT_GT(figures.coins, 0);
    EXPECT_GT(figures.pieces, 20);
  }
  engine::Engine::Shared().Reset();
}

}  // namespace
