#include <gtest/gtest.h>

#include "binding_fixture.h"
#include "game/placed_run_track.h"
#include "run/game_controller.h"
#include "run/run_piece.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_piece_type_definition.h"

namespace {

class StartSetTest : public BindingTest {};

// The run starts in the player's saved set; a new player, whose record holds no choice of its
// own yet, starts in the tutorial's set.
TEST_F(StartSetTest, ARunStartsInThePlayersSavedSetAndANewPlayerInTheTutorials) {
  struct Row {
    bool saved;
    int savedEnvSet;
    int expected;
  };
  const Row rows[] = {{true, 2, 2}, {true, 4, 4}, {false, 4, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.savedEnvSet);
    game::GameSession session;
    session.StartUp();
    PlayerStats& player = Player();
    player.savedEnvSet = row.savedEnvSet;
    player.majorVersion = row.saved ? 0 : -1;
    player.minorVersion = row.saved ? 1 : -1;
    game::HeadlessDriver driver(Options(3, 120));
    driver.AttachSession(&session);
    driver.Start();
    EXPECT_EQ(driver.Track()->Builder().savedEnvSet, row.saved ? row.savedEnvSet : 1);
    EXPECT_EQ(driver.Track()->CurrentEnvironmentSetId(), row.expected);
    // The opening pieces are the set's own.
    int ofTheSet = 0;
    for (RunPiece* piece = driver.Controller()->trackRoot; piece != nullptr; piece = piece->NextTrackPiece()) {
      const TrackPiece* placed = PlacedRunTrack::PieceOf(piece);
      if (placed != nullptr && placed->trackPieceDefinition != nullptr)
        ofTheSet += placed->trackPieceDefinition->EnvironmentSet == row.expected ? 1 : 0;
    }
    EXPECT_GT(ofTheSet, 2);
    driver.AttachSession(nullptr);
    session.Quit();
    EndProcess();
  }
}

}  // namespace
