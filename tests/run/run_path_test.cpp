/*
 * Moves a GamePlayer over track pieces without a full driver and checks that following the path
 * copes with awkward tracks: stretches of no length, a piece linked to itself, a piece handed back
 * to the pool, and a corner that was not taken. HandLaid links its pieces by hand, while the later
 * tests let HeadlessTrack attach them. Before Update can carry the runner along, its Hold is
 * cleared and ChooseNextTrackPiece gives it a piece to start on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/headless_track.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "track/track_builder.h"

namespace {

// Pieces laid by hand: straight runs along +z, with whatever path points a case needs.
struct HandLaid {
  HeadlessPiece pieces[3];
  // The links point at this object's own pieces, so a copy would still lead into the original. Use
  // it where it was made.
  HandLaid() {
    for (auto& p : pieces) p.length = 10.0f;
    pieces[0].main = {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}};  // a corner of zero length
    pieces[1].main = {{0, 0, 10}, {0, 0, 10}};                                  // a piece of zero length
    pieces[2].main = {{0, 0, 10}, {0, 0, 40}};
    pieces[0].next = &pieces[1];
    pieces[1].previous = &pieces[0];
    pieces[1].next = &pieces[2];
    pieces[2].previous = &pieces[1];
  }
};

TEST(PathWalkTest, SegmentsAndPiecesOfZeroLengthAreSkipped) {
  HandLaid track;
  GamePlayer runner;
  runner.Hold = false;
  runner.IsOnGround = true;
  runner.ChooseNextTrackPiece(&track.pieces[0]);
  runner.SetPlayerVelocity(12.0f);
  // 90 frames are 1.5 s, which at a speed of 12 takes the runner to z = 18, beyond both stretches
  // of no length and into the last piece (10 to 40).
  for (int frame = 0; frame < 90; ++frame) {
    runner.Update(1.0f / 60.0f, 1.0f);
    // Dividing by the length of an empty segment would give NaN or infinity here, and the frame is
    // reported.
    ASSERT_TRUE(std::isfinite(runner.position.x) && std::isfinite(runner.position.z)) << frame;
  }
  EXPECT_EQ(runner.OnTrackPiece, &track.pieces[2]);
  EXPECT_NEAR(runner.position.z, 12.0f * 1.5f, 0.5f);
  EXPECT_NEAR(runner.position.x, 0.0f, 1e-4f);
}

TEST(PathWalkTest, LookAheadEndsOnATrackThatLoopsOntoItself) {
  HeadlessPiece loop;
  loop.main = {{0, 0, 0}, {0, 0, 0}};
  loop.length = 0.0f;
  loop.next = &loop;
  GamePlayer runner;
  // The piece adds no length and the limits are huge, so neither distance nor count would end the
  // walk in reasonable time; it has to notice the loop. Returning at all is the check.
  runner.AddTrackPieceToEnd(&loop, 1e9f, 1 << 30, 1 << 30, 0, 0);
  SUCCEED();
}

TEST(PathWalkTest, APieceReturnedToThePoolIsForgottenByItsNeighbours) {
  TrackBuilder builder;
  HeadlessTrack track(builder);
  RunPiece* root = track.CreateTrackRoot(PieceType::kTPForestStraight);
  track.AttachRandomPiece(root, 0);
  RunPiece* middle = root->NextTrackPiece();
  ASSERT_NE(middle, nullptr);
  track.AttachRandomPiece(middle, 0);
  RunPiece* last = middle->NextTrackPiece();
  ASSERT_NE(last, nullptr);
  // Both neighbours must drop their links, or they would lead to a piece the pool may hand out
  // again.
  track.ReturnPiece(middle);
  EXPECT_EQ(root->NextTrackPiece(), nullptr);
  EXPECT_EQ(last->PreviousTrackPiece(), nullptr);
}

TEST(PathWalkTest, AnUnturnedCornerIsRunStraightPastAndALateSwipeStillTurns) {
  TrackBuilder builder;
  HeadlessTrack track(builder);
  GamePlayer runner;
  track.Runner = &runner;
  runner.Track = &track;
  // Queued types are used in order, so the left turn comes directly after the root.
  track.QueuedPiecesToAdd() = {PieceType::kTPForestTurnLeft, PieceType::kTPForestStraight, PieceType::kTPForestStraight};
  RunPiece* root = track.CreateTrackRoot(PieceType::kTPForestStraight);
  for (int i = 0; i < 3; ++i) {
    RunPiece* end = root;
    while (end->NextTrackPiece() != nullptr) end = end->NextTrackPiece();
    track.AttachRandomPiece(end, 0);
  }
  RunPiece* turn = root->NextTrackPiece();
  ASSERT_TRUE(turn->IsTurnLeft());
  runner.Hold = false;
  runner.ChooseNextTrackPiece(root);
  runner.SetPlayerVelocity(10.0f);
  for (int frame = 0; frame < 600 && !runner.heldStraightAtCorner; ++frame) runner.Update(1.0f / 60.0f, 1.0f);
  ASSERT_TRUE(runner.heldStraightAtCorner);
  EXPECT_EQ(runner.OnTrackPiece, turn);
  // The swipe comes only after the runner has been held straight at the corner.
  runner.doTurnLeft();
  for (int frame = 0; frame < 5; ++frame) runner.Update(1.0f / 60.0f, 1.0f);
  EXPECT_TRUE(runner.JustTurned());
  // The run began along +z, where left is -x, so a finished turn brings x close to -1.
  EXPECT_LT(runner.currentDirection.x, -0.9f);  // heading left now
}

}  // namespace
