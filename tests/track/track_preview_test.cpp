/*
 * Grows long preview tracks and checks that they are continuous, respect the spacing rules and
 * repeat for a given seed. GrowAndCheck does the checking in a callback that receives the pieces
 * in order and compares each with the one before. It returns the types and variations laid, which
 * the tests then count or compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/downloaded_worlds.h"
#include "track/track_preview.h"

namespace {

struct Laid {
  PieceType type;
  std::string variation;
};

// Grows `metres` of one set and checks every joint and spacing rule on the way.
std::vector<Laid> GrowAndCheck(int set, std::uint32_t seed, float metres) {
  TrackPreview preview(set, seed);
  auto& builder = preview.Builder();
  std::vector<Laid> laid;
  bool havePrevious = false;
  PreviewPiece previous;
  preview.Grow(metres, [&](const PreviewPiece& piece) {
    laid.push_back({piece.type, piece.variation});
    if (havePrevious) {
      EXPECT_NEAR(piece.startX, previous.endX, 1e-3f);
      EXPECT_NEAR(piece.startY, previous.endY, 1e-3f);
      EXPECT_NEAR(piece.startZ, previous.endZ, 1e-3f);
      EXPECT_NEAR(piece.startYaw, previous.endYaw, 1e-3f);
    }
    const auto* d = builder.GetTypesFromTrackType(piece.type);
    // A failed ASSERT leaves the callback only, and growth continues with the next piece.
    ASSERT_NE(d, nullptr);
    // The spacing rules bind pieces the builder chose itself, so others are exempt. The state
    // compared is the one from before this piece was laid.
    if (piece.chosen && d->IsTurn()) {
      EXPECT_GE(piece.before.DistanceSinceLastTurn, builder.MinDistanceBetweenTurns) << PieceTypeName(piece.type);
    }
    if (piece.chosen && d->IsObstacle()) {
      EXPECT_LT(piece.before.BackToBackObstacleCount, builder.MaxBackToBackObstacles);
    }
    previous = piece;
    havePrevious = true;
  });
  EXPECT_FALSE(preview.Stalled()) << "set " << set << " seed " << seed;
  return laid;
}

TEST(TrackPreview, EverySetGrowsValidTrack) {
  downloaded_worlds::Mount();
  for (int set = 0; set <= 4; ++set)
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "set " << set << " seed " << seed);
      const auto laid = GrowAndCheck(set, seed, 20000.0f);
      EXPECT_GT(laid.size(), 500u);
    }
}

TEST(TrackPreview, SameSeedSameTrack) {
  downloaded_worlds::Mount();
  const auto first = GrowAndCheck(3, 99, 3000.0f);
  const auto second = GrowAndCheck(3, 99, 3000.0f);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].type, second[i].type);
    EXPECT_EQ(first[i].variation, second[i].variation);
  }
}

}  // namespace
