#include <gtest/gtest.h>

#include "binding_fixture.h"
#include "support/downloaded_worlds.h"
#include "game/placed_run_track.h"
#include "run/game_controller.h"
#include "run/run_piece.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_piece_type_definition.h"

namespace {

class StartSetTest : public BindingTest {};

// The run starts in the player's saved set; a new player, whose record holds no choice of its
// own yet, starts in the tutorial's set, and so does a player whose saved set is a download
// that is not on the device.
TEST_F(StartSetTest, ARunStartsInThePlayersSavedSetAndANewPlayerInTheTutorials) {
  struct Row {
    bool saved;
    int savedEnvSet;
    bool downloaded;
    int expected;
  };
  // The downloads stay in the folder once stored, so that row comes last.
  const Row rows[] = {{true, 2, false, 2}, {true, 4, false, 1}, {false, 4, false, 1}, {true, 4, true, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.savedEnvSet << (row.downloaded ? " downloaded" : ""));
    if (row.downloaded) ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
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
